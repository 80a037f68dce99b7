#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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

    // `rgba`: bytes R, G, B, A for each pixel, rows `pitch` bytes apart, top row first.
    static BlockPixels Compress(const uint8_t* rgba, int width, int height, size_t pitch);
};

}  // namespace Engine
