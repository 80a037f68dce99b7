#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/BlockPixels.h"

struct SDL_Surface;

namespace Engine {

// Reads PNG files into memory as RGBA pixels, shrunk to the share of their size they are drawn
// at (by AreaShrinker, as their rows come), either at once or on a worker thread of its own
// (started on the first queued file), and compressed there when asked (BlockPixels). No
// renderer here: what draws turns the pixels into textures on its own thread.
class PictureDecoder {
public:
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const;
    };
    using Pixels = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

    struct Decoded {
        std::string Key;
        // Given with the request, handed back: what asked can tell an answer it no longer wants.
        uint64_t Ticket = 0;
        // None when the file cannot be read (Error then says why), or when it was compressed
        // into Blocks.
        Pixels Surface;
        std::optional<BlockPixels> Blocks;
        std::string Error;
        // The file's own size; the surface's is at most that.
        int FileWidth = 0;
        int FileHeight = 0;
        // Every pixel fully covers: drawn without blending, it looks the same for less.
        bool Opaque = false;
        // The part of the file the surface holds, as sprites count (x from the left, y from
        // the bottom): the whole file unless cropped.
        int RegionX = 0, RegionY = 0, RegionWidth = 0, RegionHeight = 0;

        bool Read() const { return Surface || Blocks; }
        // The size it is held at (0 when not read).
        int Width() const;
        int Height() const;
    };

    // The pictures worth compressing: a character's or a slot's sheet (a quarter of their
    // memory, for a small cost in fidelity); icons, buttons and panels stay exact.
    static constexpr int CompressFromPixels = 512 * 512;
    // Nor is a picture whose pixels nearly all cover (a backdrop, with at most a soft edge or a
    // cut-out): its smooth skies would band at S3TC's 5 and 6 bits a colour. Sheets of
    // sprites have room around each.
    static constexpr double BackdropCovers = 0.95;

    PictureDecoder() = default;
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // How large a picture is kept, as a share of its file's size (0 to 1, each side at least
    // one pixel).
    struct Fit {
        float Scale = 1;
        // Its whole file is drawn this large (pixels): at least that share, too.
        float AtLeastWidth = 0;
        float AtLeastHeight = 0;
        // Above 0: shares rounded up to 1/Steps (and at least that).
        float Steps = 0;
        // Above 0: no larger than this on its longer side.
        int LongestSide = 0;
        // Above 0 in size: only this part of the file is kept, in its pixels as sprites count
        // them (x from the left, y from the bottom).
        float CropX = 0, CropY = 0, CropWidth = 0, CropHeight = 0;
        // A sheet held at CompressFromPixels or more comes back as blocks, not pixels.
        bool Compress = false;

        float ShareOf(int fileWidth, int fileHeight) const;
    };

    // Reads the file `key` at the size `fit` gives, now.
    static Decoded DecodeNow(const std::string& key, uint64_t ticket, const Fit& fit);
    // The same on the worker thread; the answer waits in TakeReady.
    void Queue(std::string key, uint64_t ticket, const Fit& fit);
    // Moves at most `most` answers into `into` (appended), oldest first.
    void TakeReady(size_t most, std::vector<Decoded>& into);
    // Files queued or decoded and not yet taken.
    size_t Outstanding() const;
    // The answer to `ticket` for a frame that cannot wait for the next: taken if ready, waited
    // for if the worker is reading it; none if it is still queued (the request is dropped: read
    // it now) or unknown.
    std::optional<Decoded> Claim(uint64_t ticket);

private:
    struct Request {
        std::string Key;
        uint64_t Ticket = 0;
        Fit Size;
    };
    void Work();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Request> _requests;
    std::deque<Decoded> _ready;
    size_t _working = 0;
    uint64_t _workingTicket = 0;
    std::condition_variable _answered;
    bool _stop = false;
    std::thread _worker;
};

}  // namespace Engine
