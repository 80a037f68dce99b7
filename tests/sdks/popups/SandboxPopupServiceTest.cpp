/*
 * Plays popups from show to answer: a test shows one through the service, answers it at the
 * presenter as a user would, then steps the driver so that listeners hear the result. The service
 * is looked up from the runtime at each use, so the same helper works after a restart or a
 * replacement. A table covers how button indexes turn into states and which press opens an
 * address. The remaining tests cover attachment, trace records, listener removal and the tracking
 * decision, which is kept in a data file between runs.
 */
#include "sdks/popups/SandboxPopupService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/PlatformServices.h"
#include "sdks/Sdks.h"
#include "tests/engine/support/EngineFixture.h"

namespace AdsTests {
namespace {

using Engine::OverlayKind;
using Sdks::MessageState;
using Sdks::SandboxPopupService;
using Sdks::TrackingAuthorization;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SandboxPopupServiceTest : public EngineTests::EngineFixture {
protected:
    SandboxPopupService& Sandbox() {
        // Called for its effect: the first use attaches a service, so the lookup on the next line
        // has something to find. That lookup needs the attached service to be the sandbox one.
        Sdks::Popups(Runtime());
        return *Sdks::AttachedAs<SandboxPopupService, Sdks::PopupService>(Runtime());
    }
    const std::vector<std::string>& Opened() {
        // A cast to a reference throws std::bad_cast if the runtime has another kind of opener, so
        // the test fails there instead of reading the wrong object.
        return dynamic_cast<Engine::RecordingUrlOpener&>(Runtime().Services().Opener()).Opened();
    }
    // Presses a button of the popup on top, as the user would.
    void Press(int answer) {
        const auto* top = Driver().Presenter().TopOpen();
        // A failed ASSERT returns only from this helper; the calling test carries on with the
        // failure recorded.
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(Driver().Presenter().Answer(top->Id, answer));
    }
};

TEST_F(SandboxPopupServiceTest, AttachesOnFirstUseAndKeepsTheSameService) {
    Sdks::PopupService& first = Sdks::Popups(Runtime());
    EXPECT_EQ(&first, &Sdks::Popups(Runtime()));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's own arguments.
    EXPECT_NE((Sdks::AttachedAs<SandboxPopupService, Sdks::PopupService>(Runtime())), nullptr);
}

struct OutcomeCase {
    const char* Name;
    const char* Popup;  // "dialog", "dialog with address", "message" or "rate"
    // Zero-based index of the button in the order the popup lists them, or -1 when it is dismissed
    // without a button.
    int Answer;
    std::vector<std::string> Heard;  // "rate:", "dialog:" or "message:" and the state
    bool OpensAddress;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.Name;
}

class SandboxPopupOutcomeTest : public SandboxPopupServiceTest,
                                public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(SandboxPopupOutcomeTest, ReportsThePressedButtonToTheMatchingEventOnTheNextFrame) {
    const OutcomeCase& c = GetParam();
    std::vector<std::string> heard;
    std::vector<std::thread::id> threads;
    auto listen = [&](const char* event) {
        // The event name is copied because the parameter is gone by the time the returned lambda
        // runs. The two vectors are held by reference and outlast the frame that delivers the
        // answer.
        return [&, event](MessageState state) {
            heard.push_back(std::string(event) + ":" + Sdks::MessageStateName(state));
            threads.push_back(std::this_thread::get_id());
        };
    };
    // All three events are listened to in every row, so an answer sent to the wrong one shows up
    // as a wrong entry in heard.
    Sandbox().OnRateComplete(listen("rate"));
    Sandbox().OnDialogComplete(listen("dialog"));
    Sandbox().OnMessageComplete(listen("message"));

    const std::string popup = c.Popup;
    if (popup == "dialog") {
        Sandbox().ShowDialog("Title", "Text", "Go", "Stay");
    } else if (popup == "dialog with address") {
        Sandbox().ShowDialog("Title", "Text", "Go", "Stay", "https://example.com/page");
    } else if (popup == "message") {
        Sandbox().ShowMessage("Title", "Text", "Fine");
    } else {
        Sandbox().ShowRatePopup("Title", "Text", "Rate", "Remind", "Decline");
    }
    Press(c.Answer);
    EXPECT_THAT(heard, IsEmpty()) << "the answer reaches the main thread at the next frame";
    Driver().Step();

    EXPECT_EQ(heard, c.Heard);
    // The loop cannot pass idly: every row expects one entry in heard, and threads grows along
    // with it.
    for (std::thread::id thread : threads) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    EXPECT_EQ(Opened(), c.OpensAddress ? std::vector<std::string>{"https://example.com/page"}
                                       : std::vector<std::string>{});
    EXPECT_EQ(Driver().Presenter().TopOpen(), nullptr);
}

// In the first row, button 0 of the dialog with an address gives "dialog:YES" and opens the
// address; button 1 gives NO and -1 gives CLOSED, and neither opens it. The row names become part
// of the test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SandboxPopupOutcomeTest,
    ::testing::Values(
        OutcomeCase{"PositiveOpensTheAddress", "dialog with address", 0, {"dialog:YES"}, true},
        OutcomeCase{"NegativeOpensNothing", "dialog with address", 1, {"dialog:NO"}, false},
        OutcomeCase{"PositiveWithoutAddress", "dialog", 0, {"dialog:YES"}, false},
        OutcomeCase{"DismissedDialog", "dialog with address", -1, {"dialog:CLOSED"}, false},
        OutcomeCase{"MessageButton", "message", 0, {"message:OK"}, false},
        OutcomeCase{"DismissedMessage", "message", -1, {"message:CLOSED"}, false},
        OutcomeCase{"Rated", "rate", 0, {"rate:RATED"}, false},
        OutcomeCase{"Remind", "rate", 1, {"rate:REMIND"}, false},
        OutcomeCase{"Declined", "rate", 2, {"rate:DECLINED"}, false}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(SandboxPopupServiceTest, ShowsThroughThePresenterAndTracesShowAndAnswer) {
    Sandbox().ShowDialog("Update", "New things", "Update Now", "Later", "https://example.com");
    Sandbox().ShowMessage("Offline", "Connect", "Try Again");

    const auto& history = Driver().Presenter().History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].Content.Kind, OverlayKind::Dialog);
    EXPECT_EQ(history[0].Content.Title, "Update");
    EXPECT_EQ(history[0].Content.Text, "New things");
    EXPECT_THAT(history[0].Content.Buttons, ElementsAre("Update Now", "Later"));
    EXPECT_EQ(history[0].Content.Details.value("url", ""), "https://example.com");
    EXPECT_EQ(history[1].Content.Kind, OverlayKind::Message);
    EXPECT_THAT(history[1].Content.Buttons, ElementsAre("Try Again"));
    // Without an address the key is left out altogether, not set to an empty string.
    EXPECT_FALSE(history[1].Content.Details.contains("url"));

    // Answered by id, since the message shown later is still open too. Index 1 is "Later".
    Driver().Presenter().Answer(history[0].Id, 1);
    auto records = Driver().TraceRecords().OfKind("dialog");
    // Two shows and one answer make three records. Messages are traced under the kind "dialog" as
    // well, and the style field tells them apart.
    ASSERT_EQ(records.size(), 3u);
    // The dumped text is compared, so the order of the fields counts as well as their values.
    EXPECT_EQ(records[0].Fields.dump(),
              R"({"style":"dialog","title":"Update","buttons":["Update Now","Later"],)"
              R"("url":"https://example.com"})");
    EXPECT_EQ(records[1].Fields.dump(),
              R"({"style":"message","title":"Offline","buttons":["Try Again"]})");
    // The answer is traced by the button's label, not its index, and without the address.
    EXPECT_EQ(records[2].Fields.dump(),
              R"({"style":"dialog","title":"Update","buttons":["Update Now","Later"],)"
              R"("answer":"Later"})");
}

TEST_F(SandboxPopupServiceTest, RemovedListenersAndAReplacedServiceHearNothing) {
    std::vector<std::string> heard;
    auto removed = Sandbox().OnMessageComplete([&](MessageState) { heard.push_back("removed"); });
    Sandbox().OnMessageComplete([&](MessageState) {
        heard.push_back("kept");
        // Runs while the event is being delivered, and for a listener already removed before the
        // press, so both a removal from inside a callback and a repeated removal must do no harm.
        Sandbox().RemoveListener(removed);
    });
    Sandbox().ShowMessage("A", "B", "C");
    Sandbox().RemoveListener(removed);
    Press(0);
    Driver().Step();
    EXPECT_THAT(heard, ElementsAre("kept"));

    // A service that is replaced takes its popups away, and answers already given go nowhere.
    Sandbox().ShowMessage("Answered", "B", "C");
    // No frame is stepped after this press, so the answer is still waiting to be delivered when
    // its service is replaced.
    Press(0);
    Sandbox().ShowMessage("Unanswered", "B", "C");
    // The open popup must be gone as soon as this returns, before any frame runs.
    Sdks::Attach<Sdks::PopupService>(Runtime(), std::make_shared<SandboxPopupService>(Runtime()));
    EXPECT_EQ(Driver().Presenter().TopOpen(), nullptr);
    Driver().Step();
    EXPECT_THAT(heard, ElementsAre("kept"));
}

TEST_F(SandboxPopupServiceTest, TrackingPromptAsksOnceAndItsDecisionOutlivesTheRun) {
    std::vector<TrackingAuthorization> answers;
    auto keep = [&](TrackingAuthorization answer) { answers.push_back(answer); };
    // Both callbacks are kept while the single prompt is open, and the one press below answers the
    // two of them.
    Sandbox().RequestTrackingAuthorization(keep);
    Sandbox().RequestTrackingAuthorization(keep);
    ASSERT_EQ(Driver().Presenter().OpenOverlays().size(), 1u) << "one prompt for both requests";
    EXPECT_THAT(Driver().Presenter().TopOpen()->Content.Buttons,
                ElementsAre("Ask App Not to Track", "Allow"));

    Press(-1);  // dismissed: nothing decided, the next request asks again
    Driver().Step();
    EXPECT_THAT(answers, ElementsAre(TrackingAuthorization::NotDetermined,
                                     TrackingAuthorization::NotDetermined));
    Sandbox().RequestTrackingAuthorization(keep);
    // Index 1 is "Allow", the second of the buttons checked above.
    Press(1);
    Driver().Step();
    EXPECT_EQ(answers.back(), TrackingAuthorization::Authorized);

    // After the restart the answer can no longer come from the old service's memory, so it has to
    // come from what was saved.
    Restart();
    answers.clear();
    Sandbox().RequestTrackingAuthorization(keep);
    EXPECT_EQ(Driver().Presenter().TopOpen(), nullptr) << "a decided user is not asked again";
    Driver().Step();
    EXPECT_THAT(answers, ElementsAre(TrackingAuthorization::Authorized));
}

TEST_F(SandboxPopupServiceTest, AnUnreadableTrackingDecisionIsLoggedAndAskedAgain) {
    // The closing brace is missing, so the file fails to parse as a whole. The restart comes after
    // the write so that the new run finds the file in place.
    Data.Write("tracking.json", "{\"authorization\": 7");
    Restart();
    // No callback is given; the prompt must open all the same.
    Sandbox().RequestTrackingAuthorization();
    EXPECT_NE(Driver().Presenter().TopOpen(), nullptr);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Warning, "tracking.json"));
}

}  // namespace
}  // namespace AdsTests
