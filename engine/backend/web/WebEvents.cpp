/*
 * Keeps a table from the browser's pointer ids to the engine's small ones, and tells the target of
 * each change. The page calls the static functions with the object's address, and they pass the
 * call on to the object or its target. A pointer enters the table on its press and leaves it on
 * release, cancel or loss of focus.
 */
#include "engine/backend/web/WebEvents.h"

extern "C" {
using GlimmoPointerCall = void (*)(void*, int, int, double, double, int);
using GlimmoIntCall = void (*)(void*, int);
using GlimmoCall = void (*)(void*);
int glimmo_web_events_start(const char* selector, void* user, GlimmoPointerCall pointer,
                            GlimmoIntCall key, GlimmoIntCall shown, GlimmoCall blur);
void glimmo_web_events_stop();
}

namespace Engine {

WebEvents::~WebEvents() {
    // The page holds this object's raw address while listening, so it must be told to stop before
    // the object goes.
    if (_listening) {
        glimmo_web_events_stop();
    }
}

bool WebEvents::Start(const std::string& selector) {
    _listening =
        glimmo_web_events_start(selector.c_str(), this, &WebEvents::OnPointer, &WebEvents::OnKey,
                                &WebEvents::OnShown, &WebEvents::OnBlur) != 0;
    return _listening;
}

// Tries ids upwards from 0: with 0 and 2 held it returns 1. It ends because the table is finite.
int WebEvents::FreePointer() const {
    for (int id = 0;; ++id) {
        bool taken = false;
        for (const auto& [browserId, held] : _held) {
            taken = taken || held.Id == id;
        }
        if (!taken) {
            return id;
        }
    }
}

void WebEvents::Pointer(Phase phase, int browserId, float x, float y) {
    const Vector2 at = _letterbox.WindowToDevice(x, y);
    auto held = _held.find(browserId);
    if (phase == Phase::Down) {
        if (held != _held.end()) {
            return;  // a press the page already told
        }
        const int id = FreePointer();
        _held[browserId] = {id, at};
        _target.Pointer({PointerPhase::Down, id, at});
        return;
    }
    // Covers a mouse moving with no button held, and a release that comes after ReleaseAll has
    // already ended the press.
    if (held == _held.end()) {
        return;
    }
    const int id = held->second.Id;
    if (phase == Phase::Move) {
        held->second.At = at;
        _target.Pointer({PointerPhase::Move, id, at});
        return;
    }
    // A cancelled touch (the browser took the gesture) ends where it was last seen.
    const Vector2 end = phase == Phase::Cancel ? held->second.At : at;
    // Erased before the target hears of it, so the id is free again by then; id and end were
    // copied out first.
    _held.erase(held);
    _target.Pointer({PointerPhase::Up, id, end});
}

void WebEvents::ReleaseAll() {
    std::map<int, Held> held;
    // The table is emptied before the calls, so the target finds no pointer held while it handles
    // them.
    held.swap(_held);
    for (const auto& [browserId, pointer] : held) {
        _target.Pointer({PointerPhase::Up, pointer.Id, pointer.At});
    }
}

void WebEvents::OnPointer(void* user, int phase, int id, double x, double y, int) {
    static_cast<WebEvents*>(user)->Pointer(static_cast<Phase>(phase), id, static_cast<float>(x),
                                           static_cast<float>(y));
}

void WebEvents::OnKey(void* user, int action) {
    WebEventTarget& target = static_cast<WebEvents*>(user)->_target;
    if (action == 0) {
        target.Back();
    } else if (action == 1) {
        target.TestPanel();
    }
}

void WebEvents::OnShown(void* user, int visible) {
    static_cast<WebEvents*>(user)->_target.Pause(visible == 0);
}

void WebEvents::OnBlur(void* user) {
    static_cast<WebEvents*>(user)->ReleaseAll();
}

}  // namespace Engine
