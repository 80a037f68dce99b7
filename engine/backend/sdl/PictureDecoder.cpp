#include "engine/backend/sdl/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>

namespace Engine {

void PictureDecoder::SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) {
        _worker.join();
    }
}

float PictureDecoder::Fit::ShareOf(int fileWidth, int fileHeight) const {
    float share = Scale;
    if (fileWidth > 0 && fileHeight > 0) {
        share = std::max({share, AtLeastWidth / fileWidth, AtLeastHeight / fileHeight});
    }
    if (Steps > 0) {
        share = std::max(std::ceil(share * Steps) / Steps, 1.0f / Steps);
    }
    if (LongestSide > 0 && fileWidth > 0 && fileHeight > 0) {
        share = std::min(share, static_cast<float>(LongestSide) / std::max(fileWidth, fileHeight));
    }
    return std::clamp(share, 0.0f, 1.0f);
}

namespace {

// The crop in the file's pixels, top-down, kept inside the file; the whole file without one.
SDL_Rect DecoderCropOf(const PictureDecoder::Fit& fit, int width, int height) {
    if (fit.CropWidth <= 0 || fit.CropHeight <= 0) {
        return {0, 0, width, height};
    }
    const int left = std::clamp(static_cast<int>(std::floor(fit.CropX)), 0, width - 1);
    const int right =
        std::clamp(static_cast<int>(std::ceil(fit.CropX + fit.CropWidth)), left + 1, width);
    const int bottom = std::clamp(static_cast<int>(std::floor(fit.CropY)), 0, height - 1);
    const int top =
        std::clamp(static_cast<int>(std::ceil(fit.CropY + fit.CropHeight)), bottom + 1, height);
    return {left, height - top, right - left, top - bottom};
}

}  // namespace

PictureDecoder::Decoded PictureDecoder::DecodeNow(const std::string& key, uint64_t ticket,
                                                  const Fit& fit) {
    Decoded decoded;
    decoded.Key = key;
    decoded.Ticket = ticket;
    if (key.empty()) {
        decoded.Error = "no file named";
        return decoded;
    }
    Pixels loaded(IMG_Load(key.c_str()));
    if (!loaded) {
        decoded.Error = IMG_GetError();
        return decoded;
    }
    // A PNG with alpha reads as RGBA already: no second copy of a large sheet.
    Pixels rgba = loaded->format->format == SDL_PIXELFORMAT_RGBA32
                      ? std::move(loaded)
                      : Pixels(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        decoded.Error = SDL_GetError();
        return decoded;
    }
    loaded.reset();
    decoded.FileWidth = rgba->w;
    decoded.FileHeight = rgba->h;
    const float scale = fit.ShareOf(rgba->w, rgba->h);
    const SDL_Rect region = DecoderCropOf(fit, rgba->w, rgba->h);
    decoded.RegionX = region.x;
    decoded.RegionY = rgba->h - region.y - region.h;
    decoded.RegionWidth = region.w;
    decoded.RegionHeight = region.h;
    // The region as a surface of its own over the file's pixels, no copy.
    Pixels part(SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<Uint8*>(rgba->pixels) + region.y * rgba->pitch + region.x * 4, region.w,
        region.h, 32, rgba->pitch, SDL_PIXELFORMAT_RGBA32));
    if (!part) {
        decoded.Error = SDL_GetError();
        return decoded;
    }
    const int width = std::clamp(static_cast<int>(std::ceil(region.w * scale)), 1, region.w);
    const int height = std::clamp(static_cast<int>(std::ceil(region.h * scale)), 1, region.h);
    decoded.Opaque = IsOpaque(part.get());
    if (width == rgba->w && height == rgba->h) {
        decoded.Surface = std::move(rgba);
        return decoded;
    }
    decoded.Surface = Shrink(part.get(), width, height);
    if (!decoded.Surface) {
        decoded.Error = SDL_GetError();
    }
    return decoded;
}

bool PictureDecoder::IsOpaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            if (row[x * 4 + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

void PictureDecoder::Queue(std::string key, uint64_t ticket, const Fit& fit) {
    {
        std::lock_guard lock(_mutex);
        _requests.push_back({std::move(key), ticket, fit});
        if (!_worker.joinable()) {
            _worker = std::thread([this] { Work(); });
        }
    }
    _wake.notify_one();
}

void PictureDecoder::TakeReady(size_t most, std::vector<Decoded>& into) {
    std::lock_guard lock(_mutex);
    for (; most > 0 && !_ready.empty(); --most) {
        into.push_back(std::move(_ready.front()));
        _ready.pop_front();
    }
}

size_t PictureDecoder::Outstanding() const {
    std::lock_guard lock(_mutex);
    return _requests.size() + _working + _ready.size();
}

std::optional<PictureDecoder::Decoded> PictureDecoder::Claim(uint64_t ticket) {
    std::unique_lock lock(_mutex);
    const auto queued = std::find_if(_requests.begin(), _requests.end(),
                                     [ticket](const Request& r) { return r.Ticket == ticket; });
    if (queued != _requests.end()) {
        _requests.erase(queued);
        return std::nullopt;
    }
    _answered.wait(lock, [&] { return _working == 0 || _workingTicket != ticket; });
    const auto ready = std::find_if(_ready.begin(), _ready.end(),
                                    [ticket](const Decoded& d) { return d.Ticket == ticket; });
    if (ready == _ready.end()) {
        return std::nullopt;
    }
    Decoded answer = std::move(*ready);
    _ready.erase(ready);
    return answer;
}

void PictureDecoder::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || !_requests.empty(); });
        if (_stop) {
            return;
        }
        Request request = std::move(_requests.front());
        _requests.pop_front();
        ++_working;
        _workingTicket = request.Ticket;
        lock.unlock();
        Decoded decoded = DecodeNow(request.Key, request.Ticket, request.Size);
        // A sheet's file-sized pixels are freed by now: give them back to the system, or this
        // thread's heap keeps the largest it ever read.
        malloc_trim(0);
        lock.lock();
        --_working;
        _workingTicket = 0;
        _ready.push_back(std::move(decoded));
        _answered.notify_all();
    }
}

PictureDecoder::Pixels PictureDecoder::Shrink(SDL_Surface* source, int width, int height) {
    Pixels shrunk(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!shrunk) {
        return shrunk;
    }
    const double stepX = static_cast<double>(source->w) / width;
    const double stepY = static_cast<double>(source->h) / height;
    // Each picture pixel averages the file pixels whose centres fall inside it (at least one).
    std::vector<int> firstColumn(width + 1);
    for (int x = 0; x <= width; ++x) {
        firstColumn[x] = std::min(source->w, static_cast<int>(std::lround(x * stepX)));
    }
    for (int y = 0; y < height; ++y) {
        const int top = std::min(source->h - 1, static_cast<int>(std::lround(y * stepY)));
        const int bottom =
            std::max(top + 1, std::min(source->h, static_cast<int>(std::lround((y + 1) * stepY))));
        auto* out = static_cast<Uint8*>(shrunk->pixels) + y * shrunk->pitch;
        for (int x = 0; x < width; ++x) {
            const int left = std::min(source->w - 1, firstColumn[x]);
            const int right = std::max(left + 1, firstColumn[x + 1]);
            uint64_t red = 0, green = 0, blue = 0, alpha = 0;
            for (int row = top; row < bottom; ++row) {
                const auto* in = static_cast<const Uint8*>(source->pixels) + row * source->pitch;
                for (int column = left; column < right; ++column) {
                    const Uint8* pixel = in + column * 4;
                    red += uint64_t{pixel[0]} * pixel[3];
                    green += uint64_t{pixel[1]} * pixel[3];
                    blue += uint64_t{pixel[2]} * pixel[3];
                    alpha += pixel[3];
                }
            }
            const uint64_t count = static_cast<uint64_t>(bottom - top) * (right - left);
            Uint8* pixel = out + x * 4;
            if (alpha == 0) {
                pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
                continue;
            }
            pixel[0] = static_cast<Uint8>((red + alpha / 2) / alpha);
            pixel[1] = static_cast<Uint8>((green + alpha / 2) / alpha);
            pixel[2] = static_cast<Uint8>((blue + alpha / 2) / alpha);
            pixel[3] = static_cast<Uint8>((alpha + count / 2) / count);
        }
    }
    return shrunk;
}

}  // namespace Engine
