#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"
#include "engine/scene/PicturePrefetcher.h"

namespace Engine {

class Logger;

// Draws the draw list into the page's canvas with WebGL: the device's screen scaled to fit the
// canvas and letterboxed, at the screen's own pixel density so it stays sharp; pictures read and
// decoded by the browser the first time they are wanted (drawn or forecast) and drawn from the
// next frame after they arrive; texts set line by line in the page's fonts. What no longer shows
// after a scene switch is let go. Main thread only.
class WebCanvas {
public:
    struct Options {
        // The canvas element, as a CSS selector.
        std::string Selector = "#glimmo-canvas";
        int DeviceWidth = 0;
        int DeviceHeight = 0;
        // The address, relative to the page, a picture file is read from.
        std::function<std::string(const std::filesystem::path&)> UrlOf;
        // Large pictures as S3TC blocks where the browser has them (a quarter of the memory).
        bool CompressLargePictures = true;
    };

    // None, with the reason in `whyNot`, when the page gives no WebGL context.
    static std::unique_ptr<WebCanvas> Open(Options options, Logger& log, std::string& whyNot);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Draws one frame; the browser shows it once the frame's callback returns.
    void Draw(const DrawList& list);
    // Starts reading the pictures a scene about to open will draw.
    void Prefetch(const PictureForecast& forecast);

    // Where the device's screen lies in the canvas, as of the last frame drawn.
    const Letterbox& CurrentLetterbox() const;
    std::string RendererName() const;
    // Pictures held as textures, and their bytes as the GPU keeps them (RGBA).
    size_t PicturesHeld() const;
    size_t PictureBytes() const;

private:
    struct Impl;
    explicit WebCanvas(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
