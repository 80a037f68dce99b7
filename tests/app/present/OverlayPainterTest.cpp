#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/present/AdLook.h"
#include "app/present/OverlayPainter.h"
#include "app/present/TextEstimate.h"

namespace AppTests {
namespace {

using Engine::DrawCommand;
using Engine::DrawKind;
using Engine::DrawList;
using Engine::DrawRect;
using Engine::Overlay;
using Engine::OverlayKind;
using GlimmoApp::OverlayPainter;
using GlimmoApp::PaintedOverlay;

constexpr float PhoneDpi = 420;

DrawList Screen(int width, int height) {
    DrawList list;
    list.Width = width;
    list.Height = height;
    return list;
}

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

bool HasText(const DrawList& list, const std::string& text) {
    const std::vector<std::string> texts = Texts(list);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool Inside(const DrawRect& inner, const DrawRect& outer, float slack = 0.5f) {
    return inner.X >= outer.X - slack && inner.Y >= outer.Y - slack &&
           inner.X + inner.Width <= outer.X + outer.Width + slack &&
           inner.Y + inner.Height <= outer.Y + outer.Height + slack;
}

bool Overlap(const DrawRect& a, const DrawRect& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height &&
           b.Y < a.Y + a.Height;
}

// The card of a form, dialog or message: the white fill after the dimmed screen.
DrawRect CardOf(const DrawList& list) {
    for (const DrawCommand& command : list.Commands) {
        if (command.Kind == DrawKind::Fill && command.Tint == Engine::Color::White() &&
            command.Border == 0) {
            return command.Target;
        }
    }
    ADD_FAILURE() << "no card drawn";
    return {};
}

TEST(OverlayPainterTest, FullScreenRewardedAdCardCountdownRewardAndClose) {
    const Overlay ad = FullScreenAd("admob", "rewarded", 5, "Reward: 10 coins");
    DrawList list = Screen(1920, 1080);
    const PaintedOverlay painted = OverlayPainter::Paint(ad, 0.2, PhoneDpi, list);

    ASSERT_FALSE(list.Commands.empty());
    const DrawCommand& background = list.Commands.front();
    EXPECT_EQ(background.Kind, DrawKind::Fill);
    EXPECT_EQ(background.Border, 0);
    EXPECT_TRUE(Inside({0, 0, 1920, 1080}, background.Target, 0));
    EXPECT_EQ(background.Tint, GlimmoApp::AdLook::Rgb(0x1a73e8));
    EXPECT_EQ(background.Tint.A, 1);

    for (const char* text : {"admob test ad", "rewarded", "Closes in 5 s", "Reward: 10 coins"}) {
        EXPECT_TRUE(HasText(list, text)) << text;
    }
    EXPECT_TRUE(painted.Modal);
    ASSERT_EQ(painted.Buttons.size(), 1u);
    EXPECT_TRUE(Inside(painted.Buttons[0], {960, 0, 960, 540}, 0));
    const bool labelled = std::any_of(list.Commands.begin(), list.Commands.end(), [&](auto& c) {
        return c.Kind == DrawKind::Text && c.Text == "Close" &&
               Inside(c.Target, painted.Buttons[0]);
    });
    EXPECT_TRUE(labelled);
    const bool outlined = std::any_of(list.Commands.begin(), list.Commands.end(), [&](auto& c) {
        return c.Kind == DrawKind::Fill && c.Border > 0 && Inside(c.Target, painted.Buttons[0]);
    });
    EXPECT_TRUE(outlined);
}

TEST(OverlayPainterTest, CountdownFormatsRewardLinesAndColours) {
    struct Case {
        Overlay Ad;
        double ShownFor;
        std::vector<std::string> Texts;
        uint32_t Colour;
    };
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
        EXPECT_EQ(list.Commands.front().Tint, GlimmoApp::AdLook::Rgb(each.Colour)) << each.Ad.Title;
    }
    // Not rewarded: no reward line at all.
    DrawList list = Screen(1920, 1080);
    OverlayPainter::Paint(FullScreenAd("admob", "interstitial", 5), 0, PhoneDpi, list);
    for (const std::string& text : Texts(list)) {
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
        EXPECT_NEAR(area.X, each.AcrossX * (1920 - area.Width), 0.5f);
        EXPECT_NEAR(area.Y, each.AcrossY * (1080 - area.Height), 0.5f);
        EXPECT_FALSE(painted.Modal);
        EXPECT_TRUE(painted.Buttons.empty());
        ASSERT_FALSE(list.Commands.empty());
        EXPECT_TRUE(Inside(list.Commands.front().Target, area, 0));
        EXPECT_EQ(list.Commands.front().Tint, GlimmoApp::AdLook::Rgb(0x0fa3a3));
        EXPECT_TRUE(HasText(list, "max test " + each.Format));
    }

    DrawList wide = Screen(1920, 1080);
    const PaintedOverlay capped =
        OverlayPainter::Paint(Banner("banner", 2000, 50, "bottom"), 0, PhoneDpi, wide);
    EXPECT_TRUE(Inside(capped.Area, {0, 0, 1920, 1080}, 0));
    EXPECT_EQ(capped.Area.Width, 1920);

    DrawList hidden = Screen(1920, 1080);
    const PaintedOverlay off =
        OverlayPainter::Paint(Banner("banner", 320, 50, "top", false), 0, PhoneDpi, hidden);
    EXPECT_TRUE(hidden.Commands.empty());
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
        for (auto [width, height] : {std::pair{1920, 1080}, {1080, 2400}}) {
            SCOPED_TRACE(dialog.Title + " at " + std::to_string(width) + "x" +
                         std::to_string(height));
            DrawList list = Screen(width, height);
            const PaintedOverlay painted = OverlayPainter::Paint(dialog, 0, PhoneDpi, list);
            EXPECT_TRUE(painted.Modal);
            const DrawCommand& dim = list.Commands.front();
            EXPECT_TRUE(Inside({0, 0, float(width), float(height)}, dim.Target, 0));
            EXPECT_EQ(dim.Tint, (Engine::Color{0, 0, 0, 0.5f}));

            const DrawRect card = CardOf(list);
            ASSERT_EQ(painted.Buttons.size(), dialog.Buttons.size());
            for (size_t i = 0; i < painted.Buttons.size(); ++i) {
                const DrawRect& button = painted.Buttons[i];
                EXPECT_TRUE(Inside(button, card)) << i;
                EXPECT_TRUE(HasText(list, dialog.Buttons[i]));
                if (i > 0) {
                    const DrawRect& before = painted.Buttons[i - 1];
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
    const PaintedOverlay painted = OverlayPainter::Paint(toast, 0, PhoneDpi, list);
    EXPECT_FALSE(painted.Modal);
    ASSERT_EQ(painted.Buttons.size(), 1u);
    EXPECT_TRUE(Inside(painted.Buttons[0], painted.Area, 0));
    EXPECT_TRUE(Inside(painted.Area, painted.Buttons[0], 0));
    EXPECT_NEAR(painted.Area.X + painted.Area.Width / 2, 960, 1);
    EXPECT_LT(painted.Area.Y + painted.Area.Height, 1080 / 3);
    EXPECT_TRUE(HasText(list, "The stage misses you"));
    EXPECT_TRUE(HasText(list, "Come back and finish your mix!"));
}

// Every profile: nothing leaves the screen, and every text box is tall enough for its lines.
TEST(OverlayPainterTest, EveryScreenKeepsEverythingOnItAndTextBoxesTallEnough) {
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
            const PaintedOverlay painted = OverlayPainter::Paint(overlay, 1, 480, list);
            EXPECT_TRUE(Inside(painted.Area, screen));
            for (const DrawRect& button : painted.Buttons) {
                EXPECT_TRUE(Inside(button, screen));
            }
            for (const DrawCommand& command : list.Commands) {
                EXPECT_TRUE(Inside(command.Target, screen)) << command.Text;
                if (command.Kind == DrawKind::Text) {
                    EXPECT_GT(command.FontSize, 0);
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
    const PaintedOverlay painted = OverlayPainter::Paint(odd, 0, 160, list);
    EXPECT_EQ(painted.Area.Width, 320);
    EXPECT_EQ(painted.Area.Y, 0);

    Overlay ad = FullScreenAd("admob", "interstitial", 5);
    ad.Details["duration"] = "long";
    ad.Details["network"] = nullptr;
    DrawList adList = Screen(1920, 1080);
    EXPECT_TRUE(OverlayPainter::Paint(ad, 0, 420, adList).Modal);
}

TEST(TextEstimateTest, LinesWrapByWords) {
    struct Case {
        std::string Text;
        int Lines;
    };
    // 10 px type at 0.55: 5.5 px a glyph; 100 px hold 18 glyphs a line.
    const std::vector<Case> cases = {
        {"", 0},
        {"short", 1},
        {"eighteen glyphs ok", 1},
        {"aaaa bbbb cccc dddd eeee", 2},
        {"one\ntwo", 2},
        {"one\n\nthree", 3},
        {std::string(40, 'w'), 3},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 1},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(GlimmoApp::TextEstimate::Lines(each.Text, 10, 100), each.Lines) << each.Text;
    }
    EXPECT_FLOAT_EQ(GlimmoApp::TextEstimate::FitOneLine("abcd", 10, 11), 5);
    EXPECT_FLOAT_EQ(GlimmoApp::TextEstimate::FitOneLine("abcd", 10, 100), 10);
}

}  // namespace
}  // namespace AppTests
