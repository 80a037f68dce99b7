/*
 * Draws one small scene offscreen and in a real window, saves it as PNG and reads it back to
 * compare pixels. The offscreen tests check the saving itself and its failures. The window tests
 * then use an offscreen frame as the reference for what the window saves, so both ways of drawing
 * have to agree on the same scene. They start SDL's video first and are skipped where that fails.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "tests/engine/backend/sdl/SdlTestPictures.h"
#include "tests/engine/support/TempFolder.h"

namespace {

using Engine::DrawKind;
using Engine::DrawList;
using Engine::LogLevel;
using Engine::SdlOffscreen;
using Engine::SdlWindow;
using EngineTests::Rgba;
using EngineTests::SameColour;

// A frame worth comparing: a clear colour, two fills, a translucent one and a text.
DrawList Scene(int width, int height) {
    DrawList list;
    list.Width = width;
    list.Height = height;
    list.Clear = {0.1f, 0.2f, 0.3f, 1};
    // Covers the upper left quarter, so (10, 10) is plain red at both large sizes used below.
    list.Add(DrawKind::Fill, {0, 0, width / 2.0f, height / 2.0f}, {1, 0, 0, 1});
    // Crosses the red quarter and the clear beside it. At 320 x 180 it spans x 80 to 240 and y 45
    // to 55, so (100, 50) is half green over red.
    list.Add(DrawKind::Fill, {width / 4.0f, height / 4.0f, width / 2.0f, 10}, {0, 1, 0, 0.5f});
    auto& text = list.Add(DrawKind::Text, {0, height / 2.0f, width * 1.0f, height / 2.0f});
    text.Text = "Glimmo";
    text.Font = "DejaVuSans";
    text.FontSize = 20;
    text.Alignment = Engine::TextAnchor::MiddleCenter;
    return list;
}

// Sets up the log and a folder but no frame, since the tests need frames of different sizes.
class SdlFrameTest : public ::testing::Test {
protected:
    void SetUp() override { _log.AddSink(_captured); }

    Engine::Logger _log;
    std::shared_ptr<Engine::CaptureLogSink> _captured = std::make_shared<Engine::CaptureLogSink>();
    EngineTests::TempFolder _folder;
};

TEST_F(SdlFrameTest, AnOffscreenFrameSavedAsPngReadsBackPixelForPixel) {
    auto frame = SdlOffscreen::Create(96, 64, _log);
    ASSERT_NE(frame, nullptr);
    frame->Draw(Scene(96, 64));
    EXPECT_EQ(frame->PixelAt(10, 10), Rgba(255, 0, 0));
    // The 0 has an alpha of 0 as well, so it cannot be taken for an opaque pixel of the scene.
    EXPECT_EQ(frame->PixelAt(-1, 0), 0u);  // outside the frame

    const auto file = _folder.Path / "shots" / "deep" / "frame.png";  // folders made as needed
    ASSERT_TRUE(frame->SaveFrame(file));
    const auto png = EngineTests::ReadPng(file);
    ASSERT_TRUE(png.has_value());
    // The sizes are settled first, because At does not check its range.
    ASSERT_EQ(png->Width, 96);
    ASSERT_EQ(png->Height, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 96; ++x) {
            // Exact, as nothing is blended between saving and reading. The fatal check ends at the
            // first difference instead of reporting up to 6144 of them.
            ASSERT_EQ(png->At(x, y), frame->PixelAt(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(SdlFrameTest, FramesThatCannotBeMadeOrSavedAreToldAndReportFalse) {
    // A width of 0 gives no frame and the first of the two errors counted below.
    EXPECT_EQ(SdlOffscreen::Create(0, 64, _log), nullptr);
    auto frame = SdlOffscreen::Create(8, 8, _log);
    ASSERT_NE(frame, nullptr);
    frame->Draw(Scene(8, 8));
    // A plain file stands where SaveFrame needs a folder, so the folder cannot be made and the
    // save fails.
    _folder.Write("file", "in the way");
    EXPECT_FALSE(frame->SaveFrame(_folder.Path / "file" / "frame.png"));
    EXPECT_EQ(_captured->Count(LogLevel::Error), 2u);
    EXPECT_TRUE(_captured->Contains(LogLevel::Error, "frame.png"));
}

// A real window needs a display: with none (CI), this is skipped.
class SdlWindowTest : public SdlFrameTest {
protected:
    void SetUp() override {
        // The base class adds the log sink, which the tests here count on too.
        SdlFrameTest::SetUp();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // Skipping in SetUp leaves out the test body, but TearDown still runs.
            GTEST_SKIP() << "No display: " << SDL_GetError();
        }
        _videoStarted = true;
    }
    void TearDown() override {
        // SDL counts starts and stops of a subsystem, so a stop without a start of its own must
        // not be made.
        if (_videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    bool _videoStarted = false;
};

TEST_F(SdlWindowTest, DrawsSavesAndPresentsTheDeviceFrameLetterboxed) {
    // In a 400 x 400 window the 320 x 180 picture would grow by 1.25 to 400 x 225, with bars above
    // and below. The desktop may give another size, so the checks below look at proportions and
    // not at these numbers.
    SdlWindow::Options options;
    options.DeviceWidth = 320;
    options.DeviceHeight = 180;
    options.WindowWidth = 400;
    options.WindowHeight = 400;
    options.VSync = false;
    auto window = SdlWindow::Open(options, _log);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->RendererName().empty());
    EXPECT_NE(window->WindowId(), 0u);

    const Engine::Letterbox box = window->CurrentLetterbox();
    EXPECT_EQ(box.DeviceWidth, 320);
    EXPECT_GT(box.WindowWidth, 0);
    // On a high-density display the drawable has more pixels than the window has points.
    EXPECT_GE(box.DrawableWidth, box.WindowWidth);
    EXPECT_NEAR(box.Picture().Width / box.Picture().Height, 320.0f / 180.0f, 0.02);

    // Saved between drawing and showing, as a run's screenshots are.
    const Engine::DrawList scene = Scene(320, 180);
    window->Draw(scene);
    const auto file = _folder.Path / "window.png";
    ASSERT_TRUE(window->SaveFrame(file));
    window->Present();
    const auto png = EngineTests::ReadPng(file);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->Width, 320);
    EXPECT_EQ(png->Height, 180);
    // The frame as drawn, not as shown in the window: the same pixels the offscreen frame gets.
    auto reference = SdlOffscreen::Create(320, 180, _log);
    reference->Draw(Scene(320, 180));
    // Compares one point each in the red, in the green band over it, in the bare clear, and in the
    // lower half that holds the text.
    for (auto [x, y] : {std::pair{10, 10}, {100, 50}, {300, 20}, {300, 170}}) {
        EXPECT_TRUE(SameColour(png->At(x, y), reference->PixelAt(x, y))) << x << ", " << y;
    }
    EXPECT_TRUE(SameColour(png->At(10, 10), Rgba(255, 0, 0)));

    // The starting state is read and not assumed; two toggles have to lead back to it.
    const bool fullscreen = window->IsFullscreen();
    window->ToggleFullscreen();
    window->Present();
    EXPECT_NE(window->IsFullscreen(), fullscreen);
    window->ToggleFullscreen();
    window->Present();
    EXPECT_EQ(window->IsFullscreen(), fullscreen);
    EXPECT_EQ(_captured->Count(LogLevel::Error), 0u);
}

TEST_F(SdlWindowTest, AWindowSizedToTheDesktopKeepsTheDeviceAspect) {
    // No window size is given, so Open has to choose one that suits the desktop.
    SdlWindow::Options options;
    options.DeviceWidth = 1080;
    options.DeviceHeight = 1920;
    options.VSync = false;
    auto window = SdlWindow::Open(options, _log);
    ASSERT_NE(window, nullptr);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const Engine::Letterbox box = window->CurrentLetterbox();
    // The limit is 80 % of the usable height, plus one for rounding. With 1040 usable, the window
    // may be 832 high, and the device's 9:16 then makes it 468 wide.
    EXPECT_LE(box.WindowHeight, usable.h * 0.8 + 1);
    EXPECT_NEAR(static_cast<float>(box.WindowWidth) / box.WindowHeight, 1080.0f / 1920, 0.01);
}

}  // namespace
