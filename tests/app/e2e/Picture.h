#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace AppTests {

// A PNG file read back for checks: its size and its pixels as 0xRRGGBB.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;

    // None when the file is missing or no picture.
    static std::optional<Picture> Load(const std::filesystem::path& file);

    uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
    size_t DistinctColours() const;
    // The share of pixels within `tolerance` of the colour in every channel.
    double ShareNear(uint32_t rgb, int tolerance) const;
    // The mean difference per channel (0 to 255) to another picture of the same size, over the
    // rectangle (clipped to the picture).
    double MeanDifference(const Picture& other, int x, int y, int width, int height) const;
};

}  // namespace AppTests
