#pragma once

#include "ads/analytics/OrbAnalytics.h"
#include "ads/facade/AdsManager.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/hooks/WatchAdController.h"
#include "tests/game/support/GameFixture.h"

namespace GameTests {

// The ads facade and analytics components, and a countdown with its panel and text.
class HooksFixture : public GameFixture {
protected:
    static constexpr double Frame = 1.0 / 60;

    // The facade answers requests; its start sequence needs the whole ads tree, so it stays
    // disabled. It skips the first interstitial ever, which stores "FirstAdMiss", so a
    // request that reached it shows in the prefs without any network behind it.
    OrbAds::AdsManager& MakeAds(bool withAnalytics = true) {
        Engine::GameObject& object = Engine::CreateGameObject("OrbAds");
        auto& ads = object.AddComponent<OrbAds::AdsManager>();
        ads.SetEnabled(false);
        ads.FirstMissAd = true;
        if (withAnalytics) {
            Engine::CreateGameObject("Analytics", &object).AddComponent<OrbAds::OrbAnalytics>();
        }
        return ads;
    }

    // Started: its first step has run.
    GlimmoEncore::WatchAdController& MakeCountdown() {
        Engine::GameObject& object = Engine::CreateGameObject("WatchAd");
        Engine::GameObject& panel = Engine::CreateGameObject("TimerPanel", &object);
        auto& text = Engine::CreateGameObject("TimerText", &panel).AddComponent<Engine::Text>();
        auto& countdown = object.AddComponent<GlimmoEncore::WatchAdController>();
        countdown.timerPanel = panel;
        countdown.timerTxt = text;
        Driver().Step();
        return countdown;
    }

    bool InterstitialReachedFacade() { return Runtime().GetPrefs().HasKey("FirstAdMiss"); }

    std::vector<std::string> Events() {
        std::vector<std::string> names;
        for (const auto& record : Driver().TraceRecords().OfKind("event")) {
            names.push_back(record.Fields.value("name", ""));
        }
        return names;
    }
};

}  // namespace GameTests
