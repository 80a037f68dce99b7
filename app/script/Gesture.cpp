/*
 * Plays one finger as a small state machine in which a Step pushes at most one pointer event and
 * then moves the phase on. The first Step fixes the start time that later moves are measured from,
 * so `now` must come from the same clock throughout. Once done, further steps do nothing.
 */
#include "app/script/Gesture.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace GlimmoApp {

namespace {
// Frame times are sums of deltas; a hair of slack keeps the last move on the frame it is due.
constexpr double Slack = 1e-9;
}  // namespace

Gesture::Gesture(Engine::Vector2 from, Engine::Vector2 to, double seconds, bool moves, int pointer)
    : _from(from), _to(to), _seconds(seconds), _moves(moves), _pointer(pointer) {}

Gesture Gesture::Tap(Engine::Vector2 at, int pointer) {
    return Gesture(at, at, 0, false, pointer);
}

Gesture Gesture::Drag(Engine::Vector2 from, Engine::Vector2 to, double seconds, int pointer) {
    return Gesture(from, to, seconds, true, pointer);
}

void Gesture::Step(Engine::Input& input, double now) {
    switch (_phase) {
        case Phase::Down:
            input.PushPointerDown(_from, _pointer);
            _startedAt = now;
            _phase = _moves ? Phase::Moving : Phase::Up;
            break;
        case Phase::Moving: {
            const double elapsed = now - _startedAt;
            // Testing for 0 seconds first also keeps the division below from dividing by zero. A
            // drag of 0.5 seconds has a share of 0.25 after 0.125 seconds; the last move uses
            // exactly 1.
            const bool last = _seconds <= 0 || elapsed >= _seconds - Slack;
            const float share =
                last ? 1.0f : static_cast<float>(std::clamp(elapsed / _seconds, 0.0, 1.0));
            input.PushPointerMove(_from + (_to - _from) * share, _pointer);
            if (last) {
                _phase = Phase::Up;
            }
            break;
        }
        case Phase::Up:
            input.PushPointerUp(_to, _pointer);
            _phase = Phase::Done;
            break;
        case Phase::Done:
            break;
    }
}

}  // namespace GlimmoApp
