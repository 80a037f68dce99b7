#include "tests/app/e2e/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace AppTests {

namespace {

int Channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xff);
}

}  // namespace

std::optional<Picture> Picture::Load(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    Picture picture;
    picture.Width = rgba->w;
    picture.Height = rgba->h;
    picture.Pixels.reserve(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + 4 * x;
            picture.Pixels.push_back((uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return picture;
}

size_t Picture::DistinctColours() const {
    return std::unordered_set<uint32_t>(Pixels.begin(), Pixels.end()).size();
}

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
    return count > 0 ? sum / static_cast<double>(count) : 0;
}

}  // namespace AppTests
