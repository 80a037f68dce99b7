#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Letterbox.h"
#include "engine/render/DrawList.h"
#include "engine/scene/PicturePrefetcher.h"

struct SDL_Window;
struct SDL_Renderer;

namespace Engine {

class Logger;
class SdlCanvas;

// The game's window: the device's screen drawn straight into the window at the scale that fits
// it, letterboxed; pictures kept no larger than they show. Resizable, with a fullscreen toggle;
// presenting waits for the display's refresh when vsync is on. Needs SDL's video subsystem, which
// it starts and stops itself (reference-counted by SDL).
class SdlWindow {
public:
    struct Options {
        std::string Title = "Glimmo Encore";
        int DeviceWidth = 1920;
        int DeviceHeight = 1080;
        // The window's first size; 0 picks one that fits the desktop (at most 80% of it) at the
        // device's aspect.
        int WindowWidth = 0;
        int WindowHeight = 0;
        bool VSync = true;
        bool Fullscreen = false;
        // With software GL under X11, frames are drawn and shown only where they change
        // (PartialPresent).
        bool ShowOnlyChanges = true;
        // Read on a worker while the window's renderer is made: the first frame's pictures.
        std::vector<std::filesystem::path> FirstPictures;
    };

    // None (logged) when no window or renderer can be made.
    static std::unique_ptr<SdlWindow> Open(const Options& options, Logger& log);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Draws the list into the window's next frame. The list must stay alive until Present.
    void Draw(const DrawList& list);
    // Writes the frame being drawn (between Draw and Present), at the device's size, as a PNG
    // file; false (logged) on failure.
    bool SaveFrame(const std::filesystem::path& file);
    // Shows the frame drawn.
    void Present();
    // The window was uncovered or shown again: the next present shows all of it.
    void Exposed();
    // Starts reading these pictures ahead, off the main thread (SdlCanvas::Prefetch).
    void Prefetch(const PictureForecast& pictures);

    void ToggleFullscreen();
    bool IsFullscreen() const;
    // The mapping from window points to the device's screen, as the window is now.
    Letterbox CurrentLetterbox() const;
    uint32_t WindowId() const;
    // "opengl", "software", ...
    std::string RendererName() const;

private:
    struct Impl;
    explicit SdlWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// A frame drawn with SDL's software renderer into memory: screenshots with no display at all.
class SdlOffscreen {
public:
    // None (logged) when the surface or renderer cannot be made.
    static std::unique_ptr<SdlOffscreen> Create(int width, int height, Logger& log);
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    void Draw(const DrawList& list);
    // Writes the frame last drawn as a PNG file; false (logged) on failure.
    bool SaveFrame(const std::filesystem::path& file);
    // The frame's pixel at (x, y), top-left origin, as 0xRRGGBBAA (for tests).
    uint32_t PixelAt(int x, int y) const;

private:
    struct Impl;
    explicit SdlOffscreen(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
