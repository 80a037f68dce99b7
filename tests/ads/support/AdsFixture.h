#pragma once

#include <memory>

#include "ads/AdsTypes.h"
#include "ads/analytics/OrbAnalytics.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/config/AdsConfigLoader.h"
#include "ads/consent/GDPRManager.h"
#include "ads/facade/AdsManager.h"
#include "tests/ads/support/ScriptedNetworks.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {

// The managers of an ads object tree built in code, with scripted networks in place of the
// three adapters.
struct AdsTree {
    Engine::GameObject* Root = nullptr;
    OrbAds::AdsManager* Facade = nullptr;
    OrbAds::AdsConfigLoader* Loader = nullptr;
    ScriptedGoogleAds* Admob = nullptr;
    ScriptedLevelPlayAds* LevelPlay = nullptr;
    ScriptedMaxAds* Max = nullptr;
    OrbAds::GDPRManager* Consent = nullptr;
    OrbAds::OrbAnalytics* Analytics = nullptr;
    OrbAds::NativeAdsManager* Native = nullptr;
};

// A headless engine that knows the ads package's types and the scripted networks.
class AdsFixture : public EngineTests::EngineFixture {
protected:
    void SetUp() override {
        TakeNetworkCalls();
        EngineTests::EngineFixture::SetUp();
    }
    void RegisterTypes(Engine::TypeRegistry& types) override {
        OrbAds::RegisterAdsTypes(types);
        types.AddComponent<ScriptedGoogleAds>();
        types.AddComponent<ScriptedLevelPlayAds>();
        types.AddComponent<ScriptedMaxAds>();
    }

    // The tree as the "OrbAds" template lays it out: the facade on the root, every other
    // manager on a child. Without the facade the root carries nothing. The records are fresh
    // defaults; the loader has no ids files.
    AdsTree BuildAdsTree(bool withFacade = true) {
        AdsTree tree;
        tree.Root = &Engine::CreateGameObject("OrbAds");
        if (withFacade) {
            tree.Facade = &tree.Root->AddComponent<OrbAds::AdsManager>();
        }
        tree.Loader = &Child(tree, "AdsConfigLoader").AddComponent<OrbAds::AdsConfigLoader>();
        tree.Loader->adsConfigAndroid = std::make_shared<OrbAds::AdsConfigAndroid>();
        tree.Loader->adsConfigIOS = std::make_shared<OrbAds::AdsConfigIOS>();
        tree.Admob = &Child(tree, "GoogleAdsManager").AddComponent<ScriptedGoogleAds>();
        tree.LevelPlay = &Child(tree, "LevelPlayAdsManager").AddComponent<ScriptedLevelPlayAds>();
        tree.Max = &Child(tree, "MaxAdsManager").AddComponent<ScriptedMaxAds>();
        tree.Consent = &Child(tree, "GDPRManager").AddComponent<OrbAds::GDPRManager>();
        tree.Analytics = &Child(tree, "OrbAnalytics").AddComponent<OrbAds::OrbAnalytics>();
        tree.Native = &Child(tree, "NativeAdsManager").AddComponent<OrbAds::NativeAdsManager>();
        return tree;
    }

private:
    static Engine::GameObject& Child(AdsTree& tree, const char* name) {
        return Engine::CreateGameObject(name, tree.Root);
    }
};

}  // namespace AdsTests
