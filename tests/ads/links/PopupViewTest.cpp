/*
 * Tests the popup view and the small dialog wrappers through what a player would meet: overlays
 * recorded by the headless presenter, addresses passed to the recording opener, and log lines.
 * Launch() adds the view as a game start would, the driver moves time on, and Press() answers
 * whatever overlay is open, after which a frame usually has to pass before the effect is checked.
 * Restart() begins a new run with empty overlay and opener records but the saved preferences kept,
 * which is how a second launch is told from the first. The wrappers share one parameterised test
 * that checks texts, buttons and the address opened.
 */
#include "ads/links/PopupView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/links/NativeDialog.h"
#include "engine/device/Device.h"
#include "engine/device/PlatformServices.h"
#include "engine/object/Messages.h"
#include "sdks/Sdks.h"
#include "sdks/popups/SandboxPopupService.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Engine::LogLevel;
using Engine::NetworkReachability;
using Engine::OverlayKind;
using Shown = Engine::HeadlessPresenter::Shown;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The id at the end is the identifier that SetUp writes into app.json, so the two must be changed
// together.
constexpr const char* OwnStorePage =
    "https://play.google.com/store/apps/details?id=com.example.tune";

class PopupViewTest : public EngineTests::EngineFixture {
protected:
    // The app's facts are written before the base SetUp, so that they are in place when the run
    // starts.
    void SetUp() override {
        Content.Write("app.json", R"({"productName": "Tune", "identifier": "com.example.tune"})");
        EngineTests::EngineFixture::SetUp();
    }

    // The popup view of the ads tree, as a launch of the game makes it.
    OrbAds::PopupView& Launch() {
        return Engine::CreateGameObject("PopupView").AddComponent<OrbAds::PopupView>();
    }
    // Null when no overlay of this kind is open. Callers check the result or pass it to Press,
    // which does.
    const Shown* TopOpen(OverlayKind kind) { return Driver().Presenter().TopOpen({kind}); }
    // Goes through the presenter's history, so overlays already answered count too. That is what
    // lets a test tell "shown again" from "still open".
    size_t CountShown(OverlayKind kind) {
        size_t count = 0;
        for (const Shown& shown : Driver().Presenter().History()) {
            count += shown.Content.Kind == kind ? 1 : 0;
        }
        return count;
    }
    // Takes a pointer so that a missing overlay fails the test instead of crashing it. The answer
    // is the button's index from 0. A failed assertion leaves this helper only, and the calling
    // test carries on.
    void Press(const Shown* shown, int answer) {
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(Driver().Presenter().Answer(shown->Id, answer));
    }
    // The cast is to a reference, so an opener of another type throws std::bad_cast and does not
    // yield an empty list.
    const std::vector<std::string>& Opened() {
        return dynamic_cast<Engine::RecordingUrlOpener&>(Runtime().Services().Opener()).Opened();
    }
    void GoOffline() { Runtime().GetDevice().SetReachability(NetworkReachability::NotReachable); }
};

TEST_F(PopupViewTest, AsksForARatingThreeSecondsIntoEveryLaunchButTheFirst) {
    Launch();
    Driver().Advance(10);
    EXPECT_EQ(CountShown(OverlayKind::Dialog), 0u) << "the first launch never asks";
    // The first launch leaves this mark in the preferences. It outlives the restart, and the next
    // launch asks because of it.
    EXPECT_EQ(Runtime().GetPrefs().GetInt("RateFirstTime"), 1);

    Restart();
    Launch();
    // 2.9 seconds and then 0.2 more put the checks on either side of the 3-second mark, at 2.9 and
    // 3.1.
    Driver().Advance(2.9);
    EXPECT_EQ(TopOpen(OverlayKind::Dialog), nullptr);
    Driver().Advance(0.2);
    const Shown* rating = TopOpen(OverlayKind::Dialog);
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->Content.Title, "Help Us Improve");
    EXPECT_THAT(rating->Content.Text, HasSubstr("share your thoughts."));
    EXPECT_THAT(rating->Content.Buttons, ElementsAre("Rate Now", "Later"));
    Press(rating, 0);
    // Waits more than three times the delay again, so a rating dialog that repeated itself would
    // be counted below.
    Driver().Advance(10);
    EXPECT_THAT(Opened(), ElementsAre(OwnStorePage));
    EXPECT_EQ(CountShown(OverlayKind::Dialog), 1u) << "once per launch";
    EXPECT_EQ(Runtime().GetPrefs().GetInt("RateFirstTime"), 1);

    // A third launch asks again even though "Rate Now" was pressed in the second: rating does not
    // end the questions.
    Restart();
    Launch();
    Driver().Advance(3.1);
    // Counted just before the press, so any new line must come from the answer.
    const size_t linesBefore = Driver().Log().Lines().size();
    Press(TopOpen(OverlayKind::Dialog), 1);  // "Later"
    Driver().StepFrames(3);
    EXPECT_EQ(Driver().Log().Lines().size(), linesBefore) << "\"Later\" logs nothing";
    EXPECT_THAT(Opened(), IsEmpty());
}

TEST_F(PopupViewTest, NoInternetMessageComesBackUntilTheDeviceIsOnline) {
    // Done before the view exists, so its very first frame already finds the device offline.
    GoOffline();
    Launch();
    Driver().Step();
    const Shown* message = TopOpen(OverlayKind::Message);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Content.Title, "Not Connected To The Internet!");
    EXPECT_EQ(message->Content.Text, "To Play The Game You Have To Connect To A Network");
    EXPECT_THAT(message->Content.Buttons, ElementsAre("Try Again"));
    // The device is still offline during these frames, so the view must remember that its message
    // is open.
    Driver().StepFrames(5);
    EXPECT_EQ(CountShown(OverlayKind::Message), 1u) << "not shown again while it is up";

    Press(message, 0);
    Driver().Step();
    EXPECT_EQ(CountShown(OverlayKind::Message), 2u) << "still offline: back on the next frame";
    EXPECT_TRUE(Driver().Log().Contains(LogLevel::Info, "Ok button Clicked"));

    // A new run starts free to show it, whatever the last run left.
    Restart();
    // The previous run ended with its second message still unanswered. If that state leaked into
    // this run, no message would appear here.
    GoOffline();
    Launch();
    Driver().Step();
    ASSERT_EQ(CountShown(OverlayKind::Message), 1u);

    // The device comes online while the message is up, so pressing the button closes it for good
    // and five more frames bring no new one.
    Runtime().GetDevice().SetReachability(NetworkReachability::LocalArea);
    Press(TopOpen(OverlayKind::Message), 0);
    Driver().StepFrames(5);
    EXPECT_EQ(CountShown(OverlayKind::Message), 1u);
    EXPECT_EQ(TopOpen(OverlayKind::Message), nullptr);
}

TEST_F(PopupViewTest, RateOutcomesAreLoggedWhileTheViewIsEnabled) {
    OrbAds::PopupView& view = Launch();
    // Gives the view a frame before the popups begin. This is a first launch, so its own rating
    // dialog does not get in the way.
    Driver().Step();
    auto sandbox = Sdks::AttachedAs<Sdks::SandboxPopupService, Sdks::PopupService>(Runtime());
    ASSERT_NE(sandbox, nullptr);
    // Raises the popup at the service itself and not through the view, so the view can learn of
    // the outcome only by listening. The answers are 0 for rate, 1 for remind and 2 for decline.
    auto rateAndAnswer = [&](int answer) {
        sandbox->ShowRatePopup("Rate", "Please", "Rate", "Remind", "Decline");
        Press(TopOpen(OverlayKind::Dialog), answer);
        Driver().Step();
    };

    rateAndAnswer(0);
    EXPECT_TRUE(Driver().Log().Contains(LogLevel::Info, "Rate Button pressed"));
    rateAndAnswer(2);
    EXPECT_TRUE(Driver().Log().Contains(LogLevel::Info, "Declined Button pressed"));
    // Serves both checks below: "remind" logs nothing, so the count is still valid once the view
    // has been switched off.
    const size_t lines = Driver().Log().Lines().size();
    rateAndAnswer(1);  // remind later
    EXPECT_EQ(Driver().Log().Lines().size(), lines);

    // Repeats the answer that logged "Rate Button pressed" above, so the unchanged count can be
    // put down to the inactive view.
    view.GetGameObject().SetActive(false);
    rateAndAnswer(0);
    EXPECT_EQ(Driver().Log().Lines().size(), lines) << "unsubscribed when disabled";
}

// One way of raising a popup, with what must appear on screen and what its first button must open.
struct WrapperCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    // Receives the view's object, which the cases that build a wrapper directly do not use.
    std::function<void(Engine::GameObject& view)> Show;
    OverlayKind Kind;
    const char* Title;
    std::vector<std::string> Buttons;
    std::optional<std::string> Url;  // the address, which the first button opens
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const WrapperCase& c, std::ostream* out) {
    *out << c.Name;
}

// Adds the parameter through WithParamInterface because PopupViewTest already derives from the
// test base class. TestWithParam would bring that base in a second time.
class PopupWrapperTest : public PopupViewTest, public ::testing::WithParamInterface<WrapperCase> {};

TEST_P(PopupWrapperTest, ShowsItsTextsAndOpensOnlyTheAttachedAddress) {
    const WrapperCase& c = GetParam();
    Engine::GameObject& view = Launch().GetGameObject();
    // The device is online and this is a first launch, so the view shows nothing by itself and the
    // overlay found below belongs to the case.
    Driver().Step();
    c.Show(view);

    const Shown* shown = TopOpen(c.Kind);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Content.Title, c.Title);
    EXPECT_THAT(shown->Content.Buttons, ElementsAreArray(c.Buttons));
    // An address must be attached exactly when the case expects one. A dialog that was given an
    // address but does not pass it on has to come out without it.
    EXPECT_EQ(shown->Content.Details.contains("url"), c.Url.has_value());
    Press(shown, 0);
    Driver().Step();
    // Compares the whole list, so a case without an address demands that nothing at all was
    // opened.
    EXPECT_EQ(Opened(), c.Url ? std::vector<std::string>{*c.Url} : std::vector<std::string>{});
}

// Calls a handler by name, the way a UI binding does. The result must be 1, so a name that no
// component answers to fails here. Being void, the function can use ASSERT_EQ.
void Send(Engine::GameObject& view, const char* message) {
    ASSERT_EQ(Engine::SendMessage(view, message, std::nullopt, Engine::Runtime::Current().GetLog()),
              1);
}

INSTANTIATE_TEST_SUITE_P(
    Wrappers, PopupWrapperTest,
    ::testing::Values(WrapperCase{"DialogKeepsItsAddressToItself",
                                  [](Engine::GameObject&) {
                                      OrbAds::NativeDialog dialog("Title", "Text");
                                      // Given before init(), yet the case expects neither an
                                      // attached address nor an opened one: this wrapper keeps it
                                      // to itself, while NativeRateUS below passes its address on.
                                      dialog.SetUrlString("https://example.com/never");
                                      dialog.init();
                                  },
                                  OverlayKind::Dialog,
                                  "Title",
                                  {"Yes", "No"},
                                  std::nullopt},
                      WrapperCase{"DialogWithItsOwnTexts",
                                  [](Engine::GameObject&) {
                                      // The wrapper is a temporary that is gone by the end of this
                                      // statement, so the popup has to outlive it.
                                      OrbAds::NativeDialog("Title", "Text", "Sure", "Nope").init();
                                  },
                                  OverlayKind::Dialog,
                                  "Title",
                                  {"Sure", "Nope"},
                                  std::nullopt},
                      WrapperCase{"RateUsOpensItsLink",
                                  [](Engine::GameObject&) {
                                      OrbAds::NativeRateUS rate("Title", "Text");
                                      // Set before init(), which shows the popup with the address
                                      // attached. Pressing "Rate" then opens it.
                                      rate.SetUrlString("https://example.com/rate");
                                      rate.init();
                                  },
                                  OverlayKind::Dialog,
                                  "Title",
                                  {"Rate", "Later"},
                                  "https://example.com/rate"},
                      WrapperCase{
                          "MessageTriesAgain",
                          [](Engine::GameObject&) { OrbAds::NativeMessage("Title", "Text"); },
                          OverlayKind::Message,
                          "Title",
                          {"Try Again"},
                          std::nullopt},
                      WrapperCase{"MessageWithItsOwnButton",
                                  [](Engine::GameObject& view) {
                                      // Called directly because Send passes no arguments. This
                                      // form takes its own texts and labels the button "Ok", while
                                      // the bound form without arguments uses fixed texts and "Try
                                      // Again".
                                      view.GetComponent<OrbAds::PopupView>()->OnMessagePopUp(
                                          "Title", "Text");
                                  },
                                  OverlayKind::Message,
                                  "Title",
                                  {"Ok"},
                                  std::nullopt},
                      WrapperCase{"BoundRatePopUp",
                                  [](Engine::GameObject& view) { Send(view, "OnRatePopUp"); },
                                  OverlayKind::Dialog,
                                  "Help Us Improve",
                                  {"Rate Now", "Later"},
                                  OwnStorePage},
                      WrapperCase{"BoundUpdatePopUp",
                                  [](Engine::GameObject& view) { Send(view, "OnUpdatePopUp"); },
                                  OverlayKind::Dialog,
                                  "New Update Available",
                                  {"Update Now", "Later"},
                                  std::nullopt},
                      WrapperCase{"BoundMessagePopUp",
                                  [](Engine::GameObject& view) { Send(view, "OnMessagePopUp"); },
                                  OverlayKind::Message,
                                  "Not Connected To The Internet!",
                                  {"Try Again"},
                                  std::nullopt}),
    [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
}  // namespace AdsTests
