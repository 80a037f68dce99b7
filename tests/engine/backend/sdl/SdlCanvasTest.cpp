/*
 * Draws small command lists through the SDL canvas and judges the outcome by reading pixels back
 * and counting captured log lines. Tests of plain drawing use the fixture's offscreen frame: they
 * fill a list, pass it to Draw, then look at single pixels or at the bounds of the ink. Tests of
 * font folders and of the caches build their own canvas on a software renderer over a surface.
 * There the canvas sits in an inner block, so it is gone before its renderer, and the renderer
 * goes before the surface. Log counts add up over the whole test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "tests/engine/backend/sdl/SdlTestPictures.h"
#include "tests/engine/support/TempFolder.h"

namespace {

using Engine::Color;
using Engine::DrawCommand;
using Engine::DrawKind;
using Engine::DrawList;
using Engine::DrawRect;
using Engine::LogLevel;
using Engine::SdlOffscreen;
using Engine::TextAnchor;
using EngineTests::InkBounds;
using EngineTests::Rgba;
using EngineTests::SameColour;

// Opaque colours as PixelAt reports them: the alpha byte is 255, so Black is 0x000000FF and
// differs from a plain 0.
constexpr uint32_t Black = Rgba(0, 0, 0);
constexpr uint32_t Red = Rgba(255, 0, 0);
constexpr uint32_t Green = Rgba(0, 255, 0);
constexpr uint32_t Blue = Rgba(0, 0, 255);
constexpr uint32_t White = Rgba(255, 255, 255);

// Gives a test one 240 x 160 frame and a log that can be counted. GoogleTest makes a new fixture
// object for each test, so log lines do not carry over from one test to the next.
class SdlCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink goes in before the frame is made, so that an error told by Create is captured
        // as well.
        _log.AddSink(_captured);
        _frame = SdlOffscreen::Create(Width, Height, _log);
        // A fatal failure here keeps the test body from running, so the tests use _frame without
        // checking it again.
        ASSERT_NE(_frame, nullptr);
    }

    // Leaves Clear at its default, which the tests that look for Black rely on being opaque black.
    DrawList List() const {
        DrawList list;
        list.Width = Width;
        list.Height = Height;
        return list;
    }

    // Adds a 24 px text and returns the command inside the list, so a caller can still set another
    // field before drawing, as the alignment test does with Tint.
    DrawCommand& AddText(DrawList& list, std::string text, DrawRect target,
                         TextAnchor alignment = TextAnchor::UpperLeft,
                         std::string font = "DejaVuSans-Bold") {
        DrawCommand& command = list.Add(DrawKind::Text, target);
        command.Text = std::move(text);
        command.Font = std::move(font);
        command.FontSize = 24;
        command.Alignment = alignment;
        return command;
    }

    // Compares with exact black, so even the faintest antialiased edge counts as ink. This suits
    // lists that keep the default clear; with the blue clear of the fills test the bounds would be
    // the whole frame.
    DrawRect Ink() const { return InkBounds(*_frame, Width, Height, Black); }

    static constexpr int Width = 240;
    static constexpr int Height = 160;
    Engine::Logger _log;
    std::shared_ptr<Engine::CaptureLogSink> _captured = std::make_shared<Engine::CaptureLogSink>();
    EngineTests::TempFolder _folder;
    // As the last member it is destroyed first, while the logger it was made with still exists.
    std::unique_ptr<SdlOffscreen> _frame;
};

// One way to cut, place and tint a picture. Source counts y from the picture's bottom, Target from
// the frame's top. The spots are relative to the target's own corner, and the test adds the
// offset.
struct PictureCase {
    const char* Name;
    DrawRect Source;
    DrawRect Target;
    bool FlipX = false;
    bool FlipY = false;
    Color Tint = Color::White();
    // Two spots in the target and what they show.
    int X1, Y1;
    uint32_t At1;
    int X2, Y2;
    uint32_t At2;
};

TEST_F(SdlCanvasTest, PicturesShowTheirSourceRectangleCountedFromTheBottomTintedAndMirrored) {
    // 16 x 16: red | green over blue | white, in blocks of 8.
    const auto file = _folder.Path / "blocks.png";
    EngineTests::WriteBlocksPng(file, {{Red, Green}, {Blue, White}}, 8);

    // {0, 8, 16, 8} spans y 8 to 16, the upper half, hence red and green. The right column has
    // green over white; FlipY puts white at (4, 4) and green at (4, 12). Stretched from 16 to 32
    // wide, target x 4 shows source x 2, in blue, and x 28 shows x 14, in white. A tint of 0.5
    // takes 255 to about 128, and an alpha of 0.5 leaves red at 128 over black. The spots keep
    // away from the seams between blocks, where scaling may mix colours.
    const std::vector<PictureCase> cases = {
        {"top half is y 8 up",
         {0, 8, 16, 8},
         {0, 0, 16, 8},
         false,
         false,
         Color::White(),
         4,
         4,
         Red,
         12,
         4,
         Green},
        {"bottom half is y 0 up",
         {0, 0, 16, 8},
         {0, 0, 16, 8},
         false,
         false,
         Color::White(),
         4,
         4,
         Blue,
         12,
         4,
         White},
        {"mirrored across",
         {0, 0, 16, 8},
         {0, 0, 16, 8},
         true,
         false,
         Color::White(),
         4,
         4,
         White,
         12,
         4,
         Blue},
        {"right column mirrored upside down",
         {8, 0, 8, 16},
         {0, 0, 8, 16},
         false,
         true,
         Color::White(),
         4,
         4,
         White,
         4,
         12,
         Green},
        {"stretched to twice its size",
         {0, 0, 16, 8},
         {0, 0, 32, 16},
         false,
         false,
         Color::White(),
         4,
         8,
         Blue,
         28,
         8,
         White},
        {"tint multiplies",
         {0, 0, 16, 8},
         {0, 0, 16, 8},
         false,
         false,
         {1, 0.5f, 0.5f, 1},
         4,
         4,
         Rgba(0, 0, 128),
         12,
         4,
         Rgba(255, 128, 128)},
        {"tint's alpha blends over the clear colour",
         {0, 8, 16, 8},
         {0, 0, 16, 8},
         false,
         false,
         {1, 1, 1, 0.5f},
         4,
         4,
         Rgba(128, 0, 0),
         12,
         4,
         Rgba(0, 128, 0)},
        {"no source is the whole picture",
         {},
         {0, 0, 16, 16},
         false,
         false,
         Color::White(),
         4,
         4,
         Red,
         12,
         12,
         White},
    };
    for (const PictureCase& c : cases) {
        DrawList list = List();
        // Placed away from the corner so the spots inside are not confused with the clear.
        DrawRect target = c.Target;
        target.X += 100;
        target.Y += 50;
        DrawCommand& image = list.Add(DrawKind::Image, target, c.Tint);
        image.ImageFile = file;
        image.Source = c.Source;
        image.FlipX = c.FlipX;
        image.FlipY = c.FlipY;
        // One frame serves all the cases, so Draw has to start from the clear colour. The case
        // with the tint's alpha shows it: half red over the dark blue left by the case before
        // would not give (128, 0, 0).
        _frame->Draw(list);
        EXPECT_TRUE(SameColour(_frame->PixelAt(100 + c.X1, 50 + c.Y1), c.At1)) << c.Name;
        EXPECT_TRUE(SameColour(_frame->PixelAt(100 + c.X2, 50 + c.Y2), c.At2)) << c.Name;
        // The pixel diagonally outside the corner stays clear and the ink begins exactly at (100,
        // 50), so a picture shifted by one pixel fails even where both spots still show the right
        // colours.
        EXPECT_EQ(_frame->PixelAt(99, 49), Black) << c.Name;
        EXPECT_EQ(Ink().X, 100) << c.Name;
        EXPECT_EQ(Ink().Y, 50) << c.Name;
    }
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

// The clear is (0, 0, 128). Half green over red gives (128, 128, 0), and over the clear (0, 128,
// 64). The half white border gives (255 + 128) / 2, about 191, in blue. Blended twice, a corner
// would reach about (191, 191, 223), so the corner spots catch edges that overlap.
TEST_F(SdlCanvasTest, FillsBlendInOrderAndBordersDrawOnlyTheirEdgeOnce) {
    DrawList list = List();
    list.Clear = {0, 0, 0.5f, 1};
    list.Add(DrawKind::Fill, {0, 0, 20, 20}, {1, 0, 0, 1});
    list.Add(DrawKind::Fill, {10, 10, 20, 20}, {0, 1, 0, 0.5f});
    list.Add(DrawKind::Fill, {50, 0, 20, 20}, {1, 0, 0, 1});
    list.Add(DrawKind::Fill, {50, 0, 20, 20}, {0, 0, 1, 1});  // the later covers the earlier
    // On a box from x 100 to 120 a border of 3 covers columns 100 to 102 on the left, so the spot
    // at x 103 is the first one inside it.
    list.Add(DrawKind::Fill, {100, 0, 20, 20}, {1, 1, 1, 0.5f}).Border = 3;
    // Two edges of 3 do not fit into 4 pixels, so the box is expected to come out filled.
    list.Add(DrawKind::Fill, {150, 0, 4, 4}, {1, 1, 1, 1}).Border = 3;  // thicker than half
    _frame->Draw(list);

    const struct {
        int X, Y;
        uint32_t Colour;
        const char* What;
    } spots[] = {
        {200, 100, Rgba(0, 0, 128), "clear colour"},
        {5, 5, Red, "opaque fill"},
        {15, 15, Rgba(128, 128, 0), "half green over red"},
        {25, 25, Rgba(0, 128, 64), "half green over the clear"},
        {60, 10, Blue, "later fill on top"},
        {100, 0, Rgba(128, 128, 191), "border's corner, blended once"},
        {110, 1, Rgba(128, 128, 191), "top edge"},
        {101, 10, Rgba(128, 128, 191), "left edge"},
        {119, 19, Rgba(128, 128, 191), "bottom right corner"},
        {103, 10, Rgba(0, 0, 128), "just inside the border"},
        {110, 10, Rgba(0, 0, 128), "middle of the outline"},
        {152, 2, White, "a border wider than half fills"},
    };
    for (const auto& spot : spots) {
        // Half of 255 is 127.5, which may round to 127 or 128; an exact comparison would depend on
        // the renderer.
        EXPECT_TRUE(SameColour(_frame->PixelAt(spot.X, spot.Y), spot.Colour)) << spot.What;
    }
}

TEST_F(SdlCanvasTest, TextInkStaysInsideItsBoxInItsTintOnTheSideItIsAlignedTo) {
    // The middle of the box is at x 120 and y 50. One short word at 24 px fits into a quarter of
    // it, so its ink has to lie wholly on one side of both lines.
    const DrawRect box{20, 20, 200, 60};
    for (TextAnchor anchor : {TextAnchor::UpperLeft, TextAnchor::LowerRight}) {
        DrawList list = List();
        AddText(list, "Close", box, anchor).Tint = {1, 0, 0, 1};
        _frame->Draw(list);
        const DrawRect ink = Ink();
        // Stops on empty ink, for which the upper limits below would hold and the pixel loop would
        // check nothing.
        ASSERT_GT(ink.Width, 0) << "anchor " << static_cast<int>(anchor);
        EXPECT_GE(ink.X, box.X);
        EXPECT_GE(ink.Y, box.Y);
        EXPECT_LE(ink.X + ink.Width, box.X + box.Width);
        EXPECT_LE(ink.Y + ink.Height, box.Y + box.Height);
        const float middle = box.X + box.Width / 2;
        if (anchor == TextAnchor::UpperLeft) {
            EXPECT_LT(ink.X + ink.Width, middle);
            EXPECT_LT(ink.Y + ink.Height, box.Y + box.Height / 2);
        } else {
            EXPECT_GT(ink.X, middle);
            EXPECT_GT(ink.Y, box.Y + box.Height / 2);
        }
        // The fullest pixel of the text is the tint's red, nothing of other channels.
        bool reachedRed = false;
        for (int y = static_cast<int>(ink.Y); y < ink.Y + ink.Height; ++y) {
            for (int x = static_cast<int>(ink.X); x < ink.X + ink.Width; ++x) {
                const uint32_t pixel = _frame->PixelAt(x, y);
                // The mask picks out green and blue. Antialiased edges mix red with the black
                // clear, which changes the red channel alone.
                EXPECT_EQ(pixel & 0x00FFFF00u, 0u);
                reachedRed = reachedRed || pixel == Red;
            }
        }
        EXPECT_TRUE(reachedRed);
    }
    // Not even a warning: the fixture's default face was found without a fallback.
    EXPECT_EQ(_captured->Lines().size(), 0u);
}

TEST_F(SdlCanvasTest, TextWrapsToItsBoxWidthAndAtNewlines) {
    const std::string sentence = "one two three four five";
    // Keeps the box's corner and height the same in each run, so a difference in ink comes from
    // the text or the width.
    auto inkOf = [&](const std::string& text, float width) {
        DrawList list = List();
        AddText(list, text, {10, 0, width, 160});
        _frame->Draw(list);
        return Ink();
    };
    const DrawRect wide = inkOf(sentence, 230);
    const DrawRect narrow = inkOf(sentence, 90);
    const DrawRect single = inkOf("one two three", 230);
    const DrawRect broken = inkOf("one\ntwo\nthree", 230);
    // At 24 px the sentence needs two lines across 230 px and five across 90.
    EXPECT_GT(narrow.Height, 2 * wide.Height);
    // The narrow box starts at x 10 and is 90 wide, so it ends at 100.
    EXPECT_LE(narrow.X + narrow.Width, 100);
    EXPECT_GT(broken.Height, 2 * single.Height);
    // Broken at its newlines, the text is as wide as its widest word, well under half of the same
    // words on one line.
    EXPECT_LT(broken.Width, single.Width / 2);
}

TEST_F(SdlCanvasTest, MissingPicturesAndFontsAreToldOnceAndTheRestStillDraws) {
    const auto bad = _folder.Path / "bad.png";
    _folder.Write("bad.png", "not a picture");
    DrawList list = List();
    // Pictures fail in two ways here: this file does not exist, and the next one exists but is no
    // PNG.
    list.Add(DrawKind::Image, {0, 0, 50, 50}).ImageFile = _folder.Path / "missing.png";
    list.Add(DrawKind::Image, {0, 0, 50, 50}).ImageFile = bad;
    list.Add(DrawKind::Fill, {60, 0, 10, 10}, {0, 1, 0, 1});
    AddText(list, "Hello", {100, 0, 140, 40}, TextAnchor::UpperLeft, "NoSuchFont");
    // A face name with path parts counts as not found too, and accounts for the second warning.
    AddText(list, "Again", {100, 50, 140, 40}, TextAnchor::UpperLeft, "../dejavu/DejaVuSans");
    _frame->Draw(list);
    // The second draw meets the same four failures again. The counts below stay at two errors and
    // two warnings because a failure is told once and not once per frame.
    _frame->Draw(list);

    EXPECT_EQ(_captured->Count(LogLevel::Error), 2u);
    EXPECT_TRUE(_captured->Contains(LogLevel::Error, "missing.png"));
    EXPECT_TRUE(_captured->Contains(LogLevel::Error, "bad.png"));
    EXPECT_EQ(_captured->Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(_captured->Contains(LogLevel::Warning, "\"NoSuchFont\" not found"));
    // Nothing where the pictures would be; the fill and both texts (in the fallback) drawn.
    EXPECT_EQ(InkBounds(*_frame, 60, 60, Black).Width, 0);
    EXPECT_EQ(_frame->PixelAt(65, 5), Green);
    // The leftmost ink is the fill at x 60. The first text's box ends at y 40, so ink below 50 has
    // to come from the second text.
    const DrawRect texts = Ink();
    EXPECT_EQ(texts.X, 60);
    EXPECT_GT(texts.Y + texts.Height, 50);
}

// A face a package installs in a folder of its own is found there; a missing face falls back
// to DejaVu in its own style, said once, and draws as that fallback does.
TEST_F(SdlCanvasTest, FacesInPackageFoldersAndSameStyleFallback) {
    // The DejaVu files have to be installed at this path; copy_file throws when they are missing,
    // which fails the test.
    const std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::filesystem::create_directories(_folder.Path / "family");
    // This is the bold DejaVu file under another name, so its pixels equal the reference exactly
    // if the canvas finds it in the subfolder.
    std::filesystem::copy_file(bold, _folder.Path / "family" / "Rounded-Bold.ttf");
    std::filesystem::copy_file(bold, _folder.Path / "DejaVuSans-Bold.ttf");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               _folder.Path / "DejaVuSans.ttf");
    Engine::SdlCanvas::Options options;
    // With the temporary folder as the sole entry, the result depends on the three copies and not
    // on what else is installed.
    options.FontDirs = {_folder.Path};
    // Renders "Hello" on a new canvas and returns the raw pixels. A new canvas per call keeps
    // faces loaded for one name from affecting the next, and drawing twice would show up a
    // repeated warning.
    auto inkOf = [&](const std::string& font) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        std::vector<uint32_t> pixels;
        {
            Engine::SdlCanvas canvas(renderer, _log, options);
            DrawList list = List();
            AddText(list, "Hello", {0, 0, 240, 60}, TextAnchor::UpperLeft, font);
            canvas.Draw(list);
            canvas.Draw(list);
            // Drawing may still be queued in the renderer and has to reach the surface before the
            // pixels are read.
            SDL_RenderFlush(renderer);
            const auto* begin = static_cast<const uint32_t*>(surface->pixels);
            // Copied out because the surface is freed before the lambda returns. Reading one run
            // of Width * Height values relies on rows without padding.
            pixels.assign(begin, begin + Width * Height);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return pixels;
    };
    const std::vector<uint32_t> reference = inkOf("DejaVuSans-Bold");
    EXPECT_EQ(inkOf("Rounded-Bold"), reference);
    // Checked before a missing face is asked for, since the log keeps counting until the test
    // ends.
    EXPECT_EQ(_captured->Count(LogLevel::Warning), 0u);

    EXPECT_EQ(inkOf("NoSuchFace-Bold"), reference);
    // Regular and bold give different pixels, so the equality above proves that the fallback kept
    // the bold style.
    EXPECT_NE(inkOf("DejaVuSans"), reference);
    EXPECT_EQ(_captured->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(_captured->Contains(LogLevel::Warning,
                                    "\"NoSuchFace-Bold\" not found in the font folders; using "
                                    "DejaVuSans-Bold"));
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

TEST_F(SdlCanvasTest, WithNoFontAtAllTextsAreToldOnceAndDrawNothing) {
    Engine::SdlCanvas::Options options;
    // The folder is empty, so neither the wanted faces nor a fallback can be found in it.
    options.FontDirs = {_folder.Path};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        Engine::SdlCanvas canvas(renderer, _log, options);
        DrawList list;
        list.Width = 64;
        list.Height = 64;
        AddText(list, "Hello", {0, 0, 64, 64}, TextAnchor::UpperLeft, "DejaVuSans");
        AddText(list, "World", {0, 0, 64, 64}, TextAnchor::UpperLeft, "DejaVuSans-Bold");
        canvas.Draw(list);
        canvas.Draw(list);
        // A text that could not be rendered leaves no entry in the cache.
        EXPECT_EQ(canvas.CachedTexts(), 0u);
    }
    SDL_RenderFlush(renderer);
    const auto* pixels = static_cast<const uint32_t*>(surface->pixels);
    // Compares with the first pixel and not with a fixed colour, so neither the clear colour nor
    // the surface's byte order matters.
    EXPECT_TRUE(std::all_of(pixels, pixels + 64 * 64, [&](uint32_t p) { return p == pixels[0]; }));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);

    EXPECT_EQ(_captured->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(_captured->Contains(LogLevel::Error, "No font"));
    EXPECT_EQ(_captured->Count(LogLevel::Warning), 1u);  // the bold one fell back to nothing
}

TEST_F(SdlCanvasTest, PicturesAreKeptAndTextsNotDrawnLatelyAreLetGo) {
    const auto file = _folder.Path / "one.png";
    EngineTests::WriteBlocksPng(file, {{Red}}, 4);
    Engine::SdlCanvas::Options options;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        Engine::SdlCanvas canvas(renderer, _log, options);
        // Sixty frames, each with a new countdown, ask for 61 different texts but for the same
        // picture each time.
        for (int second = 60; second > 0; --second) {
            DrawList list;
            list.Add(DrawKind::Image, {0, 0, 4, 4}).ImageFile = file;
            AddText(list, "Reward: 10 coins", {0, 0, 64, 32});
            AddText(list, "Closes in " + std::to_string(second) + " s", {0, 32, 64, 32});
            canvas.Draw(list);
        }
        EXPECT_EQ(canvas.LoadedPictures(), 1u);
        // The steady text and the last few countdowns, not sixty of them.
        EXPECT_GE(canvas.CachedTexts(), 2u);
        // Six leaves room for the steady text and five recent countdowns; a cache that let nothing
        // go would hold 61.
        EXPECT_LE(canvas.CachedTexts(), 6u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
