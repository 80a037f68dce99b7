#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdks/Sdks.h"
#include "sdks/max/SandboxMaxSdk.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/ads/facade/FacadeFixture.h"

namespace AdsTests {

// The real MAX adapter over its sandbox, behind the facade, beside scripted AdMob and
// LevelPlay adapters, so what MAX asks of the other networks shows in the journal of network
// calls.
using MaxTree = AdsTreeOf<ScriptedGoogleAds, ScriptedLevelPlayAds, OrbAds::MaxAdsManager>;

class MaxAdsFixture : public FacadeFixture {
protected:
    struct Screen {
        int Width;
        int Height;
        float Dpi;
    };
    // The default phone, and a 9.7-inch 4:3 tablet.
    static constexpr Screen Phone{1920, 1080, 420};
    static constexpr Screen Tablet{2048, 1536, 264};

    void Configure(Engine::HeadlessOptions& options) override {
        Content.Write("devices/max-test.json",
                      "{\"memoryMB\": " + std::to_string(_memoryMB) +
                          ", \"screenWidth\": " + std::to_string(_screen.Width) +
                          ", \"screenHeight\": " + std::to_string(_screen.Height) +
                          ", \"dpi\": " + std::to_string(_screen.Dpi) + "}");
        options.Device = "max-test";
    }
    // A new run on a device with this much memory and this screen.
    void RestartOn(int memoryMB, Screen screen = Phone) {
        _memoryMB = memoryMB;
        _screen = screen;
        Restart();
    }

    // Builds the tree with every Android id set to its test id, lets `prepare` change things
    // before the start sequence, and runs it with consent answered at once. Then every ad still
    // up is closed, the preload pass that follows has run, and the trace, the log and the
    // journal start empty.
    template <class Prepare>
    MaxTree StartMax(Prepare&& prepare) {
        HoldConsent();
        MaxTree tree = BuildMaxTree();
        tree.Facade->AssignOrder();
        prepare(tree);
        RunStartSequenceAndSettle();
        return tree;
    }
    MaxTree StartMax() {
        return StartMax([](MaxTree&) {});
    }

    MaxTree BuildMaxTree() {
        MaxTree tree;
        tree.Root = &Engine::CreateGameObject("OrbAds");
        tree.Facade = &tree.Root->AddComponent<OrbAds::AdsManager>();
        auto child = [&tree](const char* name) -> Engine::GameObject& {
            return Engine::CreateGameObject(name, tree.Root);
        };
        tree.Loader = &child("AdsConfigLoader").AddComponent<OrbAds::AdsConfigLoader>();
        tree.Loader->adsConfigAndroid = std::make_shared<OrbAds::AdsConfigAndroid>();
        tree.Loader->adsConfigIOS = std::make_shared<OrbAds::AdsConfigIOS>();
        FillTestIds(*tree.Loader->adsConfigAndroid);
        tree.Admob = &child("GoogleAdsManager").AddComponent<ScriptedGoogleAds>();
        tree.LevelPlay = &child("LevelPlayAdsManager").AddComponent<ScriptedLevelPlayAds>();
        tree.Max = &child("MaxAdsManager").AddComponent<OrbAds::MaxAdsManager>();
        tree.Consent = &child("GDPRManager").AddComponent<OrbAds::GDPRManager>();
        tree.Analytics = &child("OrbAnalytics").AddComponent<OrbAds::OrbAnalytics>();
        tree.Native = &child("NativeAdsManager").AddComponent<OrbAds::NativeAdsManager>();
        return tree;
    }

    Sdks::SandboxMaxSdk& Sandbox() {
        Sdks::MaxAds(Runtime());
        return *Sdks::AttachedAs<Sdks::SandboxMaxSdk, Sdks::Max::MaxSdk>(Runtime());
    }
    void SetPolicy(const std::string& kind, const std::string& key, nlohmann::json value) {
        Sdks::SandboxProfile::For(Runtime()).Set("max", kind, key, std::move(value));
    }
    // The MAX SDK's calls and events since the trace was cleared, as "format.what", without
    // the readiness queries.
    std::vector<std::string> MaxRecords() {
        std::vector<std::string> records;
        for (const Engine::TraceRecord& record : MaxTrace()) {
            const std::string what = record.Fields.value("what", std::string());
            if (what.rfind("Is", 0) != 0) {
                records.push_back(record.Fields.value("format", std::string()) + "." + what);
            }
        }
        return records;
    }
    // The fields of the latest MAX record of this call or event; null when there is none.
    nlohmann::ordered_json LastRecord(const std::string& what) {
        nlohmann::ordered_json found;
        for (const Engine::TraceRecord& record : MaxTrace()) {
            if (record.Fields.value("what", std::string()) == what) {
                found = record.Fields;
            }
        }
        return found;
    }
    // Whether a line of the log holds this text.
    bool Logged(const std::string& text) { return Driver().Log().Contains(text); }

private:
    std::vector<Engine::TraceRecord> MaxTrace() {
        std::vector<Engine::TraceRecord> records;
        for (Engine::TraceRecord& record : Driver().TraceRecords().OfKind("ad")) {
            if (record.Fields.value("network", std::string()) == "max") {
                records.push_back(std::move(record));
            }
        }
        return records;
    }

    int _memoryMB = 4096;
    Screen _screen = Phone;
};

}  // namespace AdsTests
