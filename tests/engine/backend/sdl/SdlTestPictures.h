/*
 * Packs and compares colours, writes and reads small PNG files and finds the bounds of what was
 * drawn, for the SDL backend tests. One pixel layout, 0xRRGGBBAA with rows from the top, ties the
 * helpers together: a packed colour can fill a block, come back from a file or a frame, and be
 * compared as a plain number. The functions are inline, constexpr or templates, so several test
 * sources can include them.
 */
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/PngRows.h"
#include "engine/render/DrawList.h"

namespace EngineTests {

// 0xRRGGBBAA, as SdlOffscreen::PixelAt gives it.
constexpr uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Widened before shifting: a uint8_t would become an int, too small for 255 << 24. Rgba(255,
    // 128, 0) gives 0xFF8000FF.
    return (uint32_t{r} << 24) | (uint32_t{g} << 16) | (uint32_t{b} << 8) | uint32_t{a};
}

// Blending rounds either way: each channel within one step (or `steps`).
inline ::testing::AssertionResult SameColour(uint32_t actual, uint32_t expected, int steps = 1) {
    // Goes channel by channel, since one step in red changes the whole number by 0x01000000.
    // 0x7F0000FF and 0x800000FF are one step apart and pass.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > steps) {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

// A picture of solid blocks, `block` pixels square, rows top first, written as a PNG.
inline void WriteBlocksPng(const std::filesystem::path& file,
                           const std::vector<std::vector<uint32_t>>& rows, int block) {
    const int height = static_cast<int>(rows.size()) * block;
    // The first row sets the width, so `rows` must not be empty. A longer row is clipped, and a
    // shorter one leaves its end unfilled.
    const int width = static_cast<int>(rows.front().size()) * block;
    // RGBA32 keeps the bytes in the order R, G, B, A on either endianness, so the pixels can go to
    // Write as they lie in memory.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const uint32_t colour = rows[r][c];
            SDL_Rect rect{static_cast<int>(c) * block, static_cast<int>(r) * block, block, block};
            SDL_FillRect(surface, &rect,
                         SDL_MapRGBA(surface->format, colour >> 24, (colour >> 16) & 0xFF,
                                     (colour >> 8) & 0xFF, colour & 0xFF));
        }
    }
    std::string error;
    Engine::PngRows::Write(file, static_cast<const uint8_t*>(surface->pixels), width, height,
                           surface->pitch, error);
    SDL_FreeSurface(surface);
}

// Every pixel of a PNG file as 0xRRGGBBAA, rows top first; none when it cannot be read.
struct PngPixels {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    // Does no range check, so x and y have to lie inside the picture. With a Width of 96, (10, 2)
    // is entry 202.
    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

inline std::optional<PngPixels> ReadPng(const std::filesystem::path& file) {
    Engine::PngRows png;
    if (!png.Open(file)) {
        return std::nullopt;
    }
    PngPixels pixels{png.Width(), png.Height(), {}};
    std::vector<uint8_t> row(static_cast<size_t>(png.Width()) * 4);
    for (int y = 0; y < png.Height(); ++y) {
        // A picture that fails partway gives nothing, not the rows read so far.
        if (!png.Next(row.data())) {
            return std::nullopt;
        }
        for (int x = 0; x < png.Width(); ++x) {
            const uint8_t* p = row.data() + x * 4;
            pixels.Pixels.push_back(Rgba(p[0], p[1], p[2], p[3]));
        }
    }
    return pixels;
}

// The smallest rectangle holding every pixel that differs from `background`; empty when none.
template <typename Frame>
Engine::DrawRect InkBounds(const Frame& frame, int width, int height, uint32_t background) {
    // Starts inside out, so the first differing pixel sets all four sides; `right` stays -1 when
    // there is none.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (frame.PixelAt(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    // Both ends count: ink in columns 60 to 69 is 69 - 60 + 1 = 10 wide.
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right - left + 1),
            static_cast<float>(bottom - top + 1)};
}

}  // namespace EngineTests
