/*
 * Cuts a surface into 4×4 tiles, copies each into a small contiguous buffer and has stb_dxt
 * compress it into the next 16 bytes of the result.
 */
#include "engine/backend/sdl/BlockPixels.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

namespace Engine {

BlockPixels BlockPixels::Compress(const SDL_Surface& rgba) {
    BlockPixels out;
    out.Width = rgba.w;
    out.Height = rgba.h;
    // Rounded up, so a width of 5 takes two blocks.
    const int across = (rgba.w + 3) / 4;
    const int down = (rgba.h + 3) / 4;
    out.Blocks.resize(static_cast<size_t>(across) * down * BlockBytes);
    const auto* pixels = static_cast<const uint8_t*>(rgba.pixels);
    uint8_t block[16 * 4];
    uint8_t* into = out.Blocks.data();
    for (int by = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx) {
            for (int y = 0; y < 4; ++y) {
                const int row = std::min(by * 4 + y, rgba.h - 1);
                const uint8_t* line = pixels + static_cast<size_t>(row) * rgba.pitch;
                for (int x = 0; x < 4; ++x) {
                    // Clamped to the last column: at width 5 the second block reads column 4 four
                    // times instead of running past the row.
                    const int column = std::min(bx * 4 + x, rgba.w - 1);
                    std::memcpy(block + (y * 4 + x) * 4, line + column * 4, 4);
                }
            }
            // The 1 asks for an alpha block too, which makes the output 16 bytes rather than 8.
            stb_compress_dxt_block(into, block, 1, STB_DXT_HIGHQUAL);
            into += BlockBytes;
        }
    }
    return out;
}

}  // namespace Engine
