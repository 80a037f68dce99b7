/*
 * Paints overlays (full-screen ads, banners, cards, toasts) into draw lists and checks the
 * recorded commands, so most tests need no window; the last one renders real text offscreen to
 * hold the width estimate against it. The builders at the top make an overlay and a sized list,
 * OverlayPainter::Paint fills the list and returns the overlay's area, buttons and modality, and
 * the query helpers then search the commands in draw order. Colours identify the shapes, so the
 * helpers depend on the card's tint being its own. Where banners and cards meet, one OverlayFrame
 * is passed through every Paint call and banners must be painted first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/present/AdLook.h"
#include "app/present/OverlayLook.h"
#include "app/present/OverlayPainter.h"
#include "app/present/TextEstimate.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/content/Resources.h"
#include "engine/core/ColorContrast.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/engine/support/TempFolder.h"

namespace AppTests {
namespace {

using Engine::DrawCommand;
using Engine::DrawKind;
using Engine::DrawList;
using Engine::DrawRect;
using Engine::Overlay;
using Engine::OverlayKind;
using GlimmoApp::OverlayFrame;
using GlimmoApp::OverlayPainter;
using GlimmoApp::PaintedOverlay;
namespace Look = GlimmoApp::OverlayLook;

// Sizes given in points scale by dpi / 160, so at this density a 320 point banner is 320 * 420 /
// 160 = 840 pixels wide.
constexpr float PhoneDpi = 420;

// The painter is given no separate screen size: it takes it from the list, so Width and Height
// must be set before Paint.
DrawList Screen(int width, int height) {
    DrawList list;
    list.Width = width;
    list.Height = height;
    return list;
}

// With no reward the "reward" key is left out altogether instead of being stored as empty text,
// which is how an ad without a reward looks to the painter. The title follows the pattern "admob
// test ad", which the tests search for.
Overlay FullScreenAd(const std::string& network, const std::string& format, double duration,
                     const std::string& reward = "") {
    Overlay ad;
    ad.Kind = OverlayKind::FullScreenAd;
    ad.Title = network + " test ad";
    ad.Buttons = {"Close"};
    ad.Details["network"] = network;
    ad.Details["format"] = format;
    ad.Details["unit"] = "ca-app-pub-3940256099942544/5224354917";
    ad.Details["duration"] = duration;
    if (!reward.empty()) {
        ad.Details["reward"] = reward;
    }
    return ad;
}

// The size is in points, not pixels. The network is fixed to "max", so a test that wants another
// network's colours overwrites Details["network"] afterwards.
Overlay Banner(const std::string& format, int width, int height, const std::string& position,
               bool onScreen = true) {
    Overlay banner;
    banner.Kind = OverlayKind::Banner;
    banner.Title = "max test " + format;
    banner.Details["network"] = "max";
    banner.Details["format"] = format;
    banner.Details["width"] = width;
    banner.Details["height"] = height;
    banner.Details["position"] = position;
    banner.Details["onScreen"] = onScreen;
    return banner;
}

// The braces fill Overlay's fields by position (kind, title, text, buttons, details), so a change
// in the order of those fields has to be followed here.
Overlay Card(OverlayKind kind, std::string title, std::string text,
             std::vector<std::string> buttons) {
    return {kind, std::move(title), std::move(text), std::move(buttons), {}};
}

std::vector<std::string> Texts(const DrawList& list) {
    std::vector<std::string> texts;
    for (const DrawCommand& command : list.Commands) {
        if (command.Kind == DrawKind::Text) {
            texts.push_back(command.Text);
        }
    }
    return texts;
}

// Compares whole strings: a text that merely contains the wanted words does not count.
bool HasText(const DrawList& list, const std::string& text) {
    const std::vector<std::string> texts = Texts(list);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Slack widens the outer rectangle by that many pixels on each side, half a pixel by default to
// absorb rounding. With a slack of 0 shared edges still count as inside, so Inside(a, b, 0)
// together with Inside(b, a, 0) means the two are equal.
bool Inside(const DrawRect& inner, const DrawRect& outer, float slack = 0.5f) {
    return inner.X >= outer.X - slack && inner.Y >= outer.Y - slack &&
           inner.X + inner.Width <= outer.X + outer.Width + slack &&
           inner.Y + inner.Height <= outer.Y + outer.Height + slack;
}

// The comparisons are strict, so rectangles that only touch do not overlap: spans 0 to 10 and 10
// to 20 fail on 10 < 10.
bool Overlap(const DrawRect& a, const DrawRect& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height &&
           b.Y < a.Y + a.Height;
}

// What covers a point last among the shapes drawn before command `before`: the colour a text
// there is read against. Shapes are the fills (not outlines) and pictures.
const DrawCommand* ShapeUnder(const DrawList& list, float x, float y, size_t before) {
    const DrawCommand* under = nullptr;
    // `before` may exceed the number of commands; the second condition stops at the end of the
    // list.
    for (size_t i = 0; i < before && i < list.Commands.size(); ++i) {
        const DrawCommand& command = list.Commands[i];
        const bool shape = command.Kind == DrawKind::Image ||
                           (command.Kind == DrawKind::Fill && command.Border == 0);
        // There is no early exit: a later shape replaces an earlier one, since what is drawn later
        // lies on top. Null is left when nothing covers the point.
        if (shape && command.Target.Contains(x, y)) {
            under = &command;
        }
    }
    return under;
}

// Text is passed over, so the point may lie under a label. With no shape there the result is fully
// transparent, which makes a comparison with an opaque colour fail without dereferencing null. For
// a picture this is the tint it is drawn with, not a pixel of it.
Engine::Color TintAt(const DrawList& list, float x, float y) {
    const DrawCommand* under = ShapeUnder(list, x, y, list.Commands.size());
    return under ? under->Tint : Engine::Color{0, 0, 0, 0};
}

// The rectangle all the shapes of one colour cover together: a card drawn in slices or rows.
DrawRect BoundsOf(const DrawList& list, Engine::Color tint) {
    // The bounds start inside out, so the first match sets all four sides. If nothing matches,
    // right stays below left and the empty rectangle is returned.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const DrawCommand& command : list.Commands) {
        // Texts are left out because one written in the same colour would stretch the bounds, and
        // outlines because they do not cover their middle.
        if (command.Kind != DrawKind::Text && command.Border == 0 && command.Tint == tint) {
            left = std::min(left, command.Target.X);
            top = std::min(top, command.Target.Y);
            right = std::max(right, command.Target.X + command.Target.Width);
            bottom = std::max(bottom, command.Target.Y + command.Target.Height);
        }
    }
    return right < left ? DrawRect{} : DrawRect{left, top, right - left, bottom - top};
}

// The card of a form, dialog or message.
DrawRect CardOf(const DrawList& list) {
    const DrawRect card = BoundsOf(list, Look::Card());
    // An expectation cannot stop the calling test, so a missing card is reported here and the
    // caller goes on with an empty rectangle.
    EXPECT_GT(card.Width, 0) << "no card drawn";
    return card;
}

TEST(OverlayPainterTest, FullScreenRewardedAdCardCountdownRewardAndClose) {
    const Overlay ad = FullScreenAd("admob", "rewarded", 5, "Reward: 10 coins");
    DrawList list = Screen(1920, 1080);
    // After 0.2 of 5 seconds 4.8 remain, and the countdown rounds up, hence "Closes in 5 s" below.
    const PaintedOverlay painted = OverlayPainter::Paint(ad, 0.2, PhoneDpi, list);

    ASSERT_FALSE(list.Commands.empty());
    const DrawCommand& background = list.Commands.front();
    EXPECT_EQ(background.Kind, DrawKind::Fill);
    // The screen is the inner rectangle here: the background has to cover all of it but may reach
    // beyond.
    EXPECT_TRUE(Inside({0, 0, 1920, 1080}, background.Target, 0));
    EXPECT_EQ(background.Tint, Look::Night());
    // The network's card over it, its corners rounded off.
    EXPECT_EQ(TintAt(list, 960, 540), GlimmoApp::AdLook::Rgb(0x1a73e8));
    const DrawRect card = BoundsOf(list, GlimmoApp::AdLook::Rgb(0x1a73e8));
    // One pixel in from the corner of the card's bounds the background still shows, which a square
    // corner would hide.
    EXPECT_EQ(TintAt(list, card.X + 1, card.Y + 1), Look::Night());

    // The reward already begins with "Reward: " and must appear once as it is, without a second
    // prefix.
    for (const char* text : {"admob test ad", "rewarded", "Closes in 5 s", "Reward: 10 coins"}) {
        EXPECT_TRUE(HasText(list, text)) << text;
    }
    EXPECT_TRUE(painted.Modal);
    ASSERT_EQ(painted.Buttons.size(), 1u);
    // The rectangle is the top right quarter of the 1920x1080 screen.
    EXPECT_TRUE(Inside(painted.Buttons[0], {960, 0, 960, 540}, 0));
    // Looking for the label by position as well as by text ties it to the button's rectangle;
    // HasText alone would accept it anywhere.
    const bool labelled = std::any_of(list.Commands.begin(), list.Commands.end(), [&](auto& c) {
        return c.Kind == DrawKind::Text && c.Text == "Close" &&
               Inside(c.Target, painted.Buttons[0]);
    });
    EXPECT_TRUE(labelled);
    const DrawRect& close = painted.Buttons[0];
    EXPECT_EQ(TintAt(list, close.X + close.Width / 2, close.Y + close.Height / 2), Look::Ink());
    EXPECT_TRUE(Inside(close, card));
}

TEST(OverlayPainterTest, CountdownFormatsRewardLinesAndColours) {
    struct Case {
        Overlay Ad;
        double ShownFor;
        std::vector<std::string> Texts;
        uint32_t Colour;
    };
    // The remaining time is rounded up and stops at zero: 5 - 4.5 = 0.5 gives 1, 5 - 9 = -4 gives
    // 0, and 3.2 - 0.1 = 3.1 gives 4. A bare reward such as "1 gem" gains the "Reward: " prefix,
    // and camel-case formats are split into lower-case words. The last network is none of the
    // three known to the other cases and has a colour of its own.
    const std::vector<Case> cases = {
        {FullScreenAd("admob", "rewarded", 5, "Reward: 10 coins"),
         4.5,
         {"Closes in 1 s"},
         0x1a73e8},
        {FullScreenAd("admob", "interstitial", 5), 9, {"Closes in 0 s", "interstitial"}, 0x1a73e8},
        {FullScreenAd("levelplay", "rewardedInterstitial", 15, "1 gem"),
         0,
         {"Closes in 15 s", "rewarded interstitial", "Reward: 1 gem"},
         0x7b3fe4},
        {FullScreenAd("max", "appOpen", 3.2), 0.1, {"Closes in 4 s", "app open"}, 0x0fa3a3},
        {FullScreenAd("othernet", "interstitial", 2), 0, {"othernet test ad"}, 0x5f6368},
    };
    for (const Case& each : cases) {
        DrawList list = Screen(1920, 1080);
        OverlayPainter::Paint(each.Ad, each.ShownFor, PhoneDpi, list);
        for (const std::string& text : each.Texts) {
            EXPECT_TRUE(HasText(list, text)) << each.Ad.Title << ": " << text;
        }
        // The middle of the screen lies on the network's card, and texts do not count, so this
        // reads the card's colour.
        EXPECT_EQ(TintAt(list, 960, 540), GlimmoApp::AdLook::Rgb(each.Colour)) << each.Ad.Title;
    }
    // Not rewarded: no reward line at all.
    DrawList list = Screen(1920, 1080);
    OverlayPainter::Paint(FullScreenAd("admob", "interstitial", 5), 0, PhoneDpi, list);
    for (const std::string& text : Texts(list)) {
        // The search is case-sensitive, so it looks for the capitalised prefix and would not trip
        // over a format such as "rewarded".
        EXPECT_EQ(text.find("Reward"), std::string::npos) << text;
    }
}

TEST(OverlayPainterTest, BannersSitAtTheirPositionAtTheScreensDensity) {
    struct Case {
        std::string Format;
        std::string Position;
        // Where the view's left and top edges go: 0 at the start, 0.5 centred, 1 at the end.
        float AcrossX, AcrossY;
    };
    // The last position is not a known name and lands where "top" does, centred along the top
    // edge.
    const std::vector<Case> cases = {
        {"banner", "top", 0.5f, 0},      {"banner", "bottom", 0.5f, 1},
        {"banner", "topLeft", 0, 0},     {"banner", "topRight", 1, 0},
        {"mrec", "bottomLeft", 0, 1},    {"mrec", "bottomRight", 1, 1},
        {"mrec", "center", 0.5f, 0.5f},  {"mrec", "centerLeft", 0, 0.5f},
        {"banner", "sideways", 0.5f, 0},
    };
    for (const Case& each : cases) {
        const bool mrec = each.Format == "mrec";
        DrawList list = Screen(1920, 1080);
        const PaintedOverlay painted = OverlayPainter::Paint(
            Banner(each.Format, mrec ? 300 : 320, mrec ? 250 : 50, each.Position), 0, PhoneDpi,
            list);
        SCOPED_TRACE(each.Format + " " + each.Position);
        const DrawRect area = painted.Area;
        // 420 dpi: 2.625 pixels a point.
        EXPECT_NEAR(area.Width, mrec ? 787.5f : 840, 1);
        EXPECT_NEAR(area.Height, mrec ? 656.25f : 131.25f, 1);
        // The factor is applied to the free space, not to the screen. A centred banner starts at
        // 0.5 * (1920 - 840) = 540, and a bottom right mrec at 1920 - 787.5 = 1132.5 across and
        // 1080 - 656.25 = 423.75 down.
        EXPECT_NEAR(area.X, each.AcrossX * (1920 - area.Width), 0.5f);
        EXPECT_NEAR(area.Y, each.AcrossY * (1080 - area.Height), 0.5f);
        EXPECT_FALSE(painted.Modal);
        EXPECT_TRUE(painted.Buttons.empty());
        ASSERT_FALSE(list.Commands.empty());
        // The first command already stays within the view: unlike the modal overlays, a banner
        // puts nothing behind itself over the rest of the screen.
        EXPECT_TRUE(Inside(list.Commands.front().Target, area, 0));
        EXPECT_EQ(list.Commands.front().Tint, GlimmoApp::AdLook::Rgb(0x0fa3a3));
        EXPECT_TRUE(HasText(list, "max test " + each.Format));
    }

    DrawList wide = Screen(1920, 1080);
    // 2000 points would be 5250 pixels at this density, so the width is cut to the screen's 1920.
    const PaintedOverlay capped =
        OverlayPainter::Paint(Banner("banner", 2000, 50, "bottom"), 0, PhoneDpi, wide);
    EXPECT_TRUE(Inside(capped.Area, {0, 0, 1920, 1080}, 0));
    EXPECT_EQ(capped.Area.Width, 1920);

    DrawList hidden = Screen(1920, 1080);
    const PaintedOverlay off =
        OverlayPainter::Paint(Banner("banner", 320, 50, "top", false), 0, PhoneDpi, hidden);
    EXPECT_TRUE(hidden.Commands.empty());
    // The product is zero as soon as either side is, so a hidden banner takes up no space.
    EXPECT_EQ(off.Area.Width * off.Area.Height, 0);
}

TEST(OverlayPainterTest, DialogButtonsLieInTheCardInOrderApart) {
    const std::vector<Overlay> dialogs = {
        Card(OverlayKind::Dialog, "Enjoying Glimmo Encore?", "Tell us what you think.",
             {"Rate", "Remind me later", "No thanks"}),
        Card(OverlayKind::ConsentForm, "Your privacy",
             "Glimmo Encore and its partners ask for your consent to use your data.",
             {"Consent", "Do not consent"}),
        Card(OverlayKind::Message, "No internet", "Connect to play.", {"OK"}),
    };
    for (const Overlay& dialog : dialogs) {
        // Naming std::pair for the first size fixes the element type, which lets the second one be
        // plain braces. The two sizes are a wide screen and a tall one, where buttons may be
        // arranged differently.
        for (auto [width, height] : {std::pair{1920, 1080}, {1080, 2400}}) {
            SCOPED_TRACE(dialog.Title + " at " + std::to_string(width) + "x" +
                         std::to_string(height));
            DrawList list = Screen(width, height);
            const PaintedOverlay painted = OverlayPainter::Paint(dialog, 0, PhoneDpi, list);
            EXPECT_TRUE(painted.Modal);
            // The dimming has to be the first command, or it would cover parts of the card drawn
            // before it.
            const DrawCommand& dim = list.Commands.front();
            EXPECT_TRUE(Inside({0, 0, float(width), float(height)}, dim.Target, 0));
            EXPECT_EQ(dim.Tint, Look::Dim());

            const DrawRect card = CardOf(list);
            // This must stop the test on a mismatch, because the loop uses the same index for the
            // painted rectangles and for the labels.
            ASSERT_EQ(painted.Buttons.size(), dialog.Buttons.size());
            for (size_t i = 0; i < painted.Buttons.size(); ++i) {
                const DrawRect& button = painted.Buttons[i];
                EXPECT_TRUE(Inside(button, card)) << i;
                EXPECT_TRUE(HasText(list, dialog.Buttons[i]));
                if (i > 0) {
                    const DrawRect& before = painted.Buttons[i - 1];
                    // Neighbouring buttons may touch but not share any area, so a tap inside one
                    // cannot also hit the next.
                    EXPECT_FALSE(Overlap(before, button)) << i;
                    // Left to right in a row, or top to bottom when stacked.
                    EXPECT_TRUE(before.X < button.X || before.Y < button.Y) << i;
                }
            }
            EXPECT_TRUE(HasText(list, dialog.Title));
            EXPECT_TRUE(HasText(list, dialog.Text));
        }
    }
}

TEST(OverlayPainterTest, ToastAtTheTopIsItsOwnButton) {
    const Overlay toast = Card(OverlayKind::Notification, "The stage misses you",
                               "Come back and finish your mix!", {});
    DrawList list = Screen(1920, 1080);
    // The toast is given no buttons, yet one rectangle comes back.
    const PaintedOverlay painted = OverlayPainter::Paint(toast, 0, PhoneDpi, list);
    EXPECT_FALSE(painted.Modal);
    ASSERT_EQ(painted.Buttons.size(), 1u);
    // Containment both ways without slack means the button is exactly the toast's area.
    EXPECT_TRUE(Inside(painted.Buttons[0], painted.Area, 0));
    EXPECT_TRUE(Inside(painted.Area, painted.Buttons[0], 0));
    EXPECT_NEAR(painted.Area.X + painted.Area.Width / 2, 960, 1);
    // The toast's lower edge must stay above 360, the top third of the screen.
    EXPECT_LT(painted.Area.Y + painted.Area.Height, 1080 / 3);
    EXPECT_TRUE(HasText(list, "The stage misses you"));
    EXPECT_TRUE(HasText(list, "Come back and finish your mix!"));
}

// Every profile: nothing leaves the screen, and every text box is tall enough for its lines.
TEST(OverlayPainterTest, EveryScreenKeepsEverythingOnItAndTextBoxesTallEnough) {
    // Long enough to wrap over several lines; the dialog below carries it twice to press harder on
    // the space in the card.
    const std::string longText(
        "Glimmo Encore and its partners ask for your consent to use your data to show you "
        "personalised ads. You can change your choice at any time in the privacy options. "
        "We and our partners store and access information on your device, such as cookies "
        "and device identifiers, and process personal data such as unique identifiers.");
    const std::vector<Overlay> overlays = {
        FullScreenAd("levelplay", "rewardedInterstitial", 30, "Reward: 100 coins"),
        Banner("mrec", 300, 250, "bottomRight"),
        Banner("banner", 320, 50, "centerLeft"),
        Card(OverlayKind::ConsentForm, "Your privacy", longText, {"Consent", "Do not consent"}),
        Card(OverlayKind::Dialog, "Enjoying Glimmo Encore?", longText + " " + longText,
             {"Rate", "Remind me later", "No thanks"}),
        Card(OverlayKind::Notification, "The stage misses you", longText, {}),
    };
    for (auto [width, height] : {std::pair{1920, 1080},
                                 {2400, 1080},
                                 {2048, 1536},
                                 {1280, 720},
                                 {1080, 1920},
                                 {1080, 2400},
                                 {1536, 2048}}) {
        for (const Overlay& overlay : overlays) {
            SCOPED_TRACE(std::string(Engine::OverlayKindName(overlay.Kind)) + " at " +
                         std::to_string(width) + "x" + std::to_string(height));
            DrawList list = Screen(width, height);
            const DrawRect screen{0, 0, float(width), float(height)};
            // At 480 dpi a point is 3 pixels, so the 300x250 mrec asks for 900x750. That is taller
            // than the 1280x720 screen, so this size also checks that a view is limited in height.
            const PaintedOverlay painted = OverlayPainter::Paint(overlay, 1, 480, list);
            EXPECT_TRUE(Inside(painted.Area, screen));
            for (const DrawRect& button : painted.Buttons) {
                EXPECT_TRUE(Inside(button, screen));
            }
            for (const DrawCommand& command : list.Commands) {
                // Applies to each command, not only to the returned area, so an outline or
                // decoration reaching past the edge fails too.
                EXPECT_TRUE(Inside(command.Target, screen)) << command.Text;
                if (command.Kind == DrawKind::Text) {
                    // Text shrunk to nothing would fit any box, so the size must stay above zero
                    // for the height check to mean something.
                    EXPECT_GT(command.FontSize, 0);
                    // The height is estimated at the box's own width, so it includes the lines the
                    // text wraps into there.
                    EXPECT_LE(GlimmoApp::TextEstimate::Height(command.Text, command.FontSize,
                                                              command.Target.Width),
                              command.Target.Height + 0.5f)
                        << command.Text;
                }
            }
        }
    }
}

TEST(OverlayPainterTest, EmptyListOrOddDetailsDrawSafely) {
    // The list keeps its default size, having been given none. Even a full-screen ad then draws
    // nothing and offers no buttons.
    DrawList empty;
    EXPECT_TRUE(
        OverlayPainter::Paint(FullScreenAd("admob", "rewarded", 5), 0, 420, empty).Buttons.empty());
    EXPECT_TRUE(empty.Commands.empty());

    // Details of the wrong types read as absent rather than throwing.
    Overlay odd = Banner("banner", 320, 50, "top");
    odd.Details["width"] = "wide";
    odd.Details["position"] = 7;
    odd.Details["onScreen"] = "yes";
    DrawList list = Screen(1920, 1080);
    // At 160 dpi one point is one pixel, so the expected 320 below is the width in points that
    // stands in for the unreadable "wide". The numeric position falls back to the top, and the
    // text in "onScreen" does not hide the banner.
    const PaintedOverlay painted = OverlayPainter::Paint(odd, 0, 160, list);
    EXPECT_EQ(painted.Area.Width, 320);
    EXPECT_EQ(painted.Area.Y, 0);

    Overlay ad = FullScreenAd("admob", "interstitial", 5);
    ad.Details["duration"] = "long";
    ad.Details["network"] = nullptr;
    DrawList adList = Screen(1920, 1080);
    // Neither the text duration nor the null network keeps the ad from being painted as a modal
    // one.
    EXPECT_TRUE(OverlayPainter::Paint(ad, 0, 420, adList).Modal);
}

TEST(TextEstimateTest, LinesWrapByWords) {
    struct Case {
        std::string Text;
        int Lines;
    };
    // 10 px type in 100 px: ten ems a line; lower case 0.62 em, narrow letters 0.35, spaces 0.33.
    const std::vector<Case> cases = {
        {"", 0},
        {"short", 1},
        {"eighteen glyphs ok", 1},
        {"aaaa bbbb cccc dddd eeee", 2},
        {"one\ntwo", 2},
        {"one\n\nthree", 3},
        {std::string(40, 'w'), 4},
        {std::string(40, 'i'), 2},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 1},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(GlimmoApp::TextEstimate::Lines(each.Text, 10, 100), each.Lines) << each.Text;
    }
    const float wide = GlimmoApp::TextEstimate::Width("abcd", 10);
    // Width grows in proportion to the type size, so half the room halves the size from 10 to 5.
    EXPECT_FLOAT_EQ(GlimmoApp::TextEstimate::FitOneLine("abcd", 10, wide / 2), 5);
    // With room to spare the requested size comes back unchanged; text is only ever shrunk to fit,
    // not enlarged.
    EXPECT_FLOAT_EQ(GlimmoApp::TextEstimate::FitOneLine("abcd", 10, 100), 10);
}

// Every device profile, with the banners the game and the test panel show: a card, its buttons
// and texts, and a toast stay clear of every banner on screen.
TEST(OverlayPainterTest, CardsAndToastsKeepClearOfBannersOnEveryProfile) {
    // One set of banners shown together, with a name for the failure trace.
    struct Views {
        const char* Name;
        std::vector<Overlay> Banners;
    };
    const std::vector<Views> viewSets = {
        {"top banner", {Banner("banner", 320, 50, "top")}},
        {"bottom banner", {Banner("banner", 320, 50, "bottom")}},
        {"tablet banner", {Banner("banner", 468, 90, "top")}},
        {"top and bottom", {Banner("banner", 320, 50, "top"), Banner("banner", 320, 50, "bottom")}},
        {"side mrec", {Banner("mrec", 300, 250, "centerLeft")}},
        {"corner mrec and banner",
         {Banner("mrec", 300, 250, "bottomLeft"), Banner("banner", 320, 50, "top")}},
    };
    const std::string longText(
        "Thank you for using our app! Your feedback is incredibly valuable to us as it helps us "
        "improve and provide you with a better experience. If you have a moment, we would "
        "greatly appreciate it if you could rate our app and share your thoughts.");
    const std::vector<Overlay> overlays = {
        Card(OverlayKind::Dialog, "Help Us Improve", longText, {"Rate Now", "Later"}),
        Card(OverlayKind::ConsentForm, "Your privacy", longText, {"Consent", "Do not consent"}),
        Card(OverlayKind::Message, "Not Connected To The Internet!",
             "To Play The Game You Have To Connect To A Network", {"Try Again"}),
        Card(OverlayKind::Notification, "Glimmo Encore",
             "Mute, solo, remix: your next hit is one tap away.", {}),
    };
    // No sink is added, so messages from loading the profiles are not captured by the test.
    Engine::Logger quiet;
    for (const char* name :
         {"phone", "phone-20x9", "iphone", "ipad", "tablet-10", "low-memory-phone"}) {
        const Engine::DeviceProfile profile =
            Engine::Device::LoadProfile(GLIMMO_SOURCE_CONTENT_DIR, name, quiet);
        // Checked before any painting, so a profile without a screen size is reported by its name.
        ASSERT_GT(profile.ScreenWidth, 0) << name;
        for (const Views& views : viewSets) {
            for (const Overlay& overlay : overlays) {
                SCOPED_TRACE(std::string(name) + ", " + views.Name + ", " +
                             Engine::OverlayKindName(overlay.Kind));
                DrawList list = Screen(profile.ScreenWidth, profile.ScreenHeight);
                // A new frame for each combination keeps the banners of the previous one from
                // piling up. The null pointer means painting without pictures.
                OverlayFrame frame{profile.Dpi, nullptr, {}};
                for (const Overlay& banner : views.Banners) {
                    // Painting a banner records its area in frame.Banners, and the overlay painted
                    // afterwards reads the list to keep clear. Painted in the other order, the
                    // card would not know of them.
                    OverlayPainter::Paint(banner, 0, frame, list);
                }
                ASSERT_EQ(frame.Banners.size(), views.Banners.size());
                // Marks where the overlay's own commands begin. The banners' labels come earlier
                // in the list and lie on their banners, so including them would report overlaps
                // that are no fault.
                const size_t first = list.Commands.size();
                const PaintedOverlay painted = OverlayPainter::Paint(overlay, 0, frame, list);

                std::vector<DrawRect> parts = painted.Buttons;
                // CardOf scans the whole list, banners included, so it works only while no banner
                // uses the card's colour. A toast is judged by its full area instead.
                parts.push_back(overlay.Kind == OverlayKind::Notification ? painted.Area
                                                                          : CardOf(list));
                for (size_t i = first; i < list.Commands.size(); ++i) {
                    if (list.Commands[i].Kind == DrawKind::Text) {
                        parts.push_back(list.Commands[i].Target);
                    }
                }
                for (const DrawRect& banner : frame.Banners) {
                    for (const DrawRect& part : parts) {
                        // Touching a banner's edge is allowed, as Overlap compares strictly.
                        EXPECT_FALSE(Overlap(part, banner))
                            << part.X << "," << part.Y << " " << part.Width << "x" << part.Height;
                    }
                }
            }
        }
    }
}

// Every text an overlay draws reads at 4.5:1 or more against the opaque shape it lies on.
TEST(OverlayPainterTest, OverlayTextReadsAtLeastFourAndAHalfToOneOnItsCard) {
    std::vector<Overlay> overlays = {
        Card(OverlayKind::Dialog, "Help Us Improve", "Tell us.", {"Rate Now", "Later"}),
        Card(OverlayKind::ConsentForm, "Your privacy", "We ask.", {"Consent", "Do not consent"}),
        Card(OverlayKind::Message, "No internet", "Connect to play.", {"Try Again"}),
        Card(OverlayKind::Notification, "Glimmo Encore", "Come back!", {}),
    };
    // Each network brings its own background colour, so the text has to be legible on every one of
    // them.
    for (const char* network : {"admob", "levelplay", "max", "othernet"}) {
        overlays.push_back(FullScreenAd(network, "rewarded", 5, "10 coins"));
        Overlay banner = Banner("banner", 320, 50, "top");
        banner.Details["network"] = network;
        overlays.push_back(banner);
    }
    for (const Overlay& overlay : overlays) {
        DrawList list = Screen(1920, 1080);
        OverlayPainter::Paint(overlay, 0, PhoneDpi, list);
        for (size_t i = 0; i < list.Commands.size(); ++i) {
            const DrawCommand& text = list.Commands[i];
            if (text.Kind != DrawKind::Text) {
                continue;
            }
            SCOPED_TRACE(overlay.Title + ": " + text.Text);
            // The shape is looked up at the middle of the text's box, and only among the commands
            // before the text, since one drawn later is not its background.
            const DrawCommand* under = ShapeUnder(list, text.Target.X + text.Target.Width / 2,
                                                  text.Target.Y + text.Target.Height / 2, i);
            ASSERT_NE(under, nullptr);
            // Both colours must be opaque: through a translucent one other colours would show, and
            // the ratio of the two tints would no longer be what is seen.
            EXPECT_EQ(under->Tint.A, 1);
            EXPECT_EQ(text.Tint.A, 1);
            // 4.5:1 is the minimum contrast WCAG sets at level AA for text of normal size.
            EXPECT_GE(Engine::ContrastRatio(text.Tint, under->Tint), 4.5f);
        }
    }
}

// Without the game's pictures a card and its buttons are rounded fills of their own; with them
// they are the pictures nine-sliced. Finding the pictures names what is missing in one line.
TEST(OverlayPainterTest, PlainRoundedFillsWithoutThePicturesAndNineSlicesWithThem) {
    const Overlay dialog = Card(OverlayKind::Dialog, "Help Us Improve", "Tell us.", {"Rate Now"});
    DrawList plain = Screen(1920, 1080);
    // This form of Paint takes only the density and no pictures, so it gives the plain look to
    // compare with.
    const PaintedOverlay painted = OverlayPainter::Paint(dialog, 0, PhoneDpi, plain);
    EXPECT_TRUE(std::none_of(plain.Commands.begin(), plain.Commands.end(),
                             [](const DrawCommand& c) { return c.Kind == DrawKind::Image; }));
    const DrawRect card = CardOf(plain);
    const DrawRect& button = painted.Buttons.at(0);
    for (const DrawRect& shape : {card, button}) {
        // Corners left open, edges and middle covered.
        EXPECT_NE(TintAt(plain, shape.X + 1, shape.Y + 1),
                  TintAt(plain, shape.X + shape.Width / 2, shape.Y + shape.Height / 2));
        // Half a pixel below the top edge, at mid width, the colour must already be the shape's
        // own; only the corners may be open.
        EXPECT_EQ(TintAt(plain, shape.X + shape.Width / 2, shape.Y + 0.5f),
                  TintAt(plain, shape.X + shape.Width / 2, shape.Y + shape.Height / 2));
    }

    EngineTests::TempFolder folder;
    // The content is not a real image, which is enough because finding the pictures and recording
    // draw commands use the file's path, not its pixels.
    folder.Write("sprites/UiShapes.png", "stands in for the picture");
    // Only the panel gets a sprite description. The button's is left out on purpose, so the search
    // finds one picture and has to warn about the other.
    folder.Write("sprites/Panel.sprite.json",
                 R"({"image": "UiShapes.png", "rect": {"x": 0, "y": 0, "width": 256, )"
                 R"("height": 256}, "border": [48, 48, 48, 48]})");
    Engine::TypeRegistry types;
    Engine::Logger log;
    // The test keeps its own shared pointer to the sink so it can count the messages after the
    // logger has received it.
    auto captured = std::make_shared<Engine::CaptureLogSink>();
    log.AddSink(captured);
    Engine::Resources resources(folder.Path, types, log);
    const GlimmoApp::OverlayPictures pictures = GlimmoApp::OverlayPictures::Find(resources, log);
    ASSERT_TRUE(pictures.Panel.has_value());
    EXPECT_EQ(pictures.Panel->File, folder.Path / "sprites" / "UiShapes.png");
    EXPECT_EQ(pictures.Panel->Border, (Engine::SpriteBorder{48, 48, 48, 48}));
    EXPECT_FALSE(pictures.Button.has_value());
    EXPECT_EQ(captured->Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(captured->Contains(Engine::LogLevel::Warning, "\"Button\""));
    EXPECT_TRUE(captured->Contains(Engine::LogLevel::Warning, "plain rounded fills"));

    DrawList sliced = Screen(1920, 1080);
    // The frame holds only a pointer to the pictures, so they have to outlive the painting.
    OverlayFrame frame{PhoneDpi, &pictures, {}};
    const PaintedOverlay again = OverlayPainter::Paint(dialog, 0, frame, sliced);
    const size_t slices =
        std::count_if(sliced.Commands.begin(), sliced.Commands.end(), [&](const DrawCommand& c) {
            return c.Kind == DrawKind::Image && c.ImageFile == pictures.Panel->File &&
                   c.Tint == Look::Card();
        });
    // Borders on all four sides cut the picture into three columns by three rows, and each piece
    // is a separate image command. The card tint keeps pieces of the same picture in other colours
    // out of the count.
    EXPECT_EQ(slices, 9u);
    // The pieces together must stay within the plain card's bounds, give or take a pixel, so the
    // pictures do not change the layout.
    EXPECT_TRUE(Inside(BoundsOf(sliced, Look::Card()), card, 1));
    // The button, without its picture, is still a rounded fill where it was.
    EXPECT_EQ(again.Buttons.at(0).Y, button.Y);
}

// The estimate never falls short of what the faces draw, or a box it sizes would cut its text:
// body text in DejaVu Sans, display text in the display face or the bold face standing in.
TEST(TextEstimateTest, CoversTheWidthTheFacesDraw) {
    using GlimmoApp::TextEstimate::Face;
    // The frame must be wider than the longest text at 40 pixels, or its ink would be cut off and
    // measured too short.
    constexpr int Width = 2400, Height = 100;
    Engine::Logger log;
    std::unique_ptr<Engine::SdlOffscreen> frame = Engine::SdlOffscreen::Create(Width, Height, log);
    ASSERT_NE(frame, nullptr);
    // The display estimate is held against two faces because either may be the one drawn, so it
    // has to cover the wider of them.
    const std::vector<std::pair<const char*, Face>> faces = {{"DejaVuSans", Face::Body},
                                                             {"Comfortaa-Bold", Face::Display},
                                                             {"DejaVuSans-Bold", Face::Display}};
    for (const auto& [font, face] : faces) {
        for (const char* text :
             {"Not Connected To The Internet!", "To Play The Game You Have To Connect To A Network",
              "Help Us Improve", "Do not consent", "MAX: Show Rewarded",
              "WWW mmm 0123 Closes in 15 s"}) {
            DrawList list = Screen(Width, Height);
            DrawCommand& command = list.Add(DrawKind::Text, {0, 0, Width, Height});
            command.Text = text;
            command.Font = font;
            command.FontSize = 40;
            frame->Draw(list);
            int inkRight = 0;
            for (int y = 0; y < Height; ++y) {
                // Each row starts at the farthest ink found so far, so the value can only grow and
                // columns already covered are not read again. Ink in column 99 gives 100, the
                // width measured from the text's left edge at 0.
                for (int x = inkRight; x < Width; ++x) {
                    // The mask drops the lowest byte, so a pixel counts as ink as soon as any of
                    // the upper three is not zero.
                    if ((frame->PixelAt(x, y) & 0xffffff00u) != 0) {
                        inkRight = x + 1;
                    }
                }
            }
            // Without this a face that draws nothing would pass the next check with a width of 0.
            EXPECT_GT(inkRight, 0) << font << ": " << text;
            EXPECT_LE(inkRight, GlimmoApp::TextEstimate::Width(text, 40, face))
                << font << ": " << text;
        }
    }
}

}  // namespace
}  // namespace AppTests
