/*
 * Tests the sandbox AdMob SDK: loading, showing, rewards, banner views, app state and repeatable
 * sessions. The fixture starts the SDK, moves time forward with the driver and changes the sandbox
 * profile to choose fills, errors and durations; the ad stage shows what is on screen and lets a
 * test close it. Heard collects the events as text together with the thread each came from.
 * Callbacks arrive only while the driver runs, so a test acts, advances past the expected delay
 * and then reads what was heard. Full-screen ads and banners must be listened to before they are
 * shown or loaded, or their first events are missed.
 */
#include "sdks/admob/SandboxAdMobSdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/Device.h"
#include "sdks/Sdks.h"
#include "sdks/sandbox/SandboxAdStage.h"
#include "sdks/sandbox/SandboxProfile.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Sdks::AdKind;
using Sdks::LoadOutcome;
using Sdks::AdMob::AdError;
using Sdks::AdMob::AdPosition;
using Sdks::AdMob::AdSize;
using Sdks::AdMob::AppState;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Ne;

// What an SDK reported, in order, and the threads it reported on.
struct Heard {
    // Lines[i] was reported on Threads[i]; Note and Take change both lists together to keep it so.
    std::vector<std::string> Lines;
    std::vector<std::thread::id> Threads;

    void Note(std::string line) {
        Lines.push_back(std::move(line));
        Threads.push_back(std::this_thread::get_id());
    }
    // Hands over the lines and empties both lists, so the next check, of lines or of threads, sees
    // only what came afterwards.
    std::vector<std::string> Take() {
        Threads.clear();
        return std::exchange(Lines, {});
    }
};

std::string Describe(const AdError& error) {
    return std::to_string(error.Code) + " " + error.Message;
}

// Turns each event into one line, so a test can compare a whole sequence at once. The handlers
// hold a reference to heard, which must outlive every event the ad still raises. The number beside
// &heard differs for each event.
void Listen(Sdks::AdMob::FullScreenAd& ad, Heard& heard) {
    ad.OnAdFullScreenContentOpened.Add({&heard, 1}, [&heard] { heard.Note("opened"); });
    ad.OnAdFullScreenContentClosed.Add({&heard, 2}, [&heard] { heard.Note("closed"); });
    ad.OnAdImpressionRecorded.Add({&heard, 3}, [&heard] { heard.Note("impression"); });
    ad.OnAdClicked.Add({&heard, 4}, [&heard] { heard.Note("click"); });
    ad.OnAdFullScreenContentFailed.Add(
        {&heard, 5}, [&heard](const AdError& error) { heard.Note("failed " + Describe(error)); });
    ad.OnAdPaid.Add({&heard, 6}, [&heard](const Sdks::AdMob::AdValue& value) {
        heard.Note("paid " + value.CurrencyCode + " " + std::to_string(value.Value));
    });
}

// The banner's paid line leaves out the currency, so it reads "paid 400" where a full-screen ad's
// reads "paid USD 9000".
void Listen(Sdks::AdMob::BannerView& view, Heard& heard) {
    view.OnBannerAdLoaded.Add({&heard, 1}, [&heard] { heard.Note("loaded"); });
    view.OnBannerAdLoadFailed.Add(
        {&heard, 2}, [&heard](const AdError& error) { heard.Note("failed " + Describe(error)); });
    view.OnAdImpressionRecorded.Add({&heard, 3}, [&heard] { heard.Note("impression"); });
    view.OnAdPaid.Add({&heard, 4}, [&heard](const Sdks::AdMob::AdValue& value) {
        heard.Note("paid " + std::to_string(value.Value));
    });
}

class SandboxAdMobSdkTest : public EngineTests::EngineFixture {
protected:
    // AdMobAds is called for its effect on the runtime and its result is dropped; the lookup after
    // it gives the sandbox type, with the extra controls the tests use. Nothing is cached, so the
    // call also holds after Restart.
    Sdks::AdMob::SandboxAdMobSdk& Sdk() {
        Sdks::AdMobAds(Runtime());
        return *Sdks::AttachedAs<Sdks::AdMob::SandboxAdMobSdk, Sdks::AdMob::AdMobSdk>(Runtime());
    }
    Sdks::SandboxProfile& Profile() { return Sdks::SandboxProfile::For(Runtime()); }
    Sdks::SandboxAdStage& Stage() { return Sdks::SandboxAdStage::For(Runtime()); }
    // Initialisation takes 0.3 s, so 0.35 s leaves it finished with a little to spare.
    void Initialize() {
        Sdk().Initialize({});
        Driver().Advance(0.35);
    }

    // Asks for an interstitial and lets its latency pass: "ad", "nothing", "unanswered" or the
    // error's code and message.
    std::string LoadInterstitial(const std::string& unit = "unit-1") {
        // Stays empty until the callback runs, which tells "unanswered" from an answer with
        // neither ad nor error ("nothing"). The callback writes to this local, so the answer has
        // to come within the 1.05 s advanced below.
        std::optional<std::string> answer;
        Sdk().LoadInterstitialAd(unit, {}, [&](auto ad, std::optional<AdError> error) {
            answer = ad ? "ad" : error ? Describe(*error) : "nothing";
            // A failed load also replaces the ad of an earlier one, with null. Without an answer,
            // Loaded keeps its old value.
            Loaded = ad;
        });
        Driver().Advance(1.05);
        return answer.value_or("unanswered");
    }
    // A loaded ad of the kind, shown nowhere yet.
    std::shared_ptr<Sdks::AdMob::RewardedAd> LoadRewarded() {
        std::shared_ptr<Sdks::AdMob::RewardedAd> loaded;
        Sdk().LoadRewardedAd("unit-r", {}, [&](auto ad, auto) { loaded = ad; });
        Driver().Advance(1.05);
        return loaded;
    }
    // Reads the focus changes of the whole run from the driver's trace, not just those since the
    // last call.
    std::vector<std::string> Focus() {
        std::vector<std::string> values;
        for (const auto& record : Driver().TraceRecords().OfKind("focus")) {
            values.push_back(record.Fields["value"].get<bool>() ? "gained" : "lost");
        }
        return values;
    }

    std::shared_ptr<Sdks::AdMob::InterstitialAd> Loaded;
    // Taken while the fixture is constructed, on the thread that runs the test and drives the
    // engine.
    const std::thread::id Main = std::this_thread::get_id();
};

TEST_F(SandboxAdMobSdkTest, LoadsAnswerTheFillTheErrorsAndTheForcedResults) {
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::string Answer;
    };
    const std::vector<Case> cases = {
        {"filled", [] {}, "ad"},
        {"no fill", [this] { Profile().Set("admob", "interstitial", "fill", 0); },
         "3 No fill: the request worked but no ad was available."},
        {"the profile's no-fill error",
         [this] {
             // The fill decides that there is no ad; the other two values only replace the default
             // code 3 and its message.
             Profile().Set("admob", "interstitial", "fill", 0);
             Profile().Set("admob", "interstitial", "noFillCode", 7);
             Profile().Set("admob", "interstitial", "noFillMessage", "Dry.");
         },
         "7 Dry."},
        {"offline",
         [this] {
             Runtime().GetDevice().SetReachability(Engine::NetworkReachability::NotReachable);
         },
         "2 Network error: no ad can be requested while the device is offline."},
        {"forced error",
         [this] { Sdk().ForceNextLoad(AdKind::Interstitial, LoadOutcome::Failed(9, "Forced.")); },
         "9 Forced."},
        {"forced nothing",
         [this] { Sdk().ForceNextLoad(AdKind::Interstitial, LoadOutcome::Nothing()); }, "nothing"},
    };
    // Prepare runs after Initialize, so what a case changes meets the load and not the
    // initialisation: the offline case loses its network only once the SDK is ready.
    for (const Case& c : cases) {
        Restart();
        Initialize();
        c.Prepare();
        EXPECT_EQ(LoadInterstitial(), c.Answer) << c.Name;
    }
}

TEST_F(SandboxAdMobSdkTest, ALoadWaitsForTheInitialisationAndFailsWithoutIt) {
    EXPECT_EQ(LoadInterstitial(),
              "0 Internal error: the SDK is not initialised; call Initialize "
              "before loading ads.");
    // A load refused for want of initialisation is answered with an error but not counted as a
    // request.
    EXPECT_EQ(Sdk().LoadRequests(), 0u);

    std::vector<std::string> heard;
    Sdk().Initialize([&](const auto&) { heard.push_back("initialised"); });
    Driver().Advance(0.1);
    Sdk().LoadInterstitialAd("unit-1", {},
                             [&](auto ad, auto) { heard.push_back(ad ? "ad" : "none"); });
    // The load's second of latency runs from the end of the initialisation, at 0.3 s.
    Driver().Advance(1.15);
    // The load was asked for at 0.1 s, so the time is now 0.1 + 1.15 = 1.25 s, short of the 0.3 +
    // 1 = 1.3 s at which it is due. Counted from the request it would have been due at 1.1 s and
    // heard already. The next 0.1 s passes 1.3 s.
    EXPECT_THAT(heard, ElementsAre("initialised"));
    EXPECT_TRUE(Sdk().IsInitialized());
    Driver().Advance(0.1);
    EXPECT_THAT(heard, ElementsAre("initialised", "ad"));
    EXPECT_EQ(LoadInterstitial(""), "1 Invalid request: the ad unit id is empty.");
}

TEST_F(SandboxAdMobSdkTest, AnswersComeFromTheNetworkThreadAndTheExecutorBringsWorkToTheMain) {
    std::vector<std::thread::id> answers;
    Sdk().Initialize([&](const auto&) { answers.push_back(std::this_thread::get_id()); });
    Driver().Advance(0.35);
    Sdk().LoadInterstitialAd("unit-1", {},
                             [&](auto, auto) { answers.push_back(std::this_thread::get_id()); });
    Driver().Advance(1.05);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_THAT(answers, Each(Ne(Main)));

    std::optional<std::thread::id> ran;
    Sdk().ExecuteInUpdate([&] { ran = std::this_thread::get_id(); });
    // The work is queued, not run inside the call, even though the caller is already on the main
    // thread.
    EXPECT_FALSE(ran);
    Driver().Step();
    EXPECT_EQ(ran, Main);
}

TEST_F(SandboxAdMobSdkTest, AShownAdTakesTheFocusReportsItsEventsAndCannotBeShownAgain) {
    Initialize();
    ASSERT_EQ(LoadInterstitial(), "ad");
    Heard heard;
    Listen(*Loaded, heard);
    Sdk().AppStateChanged.Add({this, 1}, [&](AppState state) {
        heard.Note(std::string("app ") + std::string(Sdks::AdMob::AppStateName(state)));
    });
    EXPECT_TRUE(Loaded->CanShowAd());

    Loaded->Show();
    // On the stage at once; the events follow from the network's thread.
    ASSERT_NE(Stage().Top(), nullptr);
    EXPECT_EQ(Stage().Top()->Ad.Unit, "unit-1");
    EXPECT_FALSE(Loaded->CanShowAd());
    // Show changes the stage and CanShowAd within the call, but no handler has run yet; the step
    // below delivers the events.
    EXPECT_THAT(heard.Lines, IsEmpty());
    Driver().Step();
    EXPECT_THAT(heard.Lines, ElementsAre("opened", "impression", "paid USD 9000"));
    EXPECT_THAT(heard.Threads, Each(Ne(Main)));
    heard.Take();

    Stage().CloseTop();
    Driver().Step();
    EXPECT_THAT(heard.Take(), ElementsAre("closed"));
    // One loss and one gain for the whole show, in that order: the ad takes the focus when it goes
    // up and gives it back when it is closed.
    EXPECT_THAT(Focus(), ElementsAre("lost", "gained"));

    // Spent: a second show puts nothing up and fails a tenth of a second later.
    Loaded->Show();
    EXPECT_EQ(Stage().ShowingCount(), 0u);
    // The failure is due 0.1 s after the show: 0.05 s is too early, and 0.15 s in total is enough.
    Driver().Advance(0.05);
    EXPECT_THAT(heard.Lines, IsEmpty());
    Driver().Advance(0.1);
    EXPECT_THAT(heard.Take(), ElementsAre("failed 5 The ad was shown already; load a new one."));
}

TEST_F(SandboxAdMobSdkTest, AFailingShowPutsNothingUpAndADestroyedAdSaysNothing) {
    Initialize();
    ASSERT_EQ(LoadInterstitial(), "ad");
    Heard heard;
    Listen(*Loaded, heard);
    Sdk().FailNextShow(AdKind::Interstitial);
    Loaded->Show();
    EXPECT_EQ(Stage().ShowingCount(), 0u);
    Driver().Advance(0.15);
    EXPECT_THAT(heard.Take(), ElementsAre("failed 4 The ad failed to show full screen content."));
    // The failed show has used the ad up, so the second half of the test needs a new load.
    EXPECT_FALSE(Loaded->CanShowAd());

    ASSERT_EQ(LoadInterstitial(), "ad");
    Listen(*Loaded, heard);
    Loaded->Show();
    // Destroyed before any step, while the events of the show are still waiting. So not even
    // "opened" may be heard, nor "closed" once the stage is cleared.
    Loaded->Destroy();
    Stage().CloseTop();
    Driver().Advance(0.2);
    EXPECT_THAT(heard.Lines, IsEmpty());
}

TEST_F(SandboxAdMobSdkTest, ARewardedAdGrantsItsRewardAtItsEndButNotWhenClosedEarly) {
    // The ad runs for 2 s, so watching for 2.1 s reaches its end and 1 s does not.
    Profile().Set("admob", "rewarded", "duration", 2);
    Profile().Set("admob", "rewarded", "rewardAmount", 2.5);
    struct Case {
        const char* Name;
        double Watch;
        std::vector<std::string> Heard;
    };
    const std::vector<Case> cases = {
        {"runs to its end", 2.1, {"reward 2.5 coins", "closed"}},
        {"closed early", 1.0, {"closed"}},
    };
    Initialize();
    for (const Case& c : cases) {
        std::shared_ptr<Sdks::AdMob::RewardedAd> ad = LoadRewarded();
        ASSERT_TRUE(ad) << c.Name;
        Heard heard;
        Listen(*ad, heard);
        ad->Show([&heard](const Sdks::AdMob::Reward& reward) {
            // A stream writes the amount as 2.5, where std::to_string would give 2.500000.
            std::ostringstream line;
            line << "reward " << reward.Amount << " " << reward.Type;
            heard.Note(line.str());
        });
        EXPECT_EQ(Stage().Top()->Ad.RewardLine, "Reward: 2.5 coins");
        Driver().Step();
        // Drops the opening events and their threads, so that the checks below cover only the
        // reward and the closing.
        heard.Take();
        Driver().Advance(c.Watch);
        Stage().CloseTop();
        Driver().Step();
        EXPECT_EQ(heard.Lines, c.Heard) << c.Name;
        EXPECT_THAT(heard.Threads, Each(Ne(Main))) << c.Name;
    }
}

TEST_F(SandboxAdMobSdkTest, BannerViewsGoOnTheStageLoadRefreshAndGo) {
    // The default phone: 1920 by 1080 pixels at 420 dpi, 731 by 411 in the SDK's units.
    struct Case {
        AdSize Size;
        AdPosition Position;
        AdKind Kind;
        int Width;
        int Height;
        Sdks::ViewPosition Placed;
    };
    // The sizes are in density-independent units, pixels * 160 / dpi. For the full-width row that
    // is 1920 * 160 / 420 = 731.4, cut to 731. The kind follows from the size: the 468 by 90 view
    // counts as a banner, the 400 by 400 one as an Mrec.
    const std::vector<Case> cases = {
        {AdSize::Banner(), AdPosition::Top, AdKind::Banner, 320, 50, Sdks::ViewPosition::Top},
        {AdSize::Custom(468, 90), AdPosition::Bottom, AdKind::Banner, 468, 90,
         Sdks::ViewPosition::Bottom},
        {AdSize::MediumRectangle(), AdPosition::BottomLeft, AdKind::Mrec, 300, 250,
         Sdks::ViewPosition::BottomLeft},
        {AdSize::Custom(400, 400), AdPosition::BottomLeft, AdKind::Mrec, 400, 400,
         Sdks::ViewPosition::BottomLeft},
        {AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth), AdPosition::Top,
         AdKind::Banner, 731, 62, Sdks::ViewPosition::Top},
    };
    Initialize();
    for (const Case& c : cases) {
        auto view = Sdk().CreateBannerView("unit-b", c.Size, c.Position);
        // The newest view is the last in the list. It is already known to the stage with its size
        // and place, but is not on screen before an ad has loaded.
        const Sdks::SandboxAdStage::ViewState drawn = Stage().Views().back();
        EXPECT_EQ(drawn.Kind, c.Kind);
        EXPECT_EQ(drawn.Width, c.Width);
        EXPECT_EQ(drawn.Height, c.Height);
        EXPECT_EQ(drawn.Position, c.Placed);
        EXPECT_FALSE(drawn.OnScreen());
        view->Destroy();
    }
    EXPECT_THAT(Stage().Views(), IsEmpty());

    Profile().Set("admob", "banner", "refresh", 3);
    auto view = Sdk().CreateBannerView("unit-b", AdSize::Banner(), AdPosition::Top);
    Heard heard;
    Listen(*view, heard);
    view->LoadAd({});
    Driver().Advance(1.05);
    EXPECT_THAT(heard.Take(), ElementsAre("loaded", "impression", "paid 400"));
    EXPECT_EQ(Stage().OnScreen("admob").size(), 1u);

    // Its refreshes answer as loads do; a refresh that gets no ad keeps the one on screen.
    Profile().Set("admob", "banner", "fill", 0);
    // Four seconds leave room for the 3 s refresh interval and the latency of the load. The exact
    // list of events shows that one refresh answered in that time, not two.
    Driver().Advance(4);
    EXPECT_THAT(heard.Take(), ElementsAre("failed 3 No fill: the request worked but no ad was "
                                          "available."));
    EXPECT_EQ(Stage().OnScreen("admob").size(), 1u);
    Profile().Set("admob", "banner", "fill", 1);
    Driver().Advance(4);
    EXPECT_THAT(heard.Take(), ElementsAre("loaded", "impression", "paid 400"));

    // Hidden, it stays loaded off screen.
    view->Hide();
    EXPECT_THAT(Stage().OnScreen("admob"), IsEmpty());
    view->Show();
    EXPECT_EQ(Stage().OnScreen("admob").size(), 1u);

    view->Destroy();
    EXPECT_THAT(Stage().Views(), IsEmpty());
    // Longer than a refresh with its latency, so a refresh still running after Destroy would be
    // heard here.
    Driver().Advance(5);
    EXPECT_THAT(heard.Lines, IsEmpty());
}

TEST_F(SandboxAdMobSdkTest, TheAppStateFollowsPauseAndResumeFromTheNetworkThread) {
    Heard heard;
    Sdk().AppStateChanged.Add({this, 1}, [&](AppState state) {
        heard.Note(std::string(Sdks::AdMob::AppStateName(state)));
    });
    // The SDK is not initialised in this test: the app state is reported all the same. Each change
    // gets a step of its own to be delivered in.
    Driver().Pause();
    Driver().Step();
    Driver().Resume();
    Driver().Step();
    EXPECT_THAT(heard.Lines, ElementsAre("Background", "Foreground"));
    EXPECT_THAT(heard.Threads, Each(Ne(Main)));
}

TEST_F(SandboxAdMobSdkTest, TheSameSeedGivesTheSameSession) {
    // Written before the first Restart in session(), so both sessions start from this profile. The
    // latency of 0.2 s lies well within the time LoadInterstitial waits.
    Content.Write("sandbox/default.json",
                  R"({"seed": 42, "admob": {"interstitial": {"fill": 0.5, "latency": 0.2}}})");
    auto session = [this] {
        Restart();
        Initialize();
        std::string outcomes;
        for (int i = 0; i < 40; ++i) {
            outcomes += LoadInterstitial() == "ad" ? '1' : '0';
        }
        return outcomes;
    };
    const std::string first = session();
    EXPECT_EQ(session(), first);
    // Both outcomes must occur among the 40 loads. Otherwise two sessions that always fill, or
    // never do, would be equal without the seed mattering.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
}

}  // namespace
}  // namespace AdsTests
