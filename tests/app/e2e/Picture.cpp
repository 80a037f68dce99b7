/*
 * Turns a PNG into packed 0xRRGGBB pixels and measures them, so tests can judge a frame without a
 * stored reference. Loading reads rows in order into one row-by-row array, which the measurements
 * then scan without changing it. Alpha is dropped on loading, so no measurement sees transparency.
 */
#include "tests/app/e2e/Picture.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/PngRows.h"

namespace AppTests {

namespace {

// Returns a signed int so callers can subtract two channels and take the absolute value; unsigned
// values would wrap. For 0x204060, shift 8 gives 0x40, or 64.
int Channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xff);
}

}  // namespace

std::optional<Picture> Picture::Load(const std::filesystem::path& file) {
    Engine::PngRows png;
    if (!png.Open(file)) {
        return std::nullopt;
    }
    Picture picture;
    picture.Width = png.Width();
    picture.Height = png.Height();
    picture.Pixels.reserve(static_cast<size_t>(png.Width()) * static_cast<size_t>(png.Height()));
    std::vector<uint8_t> row(static_cast<size_t>(png.Width()) * 4);
    for (int y = 0; y < png.Height(); ++y) {
        // One unreadable row discards the whole picture, so a returned one always has Width *
        // Height pixels.
        if (!png.Next(row.data())) {
            return std::nullopt;
        }
        for (int x = 0; x < png.Width(); ++x) {
            const uint8_t* p = row.data() + 4 * x;
            picture.Pixels.push_back((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
        }
    }
    return picture;
}

size_t Picture::DistinctColours() const {
    return std::unordered_set<uint32_t>(Pixels.begin(), Pixels.end()).size();
}

// The tolerance is inclusive and applies to each channel separately: with 10, a pixel off by 10 in
// all three still counts.
double Picture::ShareNear(uint32_t rgb, int tolerance) const {
    if (Pixels.empty()) {
        return 0;
    }
    const auto near = std::count_if(Pixels.begin(), Pixels.end(), [&](uint32_t pixel) {
        for (int shift : {16, 8, 0}) {
            if (std::abs(Channel(pixel, shift) - Channel(rgb, shift)) > tolerance) {
                return false;
            }
        }
        return true;
    });
    return static_cast<double>(near) / static_cast<double>(Pixels.size());
}

double Picture::MeanDifference(const Picture& other, int x, int y, int width, int height) const {
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    // The right and bottom edges are exclusive. With x = -5 and width = 20, columns 0 to 14 are
    // compared.
    const int right = std::min({Width, other.Width, x + width});
    const int bottom = std::min({Height, other.Height, y + height});
    double sum = 0;
    int64_t count = 0;
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            for (int shift : {16, 8, 0}) {
                sum += std::abs(Channel(At(column, row), shift) -
                                Channel(other.At(column, row), shift));
                ++count;
            }
        }
    }
    // A rectangle with nothing inside both pictures also gives 0, the same as identical pixels.
    return count > 0 ? sum / static_cast<double>(count) : 0;
}

}  // namespace AppTests
