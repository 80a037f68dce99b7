#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/backend/sdl/AreaShrinker.h"
#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/core/Log.h"
#include "tests/engine/backend/sdl/SdlTestPictures.h"
#include "tests/engine/support/TempFolder.h"

namespace CanvasPicturesTests {
namespace {

using Engine::DrawKind;
using Engine::DrawList;
using Engine::DrawRect;
using Engine::LogLevel;
using Engine::SdlCanvas;
using EngineTests::Rgba;
using EngineTests::SameColour;

constexpr uint32_t Red = Rgba(255, 0, 0);
constexpr uint32_t Green = Rgba(0, 255, 0);
constexpr uint32_t Blue = Rgba(0, 0, 255);
constexpr uint32_t White = Rgba(255, 255, 255);
constexpr uint32_t Black = Rgba(0, 0, 0);

// A canvas as a window has it (pictures fitted to their drawn size) on a software renderer.
class SdlCanvasPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _log.AddSink(_captured);
        _surface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_RGBA32);
        _renderer = SDL_CreateSoftwareRenderer(_surface);
        ASSERT_NE(_renderer, nullptr);
        SdlCanvas::Options options;
        options.FitPicturesToDrawnSize = true;
        _canvas = std::make_unique<SdlCanvas>(_renderer, _log, options);
        // Four 32-pixel blocks: red and green on top, blue and white below.
        EngineTests::WriteBlocksPng(Sheet, {{Red, Green}, {Blue, White}}, 32);
        EngineTests::WriteBlocksPng(Other, {{Blue}}, 64);
    }

    void TearDown() override {
        _canvas.reset();
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }

    // The window's canvas, which also keeps what stays the same in a layer.
    void UseStillLayer() {
        SdlCanvas::Options options;
        options.FitPicturesToDrawnSize = true;
        options.StillLayer = true;
        _canvas = std::make_unique<SdlCanvas>(_renderer, _log, options);
    }

    static DrawList List(uint64_t scenes, const std::vector<std::filesystem::path>& files,
                         float side = 16) {
        DrawList list;
        list.Width = Size;
        list.Height = Size;
        list.Scenes = scenes;
        for (const auto& file : files) {
            list.Add(DrawKind::Image, {0, 0, side, side}).ImageFile = file;
        }
        return list;
    }

    uint32_t PixelAt(int x, int y) const {
        SDL_RenderFlush(_renderer);
        const auto* row = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
        const Uint8* pixel = row + x * 4;
        return Rgba(pixel[0], pixel[1], pixel[2], pixel[3]);
    }

    // The sheet read ahead whole, then drawn only as its white cell, a frame of an animation or
    // not, until the canvas has settled what it keeps of it.
    DrawList ReadAheadThenDrawTheWhiteCell(bool animated) {
        _canvas->Prefetch({Sheet});
        DrawUntilSettled(List(1, {}));
        DrawList list = List(1, {});
        auto& cell = list.Add(DrawKind::Image, {0, 0, 32, 32});
        cell.ImageFile = Sheet;
        cell.Source = {32, 0, 32, 32};
        cell.Animated = animated;
        DrawUntilSettled(list);
        return list;
    }

    // Draws until the decoding thread has answered and its answers are taken in.
    void DrawUntilSettled(const DrawList& list) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            _canvas->Draw(list);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (_canvas->PrefetchesOutstanding() > 0 &&
                 std::chrono::steady_clock::now() < deadline);
        _canvas->Draw(list);
    }

    static constexpr int Size = 64;
    EngineTests::TempFolder _folder;
    const std::filesystem::path Sheet = _folder.Path / "sheet.png";
    const std::filesystem::path Other = _folder.Path / "other.png";
    Engine::Logger _log;
    std::shared_ptr<Engine::CaptureLogSink> _captured = std::make_shared<Engine::CaptureLogSink>();
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlCanvas> _canvas;
};

// A sheet first drawn at a quarter of its size is kept whole at that size, and shows the right
// cell: sprites count rows from the bottom, so the bottom-right cell is the white one. Whole,
// because its next frames draw its other cells.
TEST_F(SdlCanvasPicturesTest, PicturesAreKeptAtTheSizeTheyAreDrawnAndShowTheirCell) {
    DrawList list = List(1, {});
    auto& cell = list.Add(DrawKind::Image, {0, 0, 8, 8});
    cell.ImageFile = Sheet;
    cell.Source = {32, 0, 32, 32};
    _canvas->Draw(list);
    EXPECT_EQ(_canvas->PictureBytes(), 16u * 16u * 4u);
    EXPECT_TRUE(SameColour(PixelAt(4, 4), White));

    // Drawn larger: read again at that size on the decoding thread, drawn as it was meanwhile.
    cell.Target = {0, 0, 32, 32};
    DrawUntilSettled(list);
    EXPECT_EQ(_canvas->PictureBytes(), 64u * 64u * 4u);
    EXPECT_TRUE(SameColour(PixelAt(16, 16), White));

    // Another cell of the sheet is drawn from what is held.
    cell.Source = {0, 32, 32, 32};  // the top-left, red
    _canvas->Draw(list);
    EXPECT_EQ(_canvas->PrefetchesOutstanding(), 0u);
    EXPECT_TRUE(SameColour(PixelAt(16, 16), Red));
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

// Read ahead: the first draw finds the picture loaded; a missing file is told once, however
// often it is asked for, and asking again for what is known queues nothing.
TEST_F(SdlCanvasPicturesTest, PrefetchedPicturesAreReadyAtTheirFirstDrawAndMissingOnesToldOnce) {
    const auto missing = _folder.Path / "missing.png";
    _canvas->Prefetch({Sheet, missing});
    DrawUntilSettled(List(1, {}));
    EXPECT_EQ(_canvas->LoadedPictures(), 1u);
    EXPECT_EQ(_captured->Count(LogLevel::Error), 1u);
    EXPECT_TRUE(_captured->Contains(LogLevel::Error, "missing.png"));

    _canvas->Prefetch({Sheet, missing});
    EXPECT_EQ(_canvas->PrefetchesOutstanding(), 0u);
    _canvas->Draw(List(1, {Sheet, missing}, 64));
    EXPECT_TRUE(SameColour(PixelAt(10, 10), Red));
    EXPECT_EQ(_captured->Count(LogLevel::Error), 1u);
}

// A picture drawn before its read-ahead answer was taken in is claimed from the decoding
// thread (waited for while it is read), not read a second time and left waiting.
TEST_F(SdlCanvasPicturesTest, APictureDrawnWhileItIsReadAheadTakesThatRead) {
    _canvas->Prefetch({Sheet});
    _canvas->Draw(List(1, {Sheet}, 64));
    EXPECT_TRUE(SameColour(PixelAt(10, 10), Red));
    EXPECT_EQ(_canvas->PrefetchesOutstanding(), 0u);
    EXPECT_EQ(_canvas->LoadedPictures(), 1u);
}

// A scene's forecast: a sprite it draws is read at the size and over the part its command
// draws, a UI part (size not known) over that part, no larger than the target; the first
// frame that draws them reads nothing more.
TEST_F(SdlCanvasPicturesTest, AForecastPictureIsReadAtTheSizeAndPartItWillBeDrawn) {
    Engine::PictureForecast forecast;
    forecast.Drawn = List(1, {});
    auto& cell = forecast.Drawn.Add(DrawKind::Image, {0, 0, 16, 16});
    cell.ImageFile = Sheet;
    cell.Source = {32, 0, 32, 32};  // the white cell, at half its size
    forecast.Others.push_back({Other, {0, 0, 32, 32}});
    _canvas->Draw(List(1, {}));
    _canvas->Prefetch(forecast);
    DrawUntilSettled(List(1, {}));
    EXPECT_EQ(_canvas->PictureBytes(), 16u * 16u * 4u + 32u * 32u * 4u);

    DrawList list = forecast.Drawn;
    list.Add(DrawKind::Image, {32, 32, 32, 32}).ImageFile = Other;
    list.Commands.back().Source = {0, 0, 32, 32};
    _canvas->Draw(list);
    EXPECT_EQ(_canvas->PrefetchesOutstanding(), 0u);
    EXPECT_EQ(_canvas->PictureBytes(), 16u * 16u * 4u + 32u * 32u * 4u);
    EXPECT_TRUE(SameColour(PixelAt(8, 8), White));
    EXPECT_TRUE(SameColour(PixelAt(48, 48), Blue));
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

// A picture held at its file's size (drawn so once, or read before the target's size was
// known) and drawn at a quarter of it for a while is read again at that size, and draws the
// same meanwhile and after.
TEST_F(SdlCanvasPicturesTest, APictureDrawnLongBelowTheSizeItIsHeldAtIsReadAgainSmaller) {
    _canvas->Draw(List(1, {Sheet}, 64));
    EXPECT_EQ(_canvas->PictureBytes(), 64u * 64u * 4u);
    const DrawList list = List(1, {Sheet});  // 16 pixels of its 64
    for (uint64_t draw = 0; draw <= SdlCanvas::ShrinkHeldAfterDraws; ++draw) {
        _canvas->Draw(list);
    }
    EXPECT_TRUE(SameColour(PixelAt(4, 4), Red));
    DrawUntilSettled(list);
    EXPECT_EQ(_canvas->PictureBytes(), 16u * 16u * 4u);
    EXPECT_TRUE(SameColour(PixelAt(4, 4), Red));
    EXPECT_TRUE(SameColour(PixelAt(12, 12), White));
}

// A sheet held only in part (a chapter's card) is read whole when the next scenes ask for it
// ahead; the read waits beside the part while this scene still draws it, and takes its place
// when the scenes change, so their first frame draws another part (the backdrop) from it.
TEST_F(SdlCanvasPicturesTest, APictureHeldInPartIsReadWholeAheadOfTheNextScenes) {
    // Read ahead whole, then drawn only in part: read again, only the part.
    DrawList list = ReadAheadThenDrawTheWhiteCell(false);
    EXPECT_EQ(_canvas->PictureBytes(), 32u * 32u * 4u);

    _canvas->Prefetch({Sheet});
    EXPECT_EQ(_canvas->PrefetchesOutstanding(), 1u);
    DrawUntilSettled(list);
    for (uint64_t draw = 0; draw < SdlCanvas::SettleDraws; ++draw) {
        _canvas->Draw(list);
    }
    EXPECT_TRUE(SameColour(PixelAt(16, 16), White));
    EXPECT_EQ(_canvas->PictureBytes(), 32u * 32u * 4u + 64u * 64u * 4u);

    list.Scenes = 2;
    list.Commands[0].Source = {0, 32, 32, 32};  // the red cell
    _canvas->Draw(list);
    EXPECT_TRUE(SameColour(PixelAt(16, 16), Red));
    EXPECT_EQ(_canvas->PictureBytes(), 64u * 64u * 4u);
    // Drawn only in part by the new scenes, it is cut to that part as any read-ahead is.
    DrawUntilSettled(list);
    EXPECT_TRUE(SameColour(PixelAt(16, 16), Red));
    EXPECT_EQ(_canvas->PictureBytes(), 32u * 32u * 4u);
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

// A read for scenes that did not come (a prefetch another replaced) is dropped once a new
// forecast needs only what is held, so the switch keeps what the new scenes draw.
TEST_F(SdlCanvasPicturesTest, AReadForScenesThatDidNotComeIsDroppedByTheNextForecast) {
    DrawList list = ReadAheadThenDrawTheWhiteCell(false);
    const auto forecastOf = [&](DrawRect part) {
        Engine::PictureForecast forecast;
        forecast.Others.push_back({Sheet, part});
        return forecast;
    };
    _canvas->Prefetch(forecastOf({0, 32, 32, 32}));  // the red cell, not held
    DrawUntilSettled(list);
    EXPECT_EQ(_canvas->PictureBytes(), 2u * 32u * 32u * 4u);

    _canvas->Prefetch(forecastOf({32, 0, 32, 32}));  // the white cell, held
    EXPECT_EQ(_canvas->PictureBytes(), 32u * 32u * 4u);
    EXPECT_EQ(_canvas->PrefetchesOutstanding(), 0u);
    list.Scenes = 2;
    _canvas->Draw(list);
    EXPECT_TRUE(SameColour(PixelAt(16, 16), White));
    EXPECT_EQ(_canvas->PrefetchesOutstanding(), 0u);
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

// A sheet read ahead and drawn in part is cut to that part (above), unless the part is a frame
// of an animation: its next frames draw the sheet's other cells, which a cut would read again
// on the main thread.
TEST_F(SdlCanvasPicturesTest, AnAnimationsSheetReadAheadIsKeptWhole) {
    ReadAheadThenDrawTheWhiteCell(true);
    EXPECT_EQ(_canvas->PictureBytes(), 64u * 64u * 4u);
}

// A backdrop larger than the screen, read ahead, is kept only as far as the screen shows it
// (and a pixel or two past, for smoothing), mirrored or not, and draws the same.
TEST_F(SdlCanvasPicturesTest, ABackdropLargerThanTheScreenKeepsOnlyWhatTheScreenShows) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as it is");
        _canvas = std::make_unique<SdlCanvas>(_renderer, _log, [] {
            SdlCanvas::Options options;
            options.FitPicturesToDrawnSize = true;
            return options;
        }());
        _canvas->Prefetch({Sheet});
        DrawUntilSettled(List(1, {}));
        DrawList list = List(1, {});
        auto& backdrop = list.Add(DrawKind::Image, {-32, -32, 128, 128});
        backdrop.ImageFile = Sheet;
        backdrop.FlipX = mirrored;
        DrawUntilSettled(list);
        // The middle half of the sheet each way, two pixels more each side.
        EXPECT_EQ(_canvas->PictureBytes(), 36u * 36u * 4u);
        EXPECT_TRUE(SameColour(PixelAt(16, 16), mirrored ? Green : Red));
        EXPECT_TRUE(SameColour(PixelAt(48, 48), mirrored ? Blue : White));
        EXPECT_TRUE(SameColour(PixelAt(1, 62), mirrored ? White : Blue));
    }
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

// After a scene switch has settled, what the new scenes do not draw is let go, and so is a
// picture read ahead before the switch and never drawn; one read ahead after it stays for the
// switch to come.
TEST_F(SdlCanvasPicturesTest, PicturesTheScenesNoLongerDrawAreLetGoOnceASwitchSettles) {
    const auto later = _folder.Path / "later.png";
    const auto unused = _folder.Path / "unused.png";
    EngineTests::WriteBlocksPng(later, {{Green}}, 8);
    EngineTests::WriteBlocksPng(unused, {{White}}, 8);
    _canvas->Draw(List(1, {Sheet, Other}));
    _canvas->Prefetch({unused});
    DrawUntilSettled(List(1, {Sheet, Other}));
    EXPECT_EQ(_canvas->LoadedPictures(), 3u);

    _canvas->Draw(List(2, {Other}));
    _canvas->Prefetch({later});
    for (uint64_t draw = 0; draw < SdlCanvas::SettleDraws; ++draw) {
        _canvas->Draw(List(2, {Other}));
    }
    DrawUntilSettled(List(2, {Other}));
    EXPECT_EQ(_canvas->LoadedPictures(), 2u);  // the other one, and the one for later
    EXPECT_EQ(_canvas->PictureBytes(), (16u * 16u + 8u * 8u) * 4u);

    // Drawn again, a picture let go is read again.
    _canvas->Draw(List(3, {Sheet, later}, 64));
    EXPECT_TRUE(SameColour(PixelAt(10, 10), Green));
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

// While the next scenes are read ahead (a loading panel over the scenes shown), what the shown
// scenes no longer draw and the next do not ask for is let go at once; a costume's forecast,
// more of the same scenes, lets nothing go.
TEST_F(SdlCanvasPicturesTest, PicturesHiddenWhileTheNextScenesAreReadAheadAreLetGo) {
    DrawUntilSettled(List(1, {Sheet, Other}));
    ASSERT_EQ(_canvas->LoadedPictures(), 2u);

    Engine::PictureForecast costume;
    costume.Others.push_back({Other, {}});
    _canvas->Prefetch(costume);
    DrawUntilSettled(List(1, {}));
    EXPECT_EQ(_canvas->LoadedPictures(), 2u);

    Engine::PictureForecast next;
    next.NextScenes = true;
    next.Others.push_back({Other, {}});
    _canvas->Prefetch(next);
    DrawUntilSettled(List(1, {}));
    EXPECT_EQ(_canvas->LoadedPictures(), 1u);
    EXPECT_EQ(_canvas->PictureBytes(), 16u * 16u * 4u) << "the other one, asked for";

    // The next scenes come and draw both: the one let go is read again.
    _canvas->Draw(List(2, {Sheet, Other}, 64));
    EXPECT_EQ(_canvas->LoadedPictures(), 2u);
    EXPECT_TRUE(SameColour(PixelAt(10, 10), Blue));
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

// A backdrop that stays the same is kept in a layer and copied: what moves over it leaves no
// trail, a change to the backdrop shows at once, and its picture counts as drawn.
TEST_F(SdlCanvasPicturesTest, StillBackdropsAreCopiedFromALayerThatFollowsTheirChanges) {
    UseStillLayer();
    const auto frame = [](uint64_t scenes, const std::filesystem::path& backdrop, float x) {
        DrawList list = List(scenes, {backdrop}, Size);
        list.Add(DrawKind::Fill, {x, 0, 8, 8}, Engine::Color{0, 0, 0, 1});
        return list;
    };
    for (float x : {0.0f, 8.0f, 16.0f, 24.0f}) {
        _canvas->Draw(frame(1, Other, x));
    }
    EXPECT_TRUE(SameColour(PixelAt(28, 4), Black));
    EXPECT_TRUE(SameColour(PixelAt(4, 4), Blue));  // the fill's earlier places
    EXPECT_TRUE(SameColour(PixelAt(40, 40), Blue));

    // Another backdrop from its first frame on, the moving fill still over it.
    for (float x : {0.0f, 8.0f, 16.0f}) {
        _canvas->Draw(frame(1, Sheet, x));
        EXPECT_TRUE(SameColour(PixelAt(50, 50), White)) << x;
        EXPECT_TRUE(SameColour(PixelAt(50, 10), Green)) << x;
        EXPECT_TRUE(SameColour(PixelAt(static_cast<int>(x) + 4, 4), Black)) << x;
    }
    _canvas->Draw(frame(1, Sheet, 40));
    EXPECT_TRUE(SameColour(PixelAt(20, 4), Red));  // the backdrop's own top-left block
    EXPECT_TRUE(SameColour(PixelAt(44, 4), Black));

    // A scene switch settles with only the layer's copy drawing the backdrop: it is kept.
    for (uint64_t i = 0; i <= SdlCanvas::SettleDraws + 1; ++i) {
        _canvas->Draw(frame(2, Sheet, static_cast<float>(i % 7) * 8));
    }
    EXPECT_EQ(_canvas->LoadedPictures(), 1u);
    EXPECT_TRUE(SameColour(PixelAt(50, 50), White));
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
    EXPECT_EQ(_captured->Count(LogLevel::Warning), 0u);
}

// Still pictures drawn after something that moves join the layer only where it is not under
// them: a badge over a moving sprite stays on top of it.
TEST_F(SdlCanvasPicturesTest, StillPicturesOverWhatMovesStayOverIt) {
    UseStillLayer();
    for (float x : {0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 0.0f}) {
        DrawList list = List(1, {Other}, Size);
        list.Add(DrawKind::Fill, {x, 0, 8, 8}, Engine::Color{0, 0, 0, 1});
        list.Add(DrawKind::Image, {0, 0, 16, 16}).ImageFile = Sheet;    // over the fill
        list.Add(DrawKind::Image, {40, 40, 16, 16}).ImageFile = Sheet;  // beside it
        _canvas->Draw(list);
        EXPECT_TRUE(SameColour(PixelAt(2, 2), Red)) << x;
        EXPECT_TRUE(SameColour(PixelAt(52, 52), White)) << x;
        EXPECT_TRUE(SameColour(PixelAt(30, 30), Blue)) << x;
    }
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

// A canvas that draws only what changed onto what it drew before ends each frame with the same
// pixels as one that draws every frame whole: sprites that move over a backdrop, a text that
// changes, a tint, a command gone, two that swap, a picture first drawn late.
TEST_F(SdlCanvasPicturesTest, DrawingOnlyChangesEndsInTheSameFrameAsDrawingAll) {
    SDL_Surface* wholeSurface =
        SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* wholeRenderer = SDL_CreateSoftwareRenderer(wholeSurface);
    ASSERT_NE(wholeRenderer, nullptr);
    SdlCanvas::Options options;
    options.FitPicturesToDrawnSize = true;
    auto whole = std::make_unique<SdlCanvas>(wholeRenderer, _log, options);

    const auto frame = [this](int step) {
        DrawList list = List(1, {Other}, Size);
        list.Clear = Engine::Color{0.2f, 0.1f, 0.3f, 1};
        const float x = static_cast<float>(step % 5) * 7;
        list.Add(DrawKind::Fill, {x, 4, 10, 10}, Engine::Color{1, 1, 0, 0.5f});
        list.Add(DrawKind::Image, {40 - x, 30, 20, 20}).ImageFile = Sheet;
        auto& text = list.Add(DrawKind::Text, {2, 44, 40, 18},
                              step >= 4 ? Engine::Color{1, 0, 0, 1} : Engine::Color::White());
        text.Text = step >= 3 ? "72" : "7";
        text.Font = "DejaVuSans-Bold";
        text.FontSize = 14;
        if (step < 6) {
            list.Add(DrawKind::Fill, {50, 2, 12, 12}, Engine::Color{0, 1, 1, 1});
        }
        Engine::DrawCommand over = list.Commands[1];
        over.Target = {20, 20, 12, 12};
        over.Tint = Engine::Color{0, 0, 1, 1};
        Engine::DrawCommand under = over;
        under.Target = {24, 24, 12, 12};
        under.Tint = Engine::Color{0, 1, 0, 1};
        list.Commands.push_back(step >= 7 ? under : over);
        list.Commands.push_back(step >= 7 ? over : under);
        if (step >= 8) {
            list.Add(DrawKind::Image, {4, 20, 8, 8}).ImageFile = _folder.Path / "late.png";
        }
        return list;
    };
    const auto samePixels = [&] {
        SDL_RenderFlush(_renderer);
        SDL_RenderFlush(wholeRenderer);
        for (int y = 0; y < Size; ++y) {
            const auto* a = static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch;
            const auto* b =
                static_cast<const Uint8*>(wholeSurface->pixels) + y * wholeSurface->pitch;
            for (int x = 0; x < Size * 4; ++x) {
                if (std::abs(a[x] - b[x]) > 1) {
                    return ::testing::AssertionFailure() << "differs at " << x / 4 << "," << y;
                }
            }
        }
        return ::testing::AssertionSuccess();
    };
    for (int step = 0; step < 10; ++step) {
        if (step == 8) {
            EngineTests::WriteBlocksPng(_folder.Path / "late.png", {{Red}}, 8);
        }
        const DrawList list = frame(step);
        const Engine::FrameDamage::Result& changed = _canvas->DrawChanges(list);
        whole->Draw(list);
        EXPECT_TRUE(samePixels()) << "step " << step;
        EXPECT_EQ(changed.Whole, step == 0 || step == 7) << "step " << step;
    }
    // The same frame again changes nothing.
    const DrawList again = frame(9);
    const Engine::FrameDamage::Result& unchanged = _canvas->DrawChanges(again);
    EXPECT_FALSE(unchanged.Whole);
    EXPECT_TRUE(unchanged.Rects.empty());
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);

    whole.reset();
    SDL_DestroyRenderer(wholeRenderer);
    SDL_FreeSurface(wholeSurface);
}

// Shrinking averages by alpha: a red pixel beside a clear one is half-clear red, not dark red;
// a pixel that covers only clear ones is clear. Rows are taken as they come.
TEST(AreaShrinkerTest, ShrinkingKeepsTheColourOfPartlyClearEdges) {
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t clear[4] = {0, 0, 0, 0};
    std::vector<uint8_t> row;
    for (const uint8_t* pixel : {red, clear, clear, clear}) {
        row.insert(row.end(), pixel, pixel + 4);
    }
    std::vector<uint8_t> out(2 * 4, 7);
    Engine::AreaShrinker shrinker(4, 2, out.data(), 2, 1, 2 * 4);
    shrinker.Take(row.data());
    EXPECT_EQ(out[4], 7) << "a row is written only once every row it covers has come";
    shrinker.Take(row.data());
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 0);
    EXPECT_NEAR(out[3], 128, 1);
    EXPECT_EQ(out[7], 0);
}

}  // namespace
}  // namespace CanvasPicturesTests
