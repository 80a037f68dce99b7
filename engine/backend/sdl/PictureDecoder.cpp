/*
 * Turns a PNG file into an RGBA surface or compressed blocks, cropped and shrunk on the way.
 * DecodeNow works from its arguments alone, so Work can call it with the mutex released. A queued
 * file goes from _requests through _working to _ready, each move made under _mutex, and leaves
 * through TakeReady or Claim. _wake tells the worker of a request or the stop; _answered tells a
 * waiting Claim that a read has ended.
 */
#include "engine/backend/sdl/PictureDecoder.h"

#include "engine/backend/sdl/AreaShrinker.h"
#include "engine/backend/sdl/PngRows.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace Engine {

void PictureDecoder::SurfaceDeleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

PictureDecoder::~PictureDecoder() {
    {
        // The flag is set under the lock so the worker cannot test it, find nothing to do and then
        // sleep through the notify. A file being decoded is finished before the join returns;
        // requests still queued are dropped.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) {
        _worker.join();
    }
}

int PictureDecoder::Decoded::Width() const {
    return Blocks ? Blocks->Width : Surface ? Surface->w : 0;
}

int PictureDecoder::Decoded::Height() const {
    return Blocks ? Blocks->Height : Surface ? Surface->h : 0;
}

// Each step works on the last one's result. A 1000x500 file with Scale 0.3 and AtLeastWidth 400
// starts at 0.4; Steps 8 lifts that to ceil(3.2) / 8 = 0.5; LongestSide 400 brings it back to 0.4,
// since the cap comes last and need not land on a step.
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
    // Rounded outward to keep partly covered pixels, with at least one pixel left even for a crop
    // beyond the file. In a file 100 high, CropY 10.5 and CropHeight 20 give bottom 10 and top 31:
    // rows 69 to 89 from the top.
    const int left = std::clamp(static_cast<int>(std::floor(fit.CropX)), 0, width - 1);
    const int right =
        std::clamp(static_cast<int>(std::ceil(fit.CropX + fit.CropWidth)), left + 1, width);
    const int bottom = std::clamp(static_cast<int>(std::floor(fit.CropY)), 0, height - 1);
    const int top =
        std::clamp(static_cast<int>(std::ceil(fit.CropY + fit.CropHeight)), bottom + 1, height);
    return {left, height - top, right - left, top - bottom};
}

size_t OpaqueIn(const uint8_t* row, int width) {
    size_t opaque = 0;
    for (int x = 0; x < width; ++x) {
        opaque += row[x * 4 + 3] == 255;
    }
    return opaque;
}

// The file's rows down to the region's last, its part of each copied into `into` or shrunk
// into it as they come: never more than one row of the file's size in memory.
bool ReadRegion(PngRows& file, const SDL_Rect& region, SDL_Surface& into, size_t& opaque,
                std::string& error) {
    std::vector<uint8_t> row(static_cast<size_t>(file.Width()) * 4);
    auto* pixels = static_cast<uint8_t*>(into.pixels);
    const bool sameSize = into.w == region.w && into.h == region.h;
    std::optional<AreaShrinker> shrinker;
    if (!sameSize) {
        shrinker.emplace(region.w, region.h, pixels, into.w, into.h, into.pitch);
    }
    opaque = 0;
    // Rows come only in order, so those above the region are read and passed over; the loop ends
    // with the region's last row and asks for none below it.
    for (int y = 0; y < region.y + region.h; ++y) {
        if (!file.Next(row.data())) {
            error = file.Error();
            return false;
        }
        if (y < region.y) {
            continue;
        }
        const uint8_t* part = row.data() + static_cast<size_t>(region.x) * 4;
        opaque += OpaqueIn(part, region.w);
        if (sameSize) {
            std::memcpy(pixels + static_cast<size_t>(y - region.y) * into.pitch, part,
                        static_cast<size_t>(region.w) * 4);
        } else {
            shrinker->Take(part);
        }
    }
    return true;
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
    PngRows file;
    if (!file.Open(key)) {
        decoded.Error = file.Error();
        return decoded;
    }
    decoded.FileWidth = file.Width();
    decoded.FileHeight = file.Height();
    // The share is taken from the whole file even when cropping, so a part keeps the scale the
    // full picture would have.
    const float scale = fit.ShareOf(file.Width(), file.Height());
    const SDL_Rect region = DecoderCropOf(fit, file.Width(), file.Height());
    decoded.RegionX = region.x;
    decoded.RegionY = file.Height() - region.y - region.h;
    decoded.RegionWidth = region.w;
    decoded.RegionHeight = region.h;
    // Rounded up and held between one pixel and the region's own size: 333 pixels at 0.5 become
    // 167, and a share of 0 still gives 1.
    const int width = std::clamp(static_cast<int>(std::ceil(region.w * scale)), 1, region.w);
    const int height = std::clamp(static_cast<int>(std::ceil(region.h * scale)), 1, region.h);
    Pixels pixels(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!pixels) {
        decoded.Error = SDL_GetError();
        return decoded;
    }
    size_t opaque = 0;
    if (!ReadRegion(file, region, *pixels, opaque, decoded.Error)) {
        return decoded;
    }
    const size_t area = static_cast<size_t>(region.w) * region.h;
    // Both tests count the region's pixels before shrinking. Of 1000 by 1000, a single pixel short
    // of full cover clears Opaque, while 950,000 covering ones already make a backdrop.
    decoded.Opaque = opaque == area;
    const bool backdrop = static_cast<double>(opaque) >= area * BackdropCovers;
    if (fit.Compress && !backdrop && width * height >= CompressFromPixels) {
        decoded.Blocks =
            BlockPixels::Compress(static_cast<const uint8_t*>(pixels->pixels), pixels->w, pixels->h,
                                  static_cast<size_t>(pixels->pitch));
    } else {
        decoded.Surface = std::move(pixels);
    }
    return decoded;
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
    // _working stands for the file out being decoded, so none drops out of the count between the
    // two lists.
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
    // Waiting releases the lock so the worker can finish. It clears _working and adds the answer
    // in one hold of the lock, so a file that was being read is in _ready once this returns.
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
        // The slow read runs unlocked, so the other methods need not wait for it. _workingTicket
        // is set before this, so that Claim can see which file is out.
        lock.unlock();
        Decoded decoded = DecodeNow(request.Key, request.Ticket, request.Size);
        // What the read left free in the heaps (its rows, libpng's buffers, pages between the
        // main thread's uploads) goes back to the system rather than staying held.
        malloc_trim(0);
        lock.lock();
        --_working;
        _workingTicket = 0;
        _ready.push_back(std::move(decoded));
        _answered.notify_all();
    }
}

}  // namespace Engine
