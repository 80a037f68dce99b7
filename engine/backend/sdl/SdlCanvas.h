#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/scene/PicturePrefetcher.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

class Logger;

// Draws draw lists with an SDL renderer (a window's, or a software one on a surface), onto the
// renderer's current target, at one list pixel per target pixel times the output scale.
// Pictures are loaded on first use, or ahead of it on a worker thread when prefetched; the
// pictures a scene switch leaves undrawn are let go once the new scenes have settled, so
// memory follows what is on screen. Texts are rendered once per text, font, size and width and
// kept while they are drawn. A picture or font that cannot be loaded is logged once and drawn
// as nothing (a missing font falls back to DejaVuSans in its style: "X-Bold" to
// "DejaVuSans-Bold"), so a broken file never stops a frame. The renderer must outlive the
// canvas, whose textures belong to it. Main thread, but for its own decoding thread.
class SdlCanvas {
public:
    struct Options {
        // Where fonts are looked for, as FONT.ttf in a folder or one just inside it, in order.
        std::vector<std::filesystem::path> FontDirs = {
            "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype", "/usr/share/fonts"};
        // Pictures kept at the largest size they are drawn at on the target (never above their
        // file's), not their file's: a window's memory. Off, they stay at their file's size,
        // pixel for pixel (screenshots).
        bool FitPicturesToDrawnSize = false;
        // The commands that draw the same frame after frame (a backdrop, a tray) drawn once into
        // a layer of the target's size and copied from it, where nothing that moves is drawn
        // under them. Only onto a renderer's own output, not a texture it targets.
        bool StillLayer = false;
        // Pictures with alpha held at PictureDecoder::CompressFromPixels or more kept as S3TC
        // blocks where the renderer is GL with S3TC (a quarter of their memory), for a small
        // loss of fidelity: a window's memory. Pictures read before the canvas has its
        // renderer are kept as pixels.
        bool CompressLargePictures = false;
    };

    SdlCanvas(SDL_Renderer* renderer, Logger& log, Options options);
    SdlCanvas(SDL_Renderer* renderer, Logger& log) : SdlCanvas(renderer, log, Options{}) {}
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears the list's area of the target to the list's colour and draws every command in
    // order; first it takes in up to UploadsPerDraw pictures decoded ahead.
    void Draw(const DrawList& list);
    // The same onto a target that still holds the frame this last drew so (a window's back
    // buffer that is never swapped): only the parts where the list draws anything else are
    // drawn again, every command over them clipped to them. Gives those parts in list pixels,
    // or Whole when it drew all of the list's area (the first time, a new size or scale, or
    // commands that changed their order).
    const FrameDamage::Result& DrawChanges(const DrawList& list);
    // The target no longer holds what DrawChanges drew (resized, cleared): the next draws all.
    void ForgetTarget();
    // A canvas made before its renderer (to read pictures ahead while the renderer is made)
    // is given it here, before its first draw.
    void UseRenderer(SDL_Renderer* renderer);
    // The size of the lists to come, before the first: pictures read ahead before it fit the
    // target at the output scale.
    void ExpectLists(int width, int height);
    // Target pixels per list pixel (the renderer's own scale, set by whoever draws): pictures
    // fit to the size they take on the target.
    void SetOutputScale(float scale);
    // Starts reading these pictures on the decoding thread, so their first draw finds them
    // ready, no larger than the target; those already loaded, queued or known to be missing are
    // skipped. A picture read ahead and not drawn by the time the scenes after the next switch
    // settle is let go.
    void Prefetch(const std::vector<std::filesystem::path>& pictures);
    // The same for a scene about to open, each picture read at the size and over the part the
    // forecast says it will be drawn at. One already held is read again only where it does not
    // hold what is forecast, and that read takes its place once the scenes change.
    void Prefetch(const PictureForecast& pictures);

    // Pictures taken in at most per draw: a texture's upload takes a few milliseconds.
    static constexpr size_t UploadsPerDraw = 2;
    // Draws after a scene switch before the pictures it left undrawn are let go: the new
    // scenes' first frames may still be fading in.
    static constexpr uint64_t SettleDraws = 30;
    // Draws over which a picture is drawn well below the size it is held at (read before the
    // target's size was known) before it is read again smaller: a while, so a sprite that
    // shrinks and grows back is not read at each turn.
    static constexpr uint64_t ShrinkHeldAfterDraws = 120;

    size_t LoadedPictures() const;
    // The loaded pictures' memory, in bytes (blocks where compressed).
    size_t PictureBytes() const;
    // Pictures queued for reading ahead or read and not yet taken in.
    size_t PrefetchesOutstanding() const;
    size_t CachedTexts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
