/*
 * Fills a table of SDL_ttf function pointers from the shared library at run time, so callers reach
 * the font functions through the table Open returns.
 */
#include "engine/backend/sdl/TtfLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace Engine {

namespace {

// The shared library the headers were written for (libsdl2-ttf's).
constexpr const char* TtfFile = "libSDL2_ttf-2.0.so.0";

bool FillTtf(void* library, TtfLibrary& ttf, std::string& why) {
    std::string missing;
    FindSharedFunction(library, "TTF_Init", ttf.Init, missing);
    FindSharedFunction(library, "TTF_Quit", ttf.Quit, missing);
    FindSharedFunction(library, "TTF_OpenFont", ttf.OpenFont, missing);
    FindSharedFunction(library, "TTF_CloseFont", ttf.CloseFont, missing);
    FindSharedFunction(library, "TTF_FontLineSkip", ttf.FontLineSkip, missing);
    FindSharedFunction(library, "TTF_SizeUTF8", ttf.SizeUtf8, missing);
    FindSharedFunction(library, "TTF_RenderUTF8_Blended", ttf.RenderUtf8Blended, missing);
    // Checked once after all the lookups, so `why` is built from everything gathered in `missing`;
    // a single absent function makes the whole fill fail.
    if (!missing.empty()) {
        why = std::string(TtfFile) + " has no " + missing;
        return false;
    }
    return true;
}

}  // namespace

const TtfLibrary* TtfLibrary::Open(std::string& error) {
    return OpenSharedTable<TtfLibrary>(TtfFile, &FillTtf, error);
}

}  // namespace Engine
