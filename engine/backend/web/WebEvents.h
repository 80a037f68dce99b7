#pragma once

#include <map>
#include <string>

#include "engine/input/PointerEvent.h"
#include "engine/render/Letterbox.h"

namespace Engine {

// What the page's events ask of the driver, one call each.
class WebEventTarget {
public:
    virtual ~WebEventTarget() = default;

    // A pointer change in the device's screen points (pixels, origin bottom-left, y up).
    virtual void Pointer(const PointerEvent& event) = 0;
    // Escape, or a phone browser's back key.
    virtual void Back() = 0;
    // F2: the ads test panel.
    virtual void TestPanel() = 0;
    // The page was hidden (true) or shown again (false).
    virtual void Pause(bool paused) = 0;
};

// Turns the canvas's pointer events into the engine's pointers: the mouse's left button, a pen
// and every finger alike, each held pointer keeping its id from press to release. Pointer 0 is
// the mouse or the first finger; further fingers take the lowest id nothing holds, in the order
// they touch. A mouse moving with no button held is no pointer. Positions arrive in CSS pixels
// from the canvas's corner and leave in the device's screen points through the letterbox.
class WebEvents {
public:
    enum class Phase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

    WebEvents(const Letterbox& letterbox, WebEventTarget& target)
        : _letterbox(letterbox), _target(target) {}
    ~WebEvents();
    WebEvents(const WebEvents&) = delete;
    WebEvents& operator=(const WebEvents&) = delete;

    // Listens to the page; false when there is no such canvas.
    bool Start(const std::string& selector);

    void Pointer(Phase phase, int browserId, float x, float y);
    // Releases every held pointer where it was last seen (the page lost the focus, so its
    // releases would never arrive).
    void ReleaseAll();

    int HeldPointers() const { return static_cast<int>(_held.size()); }

private:
    struct Held {
        int Id = 0;
        Vector2 At{};
    };

    static void OnPointer(void* user, int phase, int id, double x, double y, int mouse);
    static void OnKey(void* user, int action);
    static void OnShown(void* user, int visible);
    static void OnBlur(void* user);

    int FreePointer() const;

    const Letterbox& _letterbox;
    WebEventTarget& _target;
    bool _listening = false;
    // By the browser's pointer id.
    std::map<int, Held> _held;
};

}  // namespace Engine
