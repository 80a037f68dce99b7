#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/levelplay/LevelPlayAdsManager.h"
#include "sdks/Sdks.h"
#include "sdks/levelplay/SandboxLevelPlaySdk.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/ads/facade/FacadeFixture.h"

namespace AdsTests {

// The ads tree with the real LevelPlay adapter over its sandbox, and scripted AdMob and MAX
// adapters whose calls the journal shows.
struct LevelPlayTree {
    Engine::GameObject* Root = nullptr;
    OrbAds::AdsManager* Facade = nullptr;
    OrbAds::AdsConfigLoader* Loader = nullptr;
    ScriptedGoogleAds* Admob = nullptr;
    OrbAds::LevelPlayAdsManager* LevelPlay = nullptr;
    ScriptedMaxAds* Max = nullptr;
    OrbAds::NativeAdsManager* Native = nullptr;
};

class LevelPlayFixture : public FacadeFixture {
protected:
    // A tablet: 2560 by 1600 pixels at 240 dpi, a 12.6-inch screen.
    static constexpr const char* Tablet =
        R"({"screenWidth": 2560, "screenHeight": 1600, "dpi": 240})";

    void Configure(Engine::HeadlessOptions& options) override {
        FacadeFixture::Configure(options);
        if (_device) {
            Content.Write("devices/levelplay-device.json", *_device);
            options.Device = "levelplay-device";
        }
    }
    // A new run on a device with these facts; none for the default phone.
    void RestartOn(std::optional<std::string> device) {
        _device = std::move(device);
        Restart();
    }

    // Builds the tree, lets `prepare` set things up, and runs the facade's start sequence with
    // consent answered at once: LevelPlay is initialised and has loaded its interstitial and
    // rewarded video (every load fills after 1 s unless `prepare` says otherwise). The
    // adapter logs its messages. The journal, the trace and the log start empty afterwards.
    template <class Prepare>
    LevelPlayTree StartLevelPlay(Prepare&& prepare) {
        LevelPlayTree tree = BuildWithHeldConsent();
        prepare(tree);
        Driver().Advance(1.2);
        Consent->Answer();
        Driver().Advance(12);
        Clear();
        return tree;
    }
    LevelPlayTree StartLevelPlay() {
        return StartLevelPlay([](LevelPlayTree&) {});
    }

    // The tree, with a consent step that answers only when the test says so; nothing has run.
    LevelPlayTree BuildWithHeldConsent() {
        Consent = std::make_shared<HeldConsent>();
        Sdks::Attach<Sdks::ConsentSdk>(Runtime(), Consent);
        LevelPlayTree tree = Build();
        tree.Facade->AssignOrder();
        tree.LevelPlay->ShowDebug = true;
        return tree;
    }

    void Clear() {
        TakeNetworkCalls();
        Driver().TraceRecords().Clear();
        Driver().Log().Clear();
    }

    Sdks::LevelPlay::SandboxLevelPlaySdk& Sandbox() {
        Sdks::LevelPlayAds(Runtime());
        return *Sdks::AttachedAs<Sdks::LevelPlay::SandboxLevelPlaySdk,
                                 Sdks::LevelPlay::LevelPlaySdk>(Runtime());
    }
    void SetPolicy(const char* kind, const char* key, nlohmann::json value) {
        Sdks::SandboxProfile::For(Runtime()).Set("levelplay", kind, key, std::move(value));
    }

    // The adapter's messages since the log was last cleared.
    std::vector<std::string> LevelPlayLines() {
        std::vector<std::string> lines;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Text.rfind(OrbAds::LevelPlayAdsManager::LogTag, 0) == 0) {
                lines.push_back(line.Text);
            }
        }
        return lines;
    }
    // The LevelPlay "ad" trace records of this call or event since the trace was cleared.
    std::vector<Engine::TraceRecord> Traced(const std::string& what) {
        std::vector<Engine::TraceRecord> found;
        for (const Engine::TraceRecord& record : Driver().TraceRecords().OfKind("ad")) {
            if (record.Fields.value("network", std::string()) == "levelplay" &&
                record.Fields.value("what", std::string()) == what) {
                found.push_back(record);
            }
        }
        return found;
    }

private:
    LevelPlayTree Build() {
        LevelPlayTree tree;
        tree.Root = &Engine::CreateGameObject("OrbAds");
        auto child = [&tree](const char* name) -> Engine::GameObject& {
            return Engine::CreateGameObject(name, tree.Root);
        };
        tree.Facade = &tree.Root->AddComponent<OrbAds::AdsManager>();
        tree.Loader = &child("AdsConfigLoader").AddComponent<OrbAds::AdsConfigLoader>();
        tree.Loader->adsConfigAndroid = std::make_shared<OrbAds::AdsConfigAndroid>();
        tree.Loader->adsConfigIOS = std::make_shared<OrbAds::AdsConfigIOS>();
        FillTestIds(*tree.Loader->adsConfigAndroid);
        tree.Admob = &child("GoogleAdsManager").AddComponent<ScriptedGoogleAds>();
        tree.LevelPlay = &child("LevelPlayAdsManager").AddComponent<OrbAds::LevelPlayAdsManager>();
        tree.Max = &child("MaxAdsManager").AddComponent<ScriptedMaxAds>();
        child("GDPRManager").AddComponent<OrbAds::GDPRManager>();
        child("OrbAnalytics").AddComponent<OrbAds::OrbAnalytics>();
        tree.Native = &child("NativeAdsManager").AddComponent<OrbAds::NativeAdsManager>();
        return tree;
    }

    std::optional<std::string> _device;
};

}  // namespace AdsTests
