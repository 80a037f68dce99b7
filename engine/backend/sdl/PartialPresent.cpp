/*
 * Shows only the changed parts of a frame, by copying rectangles from the back buffer to an X11
 * window instead of swapping buffers. Find decides whether that applies: SDL on X11 with its
 * OpenGL renderer, a software GL behind it and the GLX copy extension present. Otherwise it
 * returns null. Show then flushes SDL's queued drawing, copies each part and pushes the requests
 * out. A copy leaves the back buffer intact, which lets the next frame redraw only what changes.
 */
#include "engine/backend/sdl/PartialPresent.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// GL and GLX as the renderer's library gives them: nothing here links against GL itself.
constexpr unsigned GlRenderer = 0x1F01;  // GL_RENDERER
using GetString = const unsigned char* (*)(unsigned);
using QueryExtensions = const char* (*)(Display*, int);
using CopySubBuffer = void (*)(Display*, unsigned long, int, int, int, int);
using Flush = int (*)(Display*);

bool IsSoftwareGl(const char* renderer) {
    if (renderer == nullptr) {
        return false;
    }
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (std::strstr(renderer, name) != nullptr) {
            return true;
        }
    }
    return false;
}

// Matches whole names in a space-separated list. A hit inside a longer name fails the test at one
// of its ends, and the search goes on one character later.
bool HasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr;
         at = std::strstr(at + 1, name)) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The connection and window belong to SDL and are only borrowed. Copy is set in any object Find
// returns, while FlushRequests may be null.
struct PartialPresent::Gl {
    Display* Connection = nullptr;
    ::Window Drawable = 0;
    CopySubBuffer Copy = nullptr;
    Flush FlushRequests = nullptr;
};

std::unique_ptr<PartialPresent> PartialPresent::Find(SDL_Window* window, SDL_Renderer* renderer,
                                                     Logger& log) {
    const char* video = SDL_GetCurrentVideoDriver();
    SDL_RendererInfo info{};
    if (video == nullptr || std::strcmp(video, "x11") != 0 ||
        SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::strcmp(info.name, "opengl") != 0) {
        return nullptr;
    }
    // glGetString answers for the current GL context and gives null without one, which then counts
    // as not software.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* gl =
        getString != nullptr ? reinterpret_cast<const char*>(getString(GlRenderer)) : nullptr;
    if (!IsSoftwareGl(gl)) {
        return nullptr;
    }
    SDL_SysWMinfo system;
    // SDL checks this version to know which struct layout the caller has, so it must be filled in
    // before the call.
    SDL_VERSION(&system.version);
    if (SDL_GetWindowWMInfo(window, &system) != SDL_TRUE || system.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    auto found = std::make_unique<Gl>();
    found->Connection = system.info.x11.display;
    found->Drawable = system.info.x11.window;
    auto query =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    found->Copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    // The extension string is asked as well as the pointer, since GLX may return an address for a
    // function the driver does not support.
    if (query == nullptr || found->Copy == nullptr ||
        !HasExtension(query(found->Connection, DefaultScreen(found->Connection)),
                      "GLX_MESA_copy_sub_buffer")) {
        log.Info(std::string("Software GL (") + gl +
                 ") cannot show part of a frame: every frame is drawn whole");
        return nullptr;
    }
    // The copies are X requests: sent at once, not when the next frame looks for events.
    found->FlushRequests = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    log.Info(std::string("Software GL (") + gl + "): each frame draws and shows only what changes");
    return std::unique_ptr<PartialPresent>(new PartialPresent(renderer, std::move(found)));
}

PartialPresent::PartialPresent(SDL_Renderer* renderer, std::unique_ptr<Gl> gl)
    : _renderer(renderer), _gl(std::move(gl)) {}

PartialPresent::~PartialPresent() = default;

void PartialPresent::Show(const std::vector<SDL_Rect>& parts, int drawableHeight) {
    if (parts.empty()) {
        return;
    }
    // SDL batches its draw calls, and any still queued would be missing from the back buffer when
    // it is copied.
    SDL_RenderFlush(_renderer);
    // Parts count from the top, GL from the bottom: at height 600, a part at y 100 and 50 high is
    // copied from row 450.
    for (const SDL_Rect& part : parts) {
        // GL counts rows from the bottom.
        _gl->Copy(_gl->Connection, _gl->Drawable, part.x, drawableHeight - part.y - part.h, part.w,
                  part.h);
    }
    if (_gl->FlushRequests != nullptr) {
        _gl->FlushRequests(_gl->Connection);
    }
}

}  // namespace Engine
