#include "engine/backend/sdl/TtfLibrary.h"

#include <mutex>

#include "engine/core/SharedLibrary.h"

namespace Engine {

namespace {

// The shared library the headers were written for (libsdl2-ttf's).
constexpr const char* TtfFile = "libSDL2_ttf-2.0.so.0";

}  // namespace

const TtfLibrary* TtfLibrary::Open(std::string& error) {
    static std::once_flag once;
    static TtfLibrary ttf;
    static std::string why;
    static bool ready = false;
    std::call_once(once, [] {
        void* library = OpenSharedLibrary(TtfFile, why);
        if (library == nullptr) {
            return;
        }
        std::string missing;
        FindSharedFunction(library, "TTF_Init", ttf.Init, missing);
        FindSharedFunction(library, "TTF_Quit", ttf.Quit, missing);
        FindSharedFunction(library, "TTF_OpenFont", ttf.OpenFont, missing);
        FindSharedFunction(library, "TTF_CloseFont", ttf.CloseFont, missing);
        FindSharedFunction(library, "TTF_FontLineSkip", ttf.FontLineSkip, missing);
        FindSharedFunction(library, "TTF_SizeUTF8", ttf.SizeUtf8, missing);
        FindSharedFunction(library, "TTF_RenderUTF8_Blended", ttf.RenderUtf8Blended, missing);
        if (!missing.empty()) {
            why = std::string(TtfFile) + " has no " + missing;
            return;
        }
        ready = true;
    });
    if (!ready) {
        error = why;
        return nullptr;
    }
    return &ttf;
}

}  // namespace Engine
