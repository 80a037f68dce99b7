#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "engine/render/Letterbox.h"
#include "engine/input/PointerEvent.h"

union SDL_Event;

namespace Engine {

// What the window's events ask of the driver, one call each.
class SdlEventTarget {
public:
    virtual ~SdlEventTarget() = default;

    // A pointer change in the device's screen points (pixels, origin bottom-left, y up).
    virtual void Pointer(const PointerEvent& event) = 0;
    // Escape or the Android back key.
    virtual void Back() = 0;
    // F11 or Alt+Enter.
    virtual void ToggleFullscreen() = 0;
    // F2: the ads test panel.
    virtual void TestPanel() = 0;
    // The window's close button (or the system asking the app to end).
    virtual void Quit() = 0;
    // The window was minimised (true) or came back from it (false).
    virtual void Pause(bool paused) = 0;
    // The window was uncovered: what it showed must be shown again.
    virtual void Exposed() = 0;
};

// Turns SDL's events into the engine's: the left mouse button and fingers into pointers, the
// keys players expect into actions, the window's life into quit and pause. A drag with the
// mouse is a finger: moves count only while the button is held. Pointer 0 is the mouse or the
// first finger while the mouse is up; further fingers take 1, 2, ... in the order they touch.
// Mouse events SDL makes up from touches are left out, so a finger is never counted twice.
class SdlEvents {
public:
    void Handle(const SDL_Event& event, const Letterbox& letterbox, SdlEventTarget& target);

    // Releases every held pointer where it was last seen (the window lost the focus, so its
    // releases would never arrive).
    void ReleaseAll(SdlEventTarget& target);

    int HeldPointers() const { return static_cast<int>(_held.size()); }

private:
    using FingerKey = std::pair<int64_t, int64_t>;  // touch device, finger

    void MouseButton(const SDL_Event& event, const Letterbox& letterbox, SdlEventTarget& target);
    void MouseMotion(const SDL_Event& event, const Letterbox& letterbox, SdlEventTarget& target);
    void Finger(const SDL_Event& event, const Letterbox& letterbox, SdlEventTarget& target);
    void Key(const SDL_Event& event, SdlEventTarget& target);
    void Window(const SDL_Event& event, SdlEventTarget& target);

    // The lowest pointer id no mouse or finger holds.
    int FreePointerForFinger() const;
    void Send(SdlEventTarget& target, PointerPhase phase, int pointer, Vector2 at);

    bool _mouseHeld = false;
    bool _minimised = false;
    std::map<FingerKey, int> _fingers;
    // Every held pointer, mouse or finger, with where it was last seen.
    std::map<int, Vector2> _held;
};

}  // namespace Engine
