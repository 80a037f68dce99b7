// The smallest program that does what the game's window needs from SDL: a window with a
// renderer made as the game makes it, a sound device opened as the game opens it, frames
// presented with vsync. Its memory, start-up time and frame rate are the floor the game's
// window figures are compared against.
//
//   plain_sdl [SECONDS] [DEVICE_WIDTHxDEVICE_HEIGHT] [--picture]
//
// With --picture it also draws one small picture each frame, blended and smoothed as the
// game's are: the least any program that shows a picture pays the GL driver (a software one
// compiles its drawing code at the first such draw, and keeps that code in memory).
//
// Prints "first-frame-realtime-ns N" (CLOCK_REALTIME) at its first present, and at the end
// "frames N", "seconds S" and "fps F".

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// As the game: the window takes at most this share of the desktop at the device's aspect.
constexpr float DesktopShare = 0.8f;
constexpr int AudioRate = 48000;
constexpr int AudioChannels = 2;
constexpr int AudioBufferFrames = 1024;

long long RealtimeNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void Silence(void*, Uint8* stream, int bytes) {
    std::fill(stream, stream + bytes, Uint8{0});
}

bool ParseSize(const char* text, int& width, int& height) {
    return std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

// A 64-pixel square of half-clear orange, as a texture the game would make from a picture.
SDL_Texture* MakePicture(SDL_Renderer* renderer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_FillRect(surface, nullptr, 0x80ff8040);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    const bool drawPicture = argc > 1 && std::string(argv[argc - 1]) == "--picture";
    if (drawPicture) {
        --argc;
    }
    double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    int deviceWidth = 1920;
    int deviceHeight = 1080;
    if (seconds <= 0 || (argc > 2 && !ParseSize(argv[2], deviceWidth, deviceHeight))) {
        std::fprintf(stderr, "usage: plain_sdl [SECONDS] [WIDTHxHEIGHT] [--picture]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "plain_sdl: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Rect usable{0, 0, 1280, 800};
    SDL_GetDisplayUsableBounds(0, &usable);
    const float scale =
        std::min(usable.w * DesktopShare / deviceWidth, usable.h * DesktopShare / deviceHeight);
    SDL_Window* window =
        SDL_CreateWindow("plain_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, static_cast<int>(std::floor(deviceWidth * scale))),
                         std::max(1, static_cast<int>(std::floor(deviceHeight * scale))),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1,
                                    SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                        SDL_RENDERER_PRESENTVSYNC)
               : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "plain_sdl: no window or renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want{};
    want.freq = AudioRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioChannels;
    want.samples = AudioBufferFrames;
    want.callback = &Silence;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID sound =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (sound == 0) {
        std::fprintf(stderr, "plain_sdl: no sound device, going on without: %s\n", SDL_GetError());
    } else {
        SDL_PauseAudioDevice(sound, 0);
    }

    SDL_Texture* picture = drawPicture ? MakePicture(renderer) : nullptr;
    if (drawPicture && picture == nullptr) {
        std::fprintf(stderr, "plain_sdl: cannot make the picture: %s\n", SDL_GetError());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    long long frames = 0;
    bool quit = false;
    while (!quit && std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            quit = quit || event.type == SDL_QUIT;
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (picture != nullptr) {
            const SDL_Rect where{16, 16, 320, 320};
            SDL_RenderCopy(renderer, picture, nullptr, &where);
        }
        SDL_RenderPresent(renderer);
        if (frames++ == 0) {
            std::printf("first-frame-realtime-ns %lld\n", RealtimeNs());
            std::fflush(stdout);
        }
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("frames %lld\nseconds %.3f\nfps %.2f\n", frames, elapsed, frames / elapsed);

    if (picture != nullptr) {
        SDL_DestroyTexture(picture);
    }
    if (sound != 0) {
        SDL_CloseAudioDevice(sound);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
