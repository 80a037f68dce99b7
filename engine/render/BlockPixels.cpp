/*
 * Compresses a picture by copying each 4×4 tile into a small buffer and passing it to stb_dxt,
 * whose implementation is compiled in here as static functions.
 */
#include "engine/render/BlockPixels.h"

#include <algorithm>
#include <cstring>

#define STB_DXT_STATIC
#define STB_DXT_IMPLEMENTATION
#include <stb_dxt.h>

namespace Engine {

BlockPixels BlockPixels::Compress(const uint8_t* pixels, int width, int height, size_t pitch) {
    BlockPixels out;
    out.Width = width;
    out.Height = height;
    // Rounds up to cover a partial block: width 10 gives 13 / 4 = 3.
    const int across = (width + 3) / 4;
    const int down = (height + 3) / 4;
    out.Blocks.resize(static_cast<size_t>(across) * down * BlockBytes);
    uint8_t block[16 * 4];
    uint8_t* into = out.Blocks.data();
    for (int by = 0; by < down; ++by) {
        for (int bx = 0; bx < across; ++bx) {
            for (int y = 0; y < 4; ++y) {
                // With height 6, the second row of blocks reads rows 4, 5, 5, 5.
                const int row = std::min(by * 4 + y, height - 1);
                const uint8_t* line = pixels + static_cast<size_t>(row) * pitch;
                for (int x = 0; x < 4; ++x) {
                    const int column = std::min(bx * 4 + x, width - 1);
                    std::memcpy(block + (y * 4 + x) * 4, line + column * 4, 4);
                }
            }
            // The 1 asks for an alpha block too, which makes the output 16 bytes, matching
            // BlockBytes.
            stb_compress_dxt_block(into, block, 1, STB_DXT_HIGHQUAL);
            into += BlockBytes;
        }
    }
    return out;
}

}  // namespace Engine
