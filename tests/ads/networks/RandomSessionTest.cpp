#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessPresenter.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "sdks/Sdks.h"
#include "sdks/levelplay/LevelPlaySdk.h"
#include "sdks/max/MaxSdk.h"
#include "sdks/sandbox/SandboxScheduler.h"
#include "tests/ads/networks/NetworksFixture.h"

namespace AdsTests {
namespace {

using ::testing::IsEmpty;

// Pairs each network's "…_Shown" analytics event with the "…_End" or "…_Error" that must follow
// it before the same kind of ad shows again.
class ShownAdsLedger {
public:
    void Read(const std::vector<std::string>& events) {
        for (const std::string& name : events) {
            if (std::optional<std::string> kind = KindOf(name, "_Shown")) {
                if (_up[*kind]) {
                    _shownTwice.push_back(name);
                }
                _up[*kind] = true;
                ++_shown;
            } else if (std::optional<std::string> ended = Ended(name)) {
                _up[*ended] = false;
            }
        }
    }
    // The kinds of ad whose last Shown has had no end yet.
    std::vector<std::string> StillUp() const {
        std::vector<std::string> up;
        for (const auto& [kind, isUp] : _up) {
            if (isUp) {
                up.push_back(kind);
            }
        }
        return up;
    }
    const std::vector<std::string>& ShownTwice() const { return _shownTwice; }
    int Shown() const { return _shown; }

private:
    static std::optional<std::string> KindOf(const std::string& name, const std::string& suffix) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            return name.substr(0, name.size() - suffix.size());
        }
        return std::nullopt;
    }
    static std::optional<std::string> Ended(const std::string& name) {
        // AdMob's rewarded ad names its failure to show after the reward.
        if (name == "ADMOB_Reward_Error") {
            return "ADMOB_Rewarded";
        }
        std::optional<std::string> kind = KindOf(name, "_End");
        return kind ? kind : KindOf(name, "_Error");
    }

    std::map<std::string, bool> _up;
    std::vector<std::string> _shownTwice;
    int _shown = 0;
};

// A seeded player who asks for ads, closes them and takes rewards at random, goes to the
// background and offline, over frames of a chosen length; what must hold whatever happens is
// tallied on every frame.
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

    // Every network's every kind fills (at `fill`, else at random), answers, fails to show and
    // lasts as drawn.
    void DrawPolicies(Engine::Random& random, std::optional<double> fill) {
        for (const auto& [network, kinds] : Kinds()) {
            for (const std::string& kind : kinds) {
                SetPolicy(network, kind, "fill", fill ? *fill : random.Range(0.1f, 1.0f));
                SetPolicy(network, kind, "latency", random.Range(0.2f, 2.0f));
                SetPolicy(network, kind, "showFailure", fill ? 0.1 : random.Range(0.0f, 0.3f));
                SetPolicy(network, kind, "duration", random.Range(1.0f, 4.0f));
            }
        }
    }

    // One request of the player, or a trip to the background, or the connection going or
    // coming back.
    void Act(Engine::Random& random, SandboxAdsTree& tree) {
        const int request = _requests++;
        const double action = random.Value();
        if (action < 0.45) {
            tree.Facade->ShowAds();
        } else if (action < 0.8) {
            ++_rewardedRequests;
            tree.Facade->ShowRewardedAds([this, request] { ++_rewardsPerRequest[request]; });
        } else if (action < 0.88) {
            tree.Facade->ShowAppOpenAd();
        } else if (action < 0.94) {
            Driver().Pause();
            Driver().Step();
            Driver().Resume();
        } else {
            _offline = !_offline;
            Runtime().GetDevice().SetReachability(_offline
                                                      ? Engine::NetworkReachability::NotReachable
                                                      : Engine::NetworkReachability::LocalArea);
        }
    }

    // Some frames of `delta` seconds, the ad on screen perhaps closed or rewarded on one of them.
    void PlayFrames(Engine::Random& random, double delta) {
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
            Driver().Step(delta);
            _mostOnScreen = std::max(_mostOnScreen, Stage().ShowingCount());
            _framesWithoutAd = Stage().ShowingCount() == 0 ? _framesWithoutAd + 1 : 0;
            if (_framesWithoutAd == 2 && TimeScale() != 1) {
                ++_timeStoppedAfterAd;
            }
        }
    }

    // What must hold of the rewards when the session is over: each request paid at most once,
    // and as many rewards paid as ads granted one.
    int CheckRewards() {
        int rewards = 0;
        for (const auto& [request, count] : _rewardsPerRequest) {
            EXPECT_EQ(count, 1) << "request " << request;
            rewards += count;
        }
        EXPECT_EQ(static_cast<size_t>(rewards), Stage().RewardedCount());
        return rewards;
    }
    void CheckAdsInOrder() {
        EXPECT_EQ(_mostOnScreen, 1u);
        EXPECT_EQ(Stage().MostShownAtOnce(), 1u);
        EXPECT_EQ(_timeStoppedAfterAd, 0);
        EXPECT_FLOAT_EQ(TimeScale(), 1);
    }

    int _requests = 0;
    int _rewardedRequests = 0;
    std::map<int, int> _rewardsPerRequest;
    bool _offline = false;
    size_t _mostOnScreen = 0;
    int _framesWithoutAd = 0;
    int _timeStoppedAfterAd = 0;
};

// A long seeded session of requests through the facade, with loads that fill or fail at random,
// shows that fail, ads closed or rewarded at random times, trips to the background and spells
// offline. Whatever happens: one full-screen ad at most on screen, a reward for a request at
// most once and only for an ad that granted one, and the game's time running after every ad.
TEST_F(RandomSessionTest, ThousandsOfRandomRequestsKeepTheAdsInOrder) {
    Engine::Random random(20261223);
    SandboxAdsTree tree = StartSandboxAds([&, this](SandboxAdsTree& t) {
        DrawPolicies(random, 0.6);
        t.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
    });

    for (int request = 0; request < 2500; ++request) {
        Act(random, tree);
        PlayFrames(random, 1.0 / 60);
    }
    CloseEveryAd();
    Driver().Advance(2);

    const int rewards = CheckRewards();
    CheckAdsInOrder();
    EXPECT_THAT(Errors(), IsEmpty());
    // The session did exercise the networks.
    EXPECT_GT(Stage().ShownCount(), 300u);
    EXPECT_GT(rewards, 20);
    EXPECT_LT(rewards, _rewardedRequests);
}

// What a long session keeps, each of which must stay flat however long it plays.
struct Holdings {
    size_t Overlays = 0;
    size_t StageHistory = 0;
    size_t SandboxTasks = 0;
    size_t Routines = 0;
    size_t Handlers = 0;

    void AtLeast(const Holdings& other) {
        Overlays = std::max(Overlays, other.Overlays);
        StageHistory = std::max(StageHistory, other.StageHistory);
        SandboxTasks = std::max(SandboxTasks, other.SandboxTasks);
        Routines = std::max(Routines, other.Routines);
        Handlers = std::max(Handlers, other.Handlers);
    }
};

// More than a day of play: spells of requests at the full frame rate, each followed by minutes
// of listening in coarse frames, sometimes in the background, as the networks' fills,
// latencies, show failures and ad lengths change every few spells. Besides what the short
// session checks: every ad that showed ended, and nothing the session keeps grows from the
// first half of the day to the second.
TEST_F(RandomSessionTest, ADayOfRandomPlayKeepsTheAdsInOrderAndTheSessionFlat) {
    Engine::Random random(20261226);
    SandboxAdsTree tree = StartSandboxAds([&, this](SandboxAdsTree& t) {
        DrawPolicies(random, std::nullopt);
        t.Facade->Banner = OrbAds::AdsManager::BannerType::SmallBanner;
    });
    Sdks::LevelPlay::LevelPlaySdk& levelPlay = Sdks::LevelPlayAds(Runtime());
    Sdks::Max::MaxSdk& max = Sdks::MaxAds(Runtime());
    auto holdings = [&] {
        Holdings now;
        const Engine::HeadlessPresenter& presenter = Driver().Presenter();
        now.Overlays = presenter.History().size() - presenter.OpenOverlays().size();
        now.StageHistory = Stage().History().size();
        now.SandboxTasks = Sdks::SandboxScheduler::For(Runtime()).Pending();
        now.Routines = Runtime().Routines().Count();
        now.Handlers = levelPlay.ImpressionDataReady.Count() + levelPlay.BannerAdLoaded.Count() +
                       levelPlay.InterstitialAdClosed.Count() +
                       levelPlay.RewardedVideoAdRewarded.Count() +
                       max.Interstitial.OnAdHiddenEvent.Count() +
                       max.Rewarded.OnAdReceivedRewardEvent.Count() +
                       max.Banner.OnAdLoadedEvent.Count() + max.MRec.OnAdLoadedEvent.Count();
        return now;
    };

    constexpr double Hours = 25;
    const double start = Runtime().GetTime().UnscaledTimeSinceStart();
    const auto elapsed = [&] { return Runtime().GetTime().UnscaledTimeSinceStart() - start; };
    ShownAdsLedger ledger;
    std::vector<std::string> errors;
    Holdings firstHalf;
    Holdings secondHalf;
    for (int spell = 0; elapsed() < Hours * 3600; ++spell) {
        if (spell % 6 == 5) {
            DrawPolicies(random, std::nullopt);
        }
        for (int act = 0; act < 12; ++act) {
            Act(random, tree);
            PlayFrames(random, 1.0 / 60);
        }
        const bool away = random.Value() < 0.3;
        if (away) {
            Driver().FocusLost();
            Driver().Pause();
        }
        PlayFrames(random, 2.0);
        if (away) {
            Driver().Resume();
            Driver().FocusGained();
        }

        ledger.Read(Events());
        const std::vector<std::string> spellErrors = Errors();
        errors.insert(errors.end(), spellErrors.begin(), spellErrors.end());
        Driver().TraceRecords().Clear();
        Driver().Log().Clear();
        (elapsed() < Hours * 1800 ? firstHalf : secondHalf).AtLeast(holdings());
    }
    CloseEveryAd();
    Driver().Advance(5);
    ledger.Read(Events());

    CheckRewards();
    CheckAdsInOrder();
    EXPECT_THAT(ledger.StillUp(), IsEmpty());
    EXPECT_THAT(ledger.ShownTwice(), IsEmpty());
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_LE(firstHalf.Overlays, Engine::HeadlessPresenter::ClosedKept);
    EXPECT_LE(secondHalf.Overlays, firstHalf.Overlays);
    EXPECT_LE(secondHalf.StageHistory, Sdks::SandboxAdStage::HistoryKept);
    EXPECT_LE(secondHalf.SandboxTasks, firstHalf.SandboxTasks);
    EXPECT_LE(secondHalf.Routines, firstHalf.Routines);
    EXPECT_EQ(secondHalf.Handlers, firstHalf.Handlers);
    std::printf(
        "a day of random play: %.1f simulated hours, %d requests, %d ads shown, %zu "
        "rewarded; kept at most: %zu closed overlays, %zu past ads, %zu sandbox tasks, "
        "%zu routines, %zu handlers\n",
        elapsed() / 3600, _requests, ledger.Shown(), Stage().RewardedCount(), secondHalf.Overlays,
        secondHalf.StageHistory, secondHalf.SandboxTasks, secondHalf.Routines, secondHalf.Handlers);
    // The day did exercise the networks.
    EXPECT_GT(ledger.Shown(), 1000);
    EXPECT_GT(Stage().RewardedCount(), 200u);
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
