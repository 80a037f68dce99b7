#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace Engine {

// A picture's pixels as S3TC blocks (BC3: DXT5) of 4×4 pixels, 16 bytes each, which a GL
// driver samples as they are: a quarter of their RGBA size. Blocks run left to right, top to
// bottom; a picture whose sides are not fours repeats its last column and row into the
// blocks' spare pixels, which are never drawn.
struct BlockPixels {
    static constexpr size_t BlockBytes = 16;

    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Blocks;

    // `rgba` in SDL_PIXELFORMAT_RGBA32.
    static BlockPixels Compress(const SDL_Surface& rgba);
};

}  // namespace Engine
