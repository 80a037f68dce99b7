#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "sdks/admob/SandboxAdMobSdk.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/ads/facade/FacadeFixture.h"

namespace AdsTests {

// The real AdMob adapter over its sandbox, with scripted LevelPlay and MAX adapters beside it
// so every call it makes on them is seen.
using AdmobTree = AdsTreeOf<OrbAds::GoogleAdsManager, ScriptedLevelPlayAds, ScriptedMaxAds>;

class AdmobFixture : public FacadeFixture {
protected:
    void Configure(Engine::HeadlessOptions& options) override {
        std::string device = "{\"memoryMB\": " + std::to_string(_memoryMB);
        if (_tablet) {
            // 9.7 inches at 4:3.
            device += R"(, "screenWidth": 2048, "screenHeight": 1536, "dpi": 264)";
        }
        Content.Write("devices/admob-test.json", device + "}");
        options.Device = "admob-test";
    }
    // A new run on a device with this much memory, a phone or a tablet.
    void RestartOn(int memoryMB, bool tablet = false) {
        _memoryMB = memoryMB;
        _tablet = tablet;
        Restart();
    }

    // Builds the tree, lets `prepare` set things up, and runs the facade's start sequence with
    // consent answered at once; then the app-open ad it showed is closed and the preload pass
    // that follows has loaded every AdMob kind. The trace, the log and the journal of the
    // scripted networks start empty afterwards.
    template <class Prepare>
    AdmobTree StartAdmob(Prepare&& prepare) {
        HoldConsent();
        AdmobTree tree = BuildTree();
        prepare(tree);
        RunStartSequenceAndSettle();
        return tree;
    }
    AdmobTree StartAdmob() {
        return StartAdmob([](AdmobTree&) {});
    }

    Sdks::AdMob::SandboxAdMobSdk& Network() {
        Sdks::AdMobAds(Runtime());
        return *Sdks::AttachedAs<Sdks::AdMob::SandboxAdMobSdk, Sdks::AdMob::AdMobSdk>(Runtime());
    }
    void SetPolicy(const std::string& kind, const std::string& key, nlohmann::json value) {
        Sdks::SandboxProfile::For(Runtime()).Set("admob", kind, key, std::move(value));
    }
    // "format.what unit" of the AdMob network's trace records since the trace was cleared.
    std::vector<std::string> AdmobRecords() {
        std::vector<std::string> records;
        for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("ad")) {
            if (record.Fields.value("network", std::string()) != "admob") {
                continue;
            }
            std::string line = record.Fields.value("format", std::string()) + "." +
                               record.Fields.value("what", std::string());
            const std::string unit = record.Fields.value("unit", std::string());
            records.push_back(unit.empty() ? line : line + " " + unit);
        }
        return records;
    }
    // The units of the records with this "what", in order.
    std::vector<std::string> UnitsOf(const std::string& what) {
        std::vector<std::string> units;
        for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("ad")) {
            if (record.Fields.value("network", std::string()) == "admob" &&
                record.Fields.value("what", std::string()) == what) {
                units.push_back(record.Fields.value("unit", std::string()));
            }
        }
        return units;
    }
    // The info lines of the log since it was cleared, but for the analytics component's echo
    // of each event name.
    std::vector<std::string> AdapterLog() {
        const std::vector<std::string> events = Events();
        const std::set<std::string> names(events.begin(), events.end());
        std::vector<std::string> lines;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Level == Engine::LogLevel::Info && !names.count(line.Text)) {
                lines.push_back(line.Text);
            }
        }
        return lines;
    }
    // Clears the trace, the log and the journal.
    void Forget() {
        Driver().TraceRecords().Clear();
        Driver().Log().Clear();
        TakeNetworkCalls();
    }

private:
    AdmobTree BuildTree() {
        AdmobTree tree;
        tree.Root = &Engine::CreateGameObject("OrbAds");
        tree.Facade = &tree.Root->AddComponent<OrbAds::AdsManager>();
        tree.Loader = &Child(tree, "AdsConfigLoader").AddComponent<OrbAds::AdsConfigLoader>();
        tree.Loader->adsConfigAndroid = std::make_shared<OrbAds::AdsConfigAndroid>();
        tree.Loader->adsConfigIOS = std::make_shared<OrbAds::AdsConfigIOS>();
        FillTestIds(*tree.Loader->adsConfigAndroid);
        tree.Admob = &Child(tree, "GoogleAdsManager").AddComponent<OrbAds::GoogleAdsManager>();
        tree.LevelPlay = &Child(tree, "LevelPlayAdsManager").AddComponent<ScriptedLevelPlayAds>();
        tree.Max = &Child(tree, "MaxAdsManager").AddComponent<ScriptedMaxAds>();
        tree.Consent = &Child(tree, "GDPRManager").AddComponent<OrbAds::GDPRManager>();
        tree.Analytics = &Child(tree, "OrbAnalytics").AddComponent<OrbAds::OrbAnalytics>();
        tree.Native = &Child(tree, "NativeAdsManager").AddComponent<OrbAds::NativeAdsManager>();
        tree.Facade->AssignOrder();
        return tree;
    }
    static Engine::GameObject& Child(AdmobTree& tree, const char* name) {
        return Engine::CreateGameObject(name, tree.Root);
    }

    int _memoryMB = 4096;
    bool _tablet = false;
};

}  // namespace AdsTests
