/*
 * Draws generated PNG pictures through an SdlCanvas and checks both the bytes it reports for what
 * it holds and the pixels it draws, with compression asked for, not asked for, and asked for on a
 * software renderer. SetUp builds a chain of display, SDL video, window, GL renderer and target
 * texture, and TearDown takes it down from the far end. In between, the test makes a canvas, draws
 * one picture and reads pixels back from the renderer's current target.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/PictureDecoder.h"
#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/core/Log.h"
#include "tests/app/e2e/XvfbDisplay.h"
#include "tests/engine/backend/sdl/SdlTestPictures.h"
#include "tests/engine/support/TempFolder.h"

namespace CompressedPicturesTests {
namespace {

using Engine::DrawKind;
using Engine::DrawList;
using Engine::LogLevel;
using Engine::SdlCanvas;
using EngineTests::Rgba;

// S3TC keeps colours at 5, 6 and 5 bits: a block of one colour comes back within a few steps.
constexpr int S3tcSteps = 4;

// A window's canvas on a GL renderer, in a virtual display of its own, drawing onto a texture
// whose pixels are read back.
class CompressedPicturesTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT returns from here at once, yet gtest still runs TearDown, which
    // therefore has to cope with a chain built only part of the way.
    void SetUp() override {
        _log.AddSink(_captured);
        const std::optional<std::string> xvfb = AppTests::XvfbDisplay::Find();
        if (!xvfb) {
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
        }
        if (std::optional<std::string> failed = _display.Start(*xvfb, Width, Height)) {
            FAIL() << *failed;
        }
        // SDL looks DISPLAY up when its video starts, so this has to come before
        // SDL_InitSubSystem; the 1 replaces a value already in the environment.
        setenv("DISPLAY", _display.Name().c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _videoStarted = true;
        _window = SDL_CreateWindow("pictures", 0, 0, Width, Height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(_window, nullptr) << SDL_GetError();
        // Read when a renderer is created: set after the next call, it would not affect this one.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        ASSERT_NE(_renderer, nullptr) << SDL_GetError();
        _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    Width, Height);
        ASSERT_NE(_target, nullptr) << SDL_GetError();
        SDL_SetRenderTarget(_renderer, _target);
    }

    // The canvas was given the renderer, so it goes first. SDL frees a renderer's textures along
    // with it, so the target has to be destroyed before the renderer, not after. The virtual
    // display is a member and outlives all of this.
    void TearDown() override {
        _canvas.reset();
        if (_target != nullptr) {
            SDL_DestroyTexture(_target);
        }
        if (_renderer != nullptr) {
            SDL_DestroyRenderer(_renderer);
        }
        if (_window != nullptr) {
            SDL_DestroyWindow(_window);
        }
        if (_videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // A new canvas holds no pictures yet, so PictureBytes after one draw counts that one picture.
    void MakeCanvas(bool compress) {
        SdlCanvas::Options options;
        options.FitPicturesToDrawnSize = true;
        options.CompressLargePictures = compress;
        _canvas = std::make_unique<SdlCanvas>(_renderer, _log, options);
    }

    // The picture at its file's size in the top-left corner, over black.
    void DrawAtItsSize(const std::filesystem::path& file, float width, float height) {
        DrawList list;
        list.Width = Width;
        list.Height = Height;
        list.Clear = Engine::Color{0, 0, 0, 1};
        list.Add(DrawKind::Image, {0, 0, width, height}).ImageFile = file;
        _canvas->Draw(list);
    }

    // RGBA32 names the order of bytes in memory, so pixel[0] is red on either endianness; the
    // pitch of 4 is one pixel's bytes.
    uint32_t PixelAt(int x, int y) const {
        SDL_RenderFlush(_renderer);
        uint8_t pixel[4] = {};
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
        return Rgba(pixel[0], pixel[1], pixel[2], pixel[3]);
    }

    static constexpr int Width = 640;
    static constexpr int Height = 512;
    AppTests::XvfbDisplay _display;
    bool _videoStarted = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _target = nullptr;
    EngineTests::TempFolder _folder;
    Engine::Logger _log;
    std::shared_ptr<Engine::CaptureLogSink> _captured = std::make_shared<Engine::CaptureLogSink>();
    std::unique_ptr<SdlCanvas> _canvas;
};

// A large sheet with alpha is held as blocks, a quarter of its pixels' memory, and draws as its
// pixels within S3TC's rounding; a backdrop (opaque) and a picture below the size worth it
// stay exact. Without the option, or on a renderer that is not GL, all stay pixels.
TEST_F(CompressedPicturesTest, LargePicturesAreHeldAsBlocksAndDrawnAsTheirPixels) {
    const uint32_t red = Rgba(255, 0, 0), teal = Rgba(20, 140, 160), cream = Rgba(250, 240, 200);
    // Alpha 128 of 255 over black leaves about half: 200, 40, 120 becomes 100, 20, 60, which the
    // sheet's first cell is checked against.
    const uint32_t seeThrough = Rgba(200, 40, 120, 128);
    const auto backdrop = _folder.Path / "backdrop.png";
    const auto sheet = _folder.Path / "sheet.png";
    const auto icon = _folder.Path / "icon.png";
    const std::vector<uint32_t> stripes{red, teal, cream, red, teal};
    EngineTests::WriteBlocksPng(backdrop, {stripes, stripes, stripes, stripes},
                                128);  // 640 × 512
    EngineTests::WriteBlocksPng(sheet, {{seeThrough, teal}, {cream, seeThrough}}, 256);
    EngineTests::WriteBlocksPng(icon, {{teal, cream}}, 64);
    const struct {
        std::filesystem::path File;
        float Width, Height;
        // Four bytes a pixel when held as pixels, one when held as blocks: the sheet takes 262144
        // bytes rather than 1048576.
        size_t Bytes;
        std::vector<std::pair<int, uint32_t>> Cells;  // x of a cell's middle, its colour
    } cases[] = {
        {backdrop, 640, 512, 640 * 512 * 4, {{64, red}, {192, teal}, {320, cream}}},
        {sheet, 512, 512, 512 * 512, {{128, Rgba(100, 20, 60)}, {384, teal}}},
        {icon, 128, 64, 128 * 64 * 4, {{32, teal}, {96, cream}}},
    };
    // Keeps the cases on both sides of the threshold: 262144 pixels reach it, 8192 do not. Should
    // the constant move past either, the test stops here instead of failing on byte counts.
    ASSERT_GE(512 * 512, Engine::PictureDecoder::CompressFromPixels);
    ASSERT_LT(128 * 64, Engine::PictureDecoder::CompressFromPixels);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File.filename().string());
        MakeCanvas(true);
        DrawAtItsSize(c.File, c.Width, c.Height);
        EXPECT_EQ(_canvas->PictureBytes(), c.Bytes);
        // The cells are read at y = 20, inside the top row of blocks. The tolerance is the same
        // for all three pictures, so it is the byte count that tells blocks from pixels.
        for (auto [x, colour] : c.Cells) {
            // Half-see-through over black: half its colour.
            EXPECT_TRUE(EngineTests::SameColour(PixelAt(x, 20), colour, S3tcSteps)) << x;
        }
    }
    EXPECT_TRUE(_captured->Contains(LogLevel::Info, "Large pictures are kept compressed (S3TC)"));

    MakeCanvas(false);
    DrawAtItsSize(sheet, 512, 512);
    EXPECT_EQ(_canvas->PictureBytes(), size_t{512 * 512 * 4});

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    {
        // The inner scope ends this canvas before its renderer is destroyed.
        SdlCanvas::Options options;
        options.FitPicturesToDrawnSize = true;
        options.CompressLargePictures = true;
        SdlCanvas canvas(software, _log, options);
        DrawList list;
        list.Width = Width;
        list.Height = Height;
        list.Add(DrawKind::Image, {0, 0, 512, 512}).ImageFile = sheet;
        canvas.Draw(list);
        EXPECT_EQ(canvas.PictureBytes(), size_t{512 * 512 * 4});
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    EXPECT_TRUE(_captured->Contains(
        LogLevel::Info, "Large pictures are kept uncompressed: the renderer is software"));
    // The canvases share one log, so this covers them all: keeping pixels is told as information,
    // not as a warning.
    EXPECT_EQ(_captured->Count(LogLevel::Error) + _captured->Count(LogLevel::Warning), 0u);
}

}  // namespace
}  // namespace CompressedPicturesTests
