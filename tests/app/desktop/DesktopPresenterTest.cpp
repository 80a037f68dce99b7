/*
 * Drives a DesktopPresenter with pointers, the back action and a hand-set clock, and checks who
 * gets each pointer, which answers arrive and what is painted. A test shows overlays, paints,
 * works out button positions by painting an equal overlay with OverlayPainter, and taps there.
 * Handlers installed by the fixture's Show record pairs of overlay id and answer in Answers. Both
 * paintings must use the same screen size and dpi, or the taps would miss.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/desktop/DesktopPresenter.h"

namespace AppTests {
namespace {

using Engine::DrawList;
using Engine::DrawRect;
using Engine::Overlay;
using Engine::OverlayId;
using Engine::OverlayKind;
using Engine::PointerPhase;
using GlimmoApp::DesktopPresenter;
using GlimmoApp::OverlayPainter;

constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr float Dpi = 160;

Overlay Dialog(std::vector<std::string> buttons = {"Yes", "No"}) {
    return {OverlayKind::Dialog, "Rate us", "Do you like the game?", std::move(buttons), {}};
}

// The duration of 5 drives the countdown text that the painting test reads.
Overlay Ad() {
    Overlay ad{OverlayKind::FullScreenAd, "admob test ad", "", {"Close"}, {}};
    ad.Details["network"] = "admob";
    ad.Details["format"] = "interstitial";
    ad.Details["duration"] = 5;
    return ad;
}

Overlay Banner(const std::string& position) {
    Overlay banner{OverlayKind::Banner, "admob test banner", "", {}, {}};
    banner.Details["width"] = 320;
    banner.Details["height"] = 50;
    banner.Details["position"] = position;
    banner.Details["onScreen"] = true;
    return banner;
}

Overlay Toast() {
    return {OverlayKind::Notification, "The stage misses you", "Come back!", {}, {}};
}

// Where the painter puts an overlay on this screen: it keeps nothing, so this is what the
// presenter painted.
GlimmoApp::PaintedOverlay Painted(const Overlay& overlay) {
    DrawList scratch;
    scratch.Width = Width;
    scratch.Height = Height;
    return OverlayPainter::Paint(overlay, 0, Dpi, scratch);
}

struct Centre {
    float X, Y;
};
Centre CentreOf(const DrawRect& rect) {
    return {rect.X + rect.Width / 2, rect.Y + rect.Height / 2};
}

class DesktopPresenterTest : public testing::Test {
protected:
    // The clock reads Now on each call, so a test moves time on by assigning to it.
    DesktopPresenter Presenter{[this] { return Now; }, Dpi};
    double Now = 0;
    std::vector<std::pair<OverlayId, int>> Answers;

    OverlayId Show(Overlay overlay) {
        // The handler must exist before Show returns the id it is to record. The id therefore
        // lives in a shared object that is filled in afterwards; a reference to a local would
        // dangle once this method returns.
        auto id = std::make_shared<OverlayId>(0);
        *id = Presenter.Show(std::move(overlay),
                             [this, id](int answer) { Answers.emplace_back(*id, answer); });
        return *id;
    }

    // Call this after showing an overlay and before tapping its buttons, as the tests below do.
    DrawList Paint() {
        DrawList list;
        list.Width = Width;
        list.Height = Height;
        Presenter.Paint(list);
        return list;
    }

    // A pointer at a point of the list (y down), sent as the engine's screen points (y up).
    bool Pointer(PointerPhase phase, Centre at, int pointerId = 0) {
        // Flips y: a point 100 below the top of the 1080 high list is sent as 980. The result
        // tells whether the presenter kept the pointer from the game.
        return Presenter.HandlePointer({phase, pointerId, {at.X, Height - at.Y}}, Height);
    }
    bool Tap(Centre at) {
        const bool down = Pointer(PointerPhase::Down, at);
        const bool up = Pointer(PointerPhase::Up, at);
        // A pointer is taken for its whole press or not at all, so both phases must agree even
        // when the release closes the overlay.
        EXPECT_EQ(down, up);
        return down && up;
    }
};

TEST_F(DesktopPresenterTest, PressAndReleaseOnAButtonAnswersItOnce) {
    const OverlayId first = Show(Dialog());
    const OverlayId second = Show(Dialog({"A", "B", "C"}));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    Paint();
    // The button comes from the second dialog, which lies on top.
    const Centre b = CentreOf(Painted(Dialog({"A", "B", "C"})).Buttons[1]);

    EXPECT_TRUE(Tap(b));
    EXPECT_EQ(Answers, (std::vector<std::pair<OverlayId, int>>{{second, 1}}));
    // Gone: the same place now lands on the dialog under it, whose button is elsewhere.
    EXPECT_TRUE(Tap(b));
    EXPECT_EQ(Answers.size(), 1u);
    ASSERT_TRUE(Presenter.TopAnswerable());
    EXPECT_EQ(Presenter.TopAnswerable()->Id, first);
}

TEST_F(DesktopPresenterTest, ReleaseAwayFromThePressedButtonAnswersNothing) {
    const OverlayId id = Show(Dialog());
    Paint();
    const auto buttons = Painted(Dialog()).Buttons;
    // Pressed on the first button, dragged to the second: the release must hit the button that was
    // pressed. The dialog still takes all three events.
    EXPECT_TRUE(Pointer(PointerPhase::Down, CentreOf(buttons[0])));
    EXPECT_TRUE(Pointer(PointerPhase::Move, CentreOf(buttons[1])));
    EXPECT_TRUE(Pointer(PointerPhase::Up, CentreOf(buttons[1])));
    // Pressed off any button and released on one: no answer either.
    EXPECT_TRUE(Pointer(PointerPhase::Down, {5, 5}));
    EXPECT_TRUE(Pointer(PointerPhase::Up, CentreOf(buttons[1])));
    EXPECT_TRUE(Answers.empty());

    EXPECT_TRUE(Tap(CentreOf(buttons[0])));
    EXPECT_EQ(Answers, (std::vector<std::pair<OverlayId, int>>{{id, 0}}));
    EXPECT_FALSE(Presenter.HasModal());
}

TEST_F(DesktopPresenterTest, WhatTakesAPointer) {
    const Centre middle{Width / 2.0f, Height / 2.0f};
    // With no overlay open the whole press belongs to the game.
    EXPECT_FALSE(Tap(middle)) << "nothing open";

    Show(Banner("bottom"));
    Paint();
    const Centre onBanner = CentreOf(Painted(Banner("bottom")).Area);
    EXPECT_TRUE(Tap(onBanner));
    EXPECT_FALSE(Tap(middle));
    EXPECT_FALSE(Presenter.HasModal());

    // A drag the game started keeps going to the game over the banner, and ends there.
    EXPECT_FALSE(Pointer(PointerPhase::Down, middle, 1));
    EXPECT_FALSE(Pointer(PointerPhase::Move, onBanner, 1));
    EXPECT_FALSE(Pointer(PointerPhase::Up, onBanner, 1));

    // A press on the banner holds the pointer: its moves stay away from the game.
    EXPECT_TRUE(Pointer(PointerPhase::Down, onBanner));
    EXPECT_TRUE(Pointer(PointerPhase::Move, middle));
    EXPECT_TRUE(Pointer(PointerPhase::Up, middle));

    // A drag of the game under an ad that comes up: the ad takes the rest of it.
    EXPECT_FALSE(Pointer(PointerPhase::Down, middle, 2));
    // Pointer 2 went down before the ad existed, yet its next move is already the ad's, even
    // without a repaint.
    const OverlayId ad = Show(Ad());
    EXPECT_TRUE(Presenter.HasModal());
    EXPECT_TRUE(Pointer(PointerPhase::Move, {10, 10}, 2));
    EXPECT_TRUE(Pointer(PointerPhase::Up, {10, 10}, 2));
    Paint();
    EXPECT_TRUE(Tap(middle));
    // The ad covers the banner's place too, and a tap there answers nothing.
    EXPECT_TRUE(Tap(onBanner));
    EXPECT_TRUE(Answers.empty());

    // Now is still 0, so the close button answers although the full 5 seconds of the countdown
    // remain.
    EXPECT_TRUE(Tap(CentreOf(Painted(Ad()).Buttons[0])));
    EXPECT_EQ(Answers, (std::vector<std::pair<OverlayId, int>>{{ad, 0}}));
    // The banner is still open, but it takes pointers only on its own area.
    EXPECT_FALSE(Tap(middle));
}

TEST_F(DesktopPresenterTest, BackDismissesTheTopDialogButNotAnAdOrForm) {
    EXPECT_FALSE(Presenter.Back());

    const OverlayId dialog = Show(Dialog());
    const OverlayId ad = Show(Ad());
    // Back looks at the top modal alone; it does not reach past the ad to the dialog below.
    EXPECT_FALSE(Presenter.Back()) << "the ad is on top";
    Presenter.Close(ad);
    EXPECT_TRUE(Presenter.Back());
    // A dismissal is reported as -1, which no button index can be.
    EXPECT_EQ(Answers, (std::vector<std::pair<OverlayId, int>>{{dialog, -1}}));

    Show({OverlayKind::ConsentForm, "Your privacy", "", {"Consent", "Do not consent"}, {}});
    EXPECT_FALSE(Presenter.Back());
    EXPECT_TRUE(Presenter.HasModal());
    EXPECT_EQ(Answers.size(), 1u);
}

TEST_F(DesktopPresenterTest, AToastLeavesTheScreenAfterItsTimeButStaysOpen) {
    const OverlayId early = Show(Toast());
    Paint();
    const Centre onToast = CentreOf(Painted(Toast()).Area);
    // A toast has no buttons; a tap on its area answers 0 and closes it.
    EXPECT_TRUE(Tap(onToast));
    EXPECT_EQ(Answers, (std::vector<std::pair<OverlayId, int>>{{early, 0}}));

    const OverlayId late = Show(Toast());
    // The literal 3.9 pins the toast time from below: shortening ToastSeconds to less than this
    // breaks the test.
    Now = 3.9;
    EXPECT_FALSE(Paint().Commands.empty());
    Now = DesktopPresenter::ToastSeconds + 0.1;
    EXPECT_TRUE(Paint().Commands.empty());
    EXPECT_FALSE(Tap(onToast));
    EXPECT_EQ(Answers.size(), 1u);
    // Hiding the toast did not drop its handler, so a late answer by id still gets through.
    EXPECT_TRUE(Presenter.Answer(late, 0)) << "still delivered";
}

TEST_F(DesktopPresenterTest, PaintsBannersUnderAndToastsOverAndChangeKeepsTheClock) {
    // Opened in the reverse of the expected painting order, so the order has to come from the kind
    // of overlay.
    Show(Toast());
    const OverlayId ad = Show(Ad());
    Show(Banner("top"));
    Now = 2;
    // Changed 2 seconds in, the ad must read "Closes in 3 s", from 5 - 2. A clock restarted by
    // Change would give 5.
    Presenter.Change(ad, Ad());
    const DrawList list = Paint();
    std::vector<std::string> texts;
    for (const auto& command : list.Commands) {
        if (command.Kind == Engine::DrawKind::Text) {
            texts.push_back(command.Text);
        }
    }
    auto at = [&](const std::string& text) {
        // A text that was not painted yields texts.size(), which would pass as coming last; the
        // final check rules that out for the toast.
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    EXPECT_LT(at("admob test banner"), at("admob test ad"));
    EXPECT_LT(at("Closes in 3 s"), at("The stage misses you"));
    EXPECT_LT(at("The stage misses you"), static_cast<long>(texts.size()));
}

TEST_F(DesktopPresenterTest, HandlersMayShowAndCloseOverlaysFromTheirAnswer) {
    const OverlayId banner = Show(Banner("top"));
    std::optional<OverlayId> next;
    // The handler refers to first, which is safe to read because it runs only after Show has
    // returned and first is set.
    const OverlayId first = Presenter.Show(Dialog(), [&](int answer) {
        EXPECT_EQ(answer, 1);
        Presenter.Close(banner);
        Presenter.Close(999);
        next = Presenter.Show(Dialog({"Only"}), [&](int again) { Answers.emplace_back(0, again); });
        // Answering itself again is refused: it is gone already.
        EXPECT_FALSE(Presenter.Answer(first, 0));
    });
    Paint();
    EXPECT_TRUE(Tap(CentreOf(Painted(Dialog()).Buttons[1])));
    ASSERT_TRUE(next);
    ASSERT_TRUE(Presenter.TopAnswerable());
    // The dialog opened from inside the handler must survive the removal of the one being
    // answered.
    EXPECT_EQ(Presenter.TopAnswerable()->Id, *next);

    Paint();
    EXPECT_TRUE(Tap(CentreOf(Painted(Dialog({"Only"})).Buttons[0])));
    // The 0 in front is written by the inner handler; ids from Show start at 1.
    EXPECT_EQ(Answers, (std::vector<std::pair<OverlayId, int>>{{0, 0}}));
    EXPECT_FALSE(Presenter.HasModal());
    EXPECT_TRUE(Paint().Commands.empty()) << "the banner went with the first answer";
}

TEST_F(DesktopPresenterTest, UnknownIdsAreHarmless) {
    const OverlayId id = Show(Dialog());
    Presenter.Close(42);
    Presenter.Change(42, Ad());
    EXPECT_FALSE(Presenter.Answer(42, 0));
    ASSERT_TRUE(Presenter.TopAnswerable());
    EXPECT_EQ(Presenter.TopAnswerable()->Id, id);
    // Closed without an answer, and a second close is nothing.
    Presenter.Close(id);
    Presenter.Close(id);
    EXPECT_FALSE(Presenter.TopAnswerable());
    // Closing differs from dismissing with Back: the handler is not called at all, not even with
    // -1.
    EXPECT_TRUE(Answers.empty());
}

}  // namespace
}  // namespace AppTests
