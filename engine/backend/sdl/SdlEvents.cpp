/*
 * Sorts SDL events by type and turns them into calls on a target object. Mouse and finger handlers
 * convert positions through the letterbox and then share one sender, which updates the table of
 * held pointers before the target hears of the change. Through that table mouse and fingers share
 * one set of ids: a new finger looks there for a free id, and a mouse press checks it before
 * taking the primary one. Losing the focus empties the table with a release for what it held.
 */
#include "engine/backend/sdl/SdlEvents.h"

#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"

namespace Engine {

void SdlEvents::Handle(const SDL_Event& event, const Letterbox& letterbox, SdlEventTarget& target) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            MouseButton(event, letterbox, target);
            break;
        case SDL_MOUSEMOTION:
            MouseMotion(event, letterbox, target);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(event, letterbox, target);
            break;
        case SDL_KEYDOWN:
            Key(event, target);
            break;
        case SDL_WINDOWEVENT:
            Window(event, target);
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            target.Quit();
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            // The flag is shared with the minimise and restore cases in Window. Where the system
            // reports both, the first one pauses and the second finds the flag set, so pauses and
            // resumes reach the target in pairs.
            if (!_minimised) {
                _minimised = true;
                target.Pause(true);
            }
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            if (_minimised) {
                _minimised = false;
                target.Pause(false);
            }
            break;
        default:
            break;
    }
}

void SdlEvents::Send(SdlEventTarget& target, PointerPhase phase, int pointer, Vector2 at) {
    if (phase == PointerPhase::Up) {
        // The table changes before the target is called, so HeldPointers() asked from inside
        // Pointer already counts this event.
        _held.erase(pointer);
    } else {
        _held[pointer] = at;
    }
    target.Pointer({phase, pointer, at});
}

void SdlEvents::MouseButton(const SDL_Event& event, const Letterbox& letterbox,
                            SdlEventTarget& target) {
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
        return;
    }
    const Vector2 at =
        letterbox.WindowToDevice(static_cast<float>(button.x), static_cast<float>(button.y));
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A finger already holds pointer 0: the mouse waits until it is lifted.
        if (_mouseHeld || _held.contains(Input::PrimaryPointer)) {
            // _mouseHeld stays false here, so the moves and the release of this press are dropped
            // too: the mouse needs a new press once pointer 0 is free.
            return;
        }
        _mouseHeld = true;
        Send(target, PointerPhase::Down, Input::PrimaryPointer, at);
    } else if (_mouseHeld) {
        _mouseHeld = false;
        Send(target, PointerPhase::Up, Input::PrimaryPointer, at);
    }
}

void SdlEvents::MouseMotion(const SDL_Event& event, const Letterbox& letterbox,
                            SdlEventTarget& target) {
    const SDL_MouseMotionEvent& motion = event.motion;
    if (motion.which == SDL_TOUCH_MOUSEID || !_mouseHeld) {
        return;
    }
    Send(target, PointerPhase::Move, Input::PrimaryPointer,
         letterbox.WindowToDevice(static_cast<float>(motion.x), static_cast<float>(motion.y)));
}

int SdlEvents::FreePointerForFinger() const {
    // Ids given back are used again: with 0 and 2 held, the next finger gets 1. The loop ends
    // because the table is finite.
    for (int pointer = 0;; ++pointer) {
        if (!_held.contains(pointer)) {
            return pointer;
        }
    }
}

void SdlEvents::Finger(const SDL_Event& event, const Letterbox& letterbox, SdlEventTarget& target) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    const FingerKey key{finger.touchId, finger.fingerId};
    const Vector2 at = letterbox.NormalizedToDevice(finger.x, finger.y);
    auto known = _fingers.find(key);
    if (event.type == SDL_FINGERDOWN) {
        if (known != _fingers.end()) {
            return;  // a second down without an up: the first one stands
        }
        const int pointer = FreePointerForFinger();
        // The finger keeps this id until its release, even if lower ids become free meanwhile.
        _fingers[key] = pointer;
        Send(target, PointerPhase::Down, pointer, at);
        return;
    }
    if (known == _fingers.end()) {
        return;  // it touched before the window was there, or was released already
    }
    const int pointer = known->second;
    if (event.type == SDL_FINGERUP) {
        // The id is copied out above because erasing makes the iterator invalid.
        _fingers.erase(known);
        Send(target, PointerPhase::Up, pointer, at);
    } else {
        Send(target, PointerPhase::Move, pointer, at);
    }
}

void SdlEvents::Key(const SDL_Event& event, SdlEventTarget& target) {
    const SDL_KeyboardEvent& key = event.key;
    // Without this, holding F11 down would flip fullscreen again at the keyboard's repeat rate.
    if (key.repeat != 0) {
        return;
    }
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            target.Back();
            break;
        case SDLK_F11:
            target.ToggleFullscreen();
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if ((key.keysym.mod & KMOD_ALT) != 0) {
                target.ToggleFullscreen();
            }
            break;
        case SDLK_F2:
            target.TestPanel();
            break;
        default:
            break;
    }
}

void SdlEvents::Window(const SDL_Event& event, SdlEventTarget& target) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            target.Quit();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!_minimised) {
                _minimised = true;
                target.Pause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (_minimised) {
                _minimised = false;
                target.Pause(false);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Fingers still on the glass are forgotten as well: their later moves and releases
            // find no entry and are ignored until they touch again.
            ReleaseAll(target);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            target.Exposed();
            break;
        default:
            break;
    }
}

void SdlEvents::ReleaseAll(SdlEventTarget& target) {
    // A copy, because Send erases from _held and would pull the entry from under the loop.
    const std::vector<std::pair<int, Vector2>> held(_held.begin(), _held.end());
    for (const auto& [pointer, at] : held) {
        Send(target, PointerPhase::Up, pointer, at);
    }
    _fingers.clear();
    _mouseHeld = false;
}

}  // namespace Engine
