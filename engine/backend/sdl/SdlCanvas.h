#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

class Logger;

// Draws draw lists with an SDL renderer (a window's, or a software one on a surface), onto the
// renderer's current target at one list pixel per target pixel. Pictures are loaded on first
// use and kept; texts are rendered once per text, font, size and width and kept while they are
// drawn. A picture or font that cannot be loaded is logged once and drawn as nothing (a missing
// font falls back to DejaVuSans in its style: "X-Bold" to "DejaVuSans-Bold"), so a broken file
// never stops a frame. The renderer must outlive the canvas, whose textures belong to it.
class SdlCanvas {
public:
    struct Options {
        // Where fonts are looked for, as FONT.ttf in a folder or one just inside it, in order.
        std::vector<std::filesystem::path> FontDirs = {
            "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype", "/usr/share/fonts"};
    };

    SdlCanvas(SDL_Renderer* renderer, Logger& log, Options options);
    SdlCanvas(SDL_Renderer* renderer, Logger& log) : SdlCanvas(renderer, log, Options{}) {}
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Clears the target to the list's colour and draws every command in order.
    void Draw(const DrawList& list);

    size_t LoadedPictures() const;
    size_t CachedTexts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
