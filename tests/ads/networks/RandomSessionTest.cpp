#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "tests/ads/networks/NetworksFixture.h"

namespace AdsTests {
namespace {

using ::testing::IsEmpty;

class RandomSessionTest : public NetworksFixture {
protected:
    std::vector<std::string> Errors() {
        std::vector<std::string> errors;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Level != Engine::LogLevel::Info) {
                errors.push_back(line.Text);
            }
        }
        return errors;
    }
};

// A long seeded session of requests through the facade, with loads that fill or fail at random,
// shows that fail, ads closed or rewarded at random times, trips to the background and spells
// offline. Whatever happens: one full-screen ad at most on screen, a reward for a request at
// most once and only for an ad that granted one, and the game's time running after every ad.
TEST_F(RandomSessionTest, ThousandsOfRandomRequestsKeepTheAdsInOrder) {
    Engine::Random random(20261223);
    SandboxAdsTree tree = StartSandboxAds([&, this](SandboxAdsTree& t) {
        for (const auto& [network, kinds] : Kinds()) {
            for (const std::string& kind : kinds) {
                SetPolicy(network, kind, "fill", 0.6);
                SetPolicy(network, kind, "latency", random.Range(0.2f, 2.0f));
                SetPolicy(network, kind, "showFailure", 0.1);
                SetPolicy(network, kind, "duration", random.Range(1.0f, 4.0f));
            }
        }
        t.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
    });

    constexpr int Requests = 2500;
    std::map<int, int> rewardsPerRequest;
    int rewardedRequests = 0;
    bool offline = false;
    size_t mostOnScreen = 0;
    int framesWithoutAd = 0;
    int timeStoppedAfterAd = 0;
    for (int request = 0; request < Requests; ++request) {
        const double action = random.Value();
        if (action < 0.45) {
            tree.Facade->ShowAds();
        } else if (action < 0.8) {
            ++rewardedRequests;
            tree.Facade->ShowRewardedAds(
                [&rewardsPerRequest, request] { ++rewardsPerRequest[request]; });
        } else if (action < 0.88) {
            tree.Facade->ShowAppOpenAd();
        } else if (action < 0.94) {
            Driver().Pause();
            Driver().Step();
            Driver().Resume();
        } else {
            offline = !offline;
            Runtime().GetDevice().SetReachability(offline
                                                      ? Engine::NetworkReachability::NotReachable
                                                      : Engine::NetworkReachability::LocalArea);
        }

        const int frames = random.Range(3, 180);
        const int closeAt = random.Value() < 0.3 ? random.Range(0, frames) : -1;
        const int rewardAt = random.Value() < 0.1 ? random.Range(0, frames) : -1;
        for (int frame = 0; frame < frames; ++frame) {
            if (frame == rewardAt) {
                Stage().RewardTop();
            }
            if (frame == closeAt) {
                Stage().CloseTop();
            }
            Driver().Step();
            mostOnScreen = std::max(mostOnScreen, Stage().ShowingCount());
            framesWithoutAd = Stage().ShowingCount() == 0 ? framesWithoutAd + 1 : 0;
            if (framesWithoutAd == 2 && TimeScale() != 1) {
                ++timeStoppedAfterAd;
            }
        }
    }
    CloseEveryAd();
    Driver().Advance(2);

    int adsRewarded = 0;
    for (const auto& shown : Stage().History()) {
        adsRewarded += shown.Rewarded ? 1 : 0;
    }
    int rewards = 0;
    for (const auto& [request, count] : rewardsPerRequest) {
        EXPECT_EQ(count, 1) << "request " << request;
        rewards += count;
    }
    EXPECT_EQ(mostOnScreen, 1u);
    EXPECT_EQ(Stage().MostShownAtOnce(), 1u);
    EXPECT_EQ(rewards, adsRewarded);
    EXPECT_EQ(timeStoppedAfterAd, 0);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_THAT(Errors(), IsEmpty());
    // The session did exercise the networks.
    EXPECT_GT(Stage().History().size(), 300u);
    EXPECT_GT(rewards, 20);
    EXPECT_LT(rewards, rewardedRequests);
}

// With nothing filling and a player who does nothing, the package must not keep asking: every
// retry waits for a close, a failed show or a new request.
TEST_F(RandomSessionTest, NothingFillingAndAnIdlePlayerCauseNoStormOfLoads) {
    SandboxAdsTree tree = StartSandboxAds([this](SandboxAdsTree& t) {
        SetEveryFill(0);
        t.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
    });
    (void)tree;
    std::map<std::string, size_t> before;
    for (const char* network : {"admob", "levelplay", "max"}) {
        before[network] = Network(network).LoadRequests();
    }
    constexpr double Minutes = 10;
    Driver().Advance(Minutes * 60);
    for (const char* network : {"admob", "levelplay", "max"}) {
        const double perMinute =
            static_cast<double>(Network(network).LoadRequests() - before[network]) / Minutes;
        RecordProperty(std::string(network) + "_loads_per_minute", std::to_string(perMinute));
        std::printf("idle, nothing filling: %s %.2f load requests per minute\n", network,
                    perMinute);
        EXPECT_LE(perMinute, 1.0) << network;
    }
}

}  // namespace
}  // namespace AdsTests
