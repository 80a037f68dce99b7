#pragma once

#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;

namespace Engine {

class Logger;

// Shows a frame by copying only the parts of the window's back buffer that changed onto the
// window (GLX_MESA_copy_sub_buffer), never swapping it: the back buffer keeps every pixel, so
// the next frame draws only what it changes. Only for a software GL renderer under X11, where
// every swap copies the whole window and every full frame fills it on the processor; a GPU
// swaps in step with the display for nothing, and keeps its swaps.
class PartialPresent {
public:
    // None when the window's renderer is not software GL under X11, or its GL cannot copy
    // part of the back buffer.
    static std::unique_ptr<PartialPresent> Find(SDL_Window* window, SDL_Renderer* renderer,
                                                Logger& log);
    ~PartialPresent();
    PartialPresent(const PartialPresent&) = delete;
    PartialPresent& operator=(const PartialPresent&) = delete;

    // Copies these rectangles of the back buffer (drawable pixels, origin top-left) onto the
    // window, once what was drawn into them is done.
    void Show(const std::vector<SDL_Rect>& parts, int drawableHeight);

private:
    struct Gl;
    PartialPresent(SDL_Renderer* renderer, std::unique_ptr<Gl> gl);
    SDL_Renderer* _renderer;
    std::unique_ptr<Gl> _gl;
};

}  // namespace Engine
