#pragma once

#include <SDL_ttf.h>

#include <string>

namespace Engine {

// SDL_ttf, opened by the first canvas that draws a text rather than loaded with the program:
// its FreeType, HarfBuzz and GLib would otherwise join the symbol lookups of every library
// loaded after them, the GL driver's LLVM among them, and lengthen the start.
struct TtfLibrary {
    decltype(&TTF_Init) Init = nullptr;
    decltype(&TTF_Quit) Quit = nullptr;
    decltype(&TTF_OpenFont) OpenFont = nullptr;
    decltype(&TTF_CloseFont) CloseFont = nullptr;
    decltype(&TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&TTF_SizeUTF8) SizeUtf8 = nullptr;
    decltype(&TTF_RenderUTF8_Blended) RenderUtf8Blended = nullptr;

    // Opened once per process, from whichever thread comes first, and kept open; none when it
    // cannot be, `error` then saying why. Its errors are SDL's (SDL_GetError).
    static const TtfLibrary* Open(std::string& error);
};

}  // namespace Engine
