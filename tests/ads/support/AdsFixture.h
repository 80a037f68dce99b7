#pragma once

#include <memory>
#include <type_traits>

#include "ads/AdsTypes.h"
#include "ads/analytics/OrbAnalytics.h"
#include "ads/bootstrap/NativeAdsManager.h"
#include "ads/config/AdsConfigLoader.h"
#include "ads/consent/GDPRManager.h"
#include "ads/facade/AdsManager.h"
#include "tests/ads/support/ScriptedNetworks.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {

// The managers of an ads object tree built in code, with these three adapters.
template <class AdmobAdapter, class LevelPlayAdapter, class MaxAdapter>
struct AdsTreeOf {
    Engine::GameObject* Root = nullptr;
    OrbAds::AdsManager* Facade = nullptr;
    OrbAds::AdsConfigLoader* Loader = nullptr;
    AdmobAdapter* Admob = nullptr;
    LevelPlayAdapter* LevelPlay = nullptr;
    MaxAdapter* Max = nullptr;
    OrbAds::GDPRManager* Consent = nullptr;
    OrbAds::OrbAnalytics* Analytics = nullptr;
    OrbAds::NativeAdsManager* Native = nullptr;
};

// With scripted networks in place of the adapters.
using AdsTree = AdsTreeOf<ScriptedGoogleAds, ScriptedLevelPlayAds, ScriptedMaxAds>;

// With the real adapters, which talk to the sandbox networks.
using SandboxAdsTree =
    AdsTreeOf<OrbAds::GoogleAdsManager, OrbAds::LevelPlayAdsManager, OrbAds::MaxAdsManager>;

// Every id of the Android record set to a test id of its own ("test-" + field name), as the
// shipped ids files do.
void FillTestIds(OrbAds::AdsConfigAndroid& ids);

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
        Build(tree, withFacade);
        return tree;
    }
    // The same with the real adapters over the sandbox networks, and every id set by
    // FillTestIds.
    SandboxAdsTree BuildSandboxAdsTree(bool withFacade = true) {
        SandboxAdsTree tree;
        Build(tree, withFacade);
        FillTestIds(*tree.Loader->adsConfigAndroid);
        return tree;
    }

private:
    template <class Tree>
    static void Build(Tree& tree, bool withFacade) {
        tree.Root = &Engine::CreateGameObject("OrbAds");
        if (withFacade) {
            tree.Facade = &tree.Root->template AddComponent<OrbAds::AdsManager>();
        }
        tree.Loader =
            &Child(tree, "AdsConfigLoader").template AddComponent<OrbAds::AdsConfigLoader>();
        tree.Loader->adsConfigAndroid = std::make_shared<OrbAds::AdsConfigAndroid>();
        tree.Loader->adsConfigIOS = std::make_shared<OrbAds::AdsConfigIOS>();
        tree.Admob = &Child(tree, "GoogleAdsManager")
                          .template AddComponent<std::remove_pointer_t<decltype(tree.Admob)>>();
        tree.LevelPlay =
            &Child(tree, "LevelPlayAdsManager")
                 .template AddComponent<std::remove_pointer_t<decltype(tree.LevelPlay)>>();
        tree.Max = &Child(tree, "MaxAdsManager")
                        .template AddComponent<std::remove_pointer_t<decltype(tree.Max)>>();
        tree.Consent = &Child(tree, "GDPRManager").template AddComponent<OrbAds::GDPRManager>();
        tree.Analytics = &Child(tree, "OrbAnalytics").template AddComponent<OrbAds::OrbAnalytics>();
        tree.Native =
            &Child(tree, "NativeAdsManager").template AddComponent<OrbAds::NativeAdsManager>();
    }
    template <class Tree>
    static Engine::GameObject& Child(Tree& tree, const char* name) {
        return Engine::CreateGameObject(name, tree.Root);
    }
};

}  // namespace AdsTests
