#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/ads/support/NetworkFixture.h"

namespace AdsTests {

// The three real networks behind the facade, on a phone or a tablet, with helpers to say which
// ad kinds fill.
class NetworksFixture : public NetworkFixture {
protected:
    void Configure(Engine::HeadlessOptions& options) override {
        NetworkFixture::Configure(options);
        if (_tablet) {
            // 9.7 inches at 4:3: a tablet.
            Content.Write("devices/test-tablet.json",
                          R"({"screenWidth": 2048, "screenHeight": 1536, "dpi": 264})");
            options.Device = "test-tablet";
        }
    }
    void RestartOnTablet() {
        _tablet = true;
        Restart();
    }

    // Every kind of every network fills (or not) as given; loads take 0.5 s.
    void SetEveryFill(double fill) {
        for (const auto& [network, kinds] : Kinds()) {
            for (const std::string& kind : kinds) {
                SetPolicy(network, kind, "fill", fill);
                SetPolicy(network, kind, "latency", 0.5);
            }
        }
    }
    static const std::vector<std::pair<std::string, std::vector<std::string>>>& Kinds() {
        static const std::vector<std::pair<std::string, std::vector<std::string>>> kinds = {
            {"admob",
             {"interstitial", "rewarded", "rewardedInterstitial", "appOpen", "banner", "mrec"}},
            {"levelplay", {"interstitial", "rewarded", "banner"}},
            {"max", {"appOpen", "interstitial", "rewarded", "banner", "mrec"}},
        };
        return kinds;
    }

    // The network of the full-screen ad on screen, or "" when none is up.
    std::string Showing() {
        const auto* top = Stage().Top();
        return top ? top->Ad.Network + "." + Sdks::AdKindName(top->Ad.Kind) : "";
    }
    // "network.kind WIDTHxHEIGHT" of every banner view on screen.
    std::vector<std::string> ViewsOnScreen() {
        std::vector<std::string> views;
        for (const auto& view : Stage().OnScreen()) {
            views.push_back(view.Network + "." + Sdks::AdKindName(view.Kind) + " " +
                            std::to_string(view.Width) + "x" + std::to_string(view.Height));
        }
        return views;
    }
    bool HasEvent(const std::string& name) {
        std::vector<std::string> events = Events();
        return std::find(events.begin(), events.end(), name) != events.end();
    }

private:
    bool _tablet = false;
};

}  // namespace AdsTests
