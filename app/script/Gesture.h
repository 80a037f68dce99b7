#pragma once

#include "engine/core/Math.h"

namespace Engine {
class Input;
}

namespace GlimmoApp {

// A finger on the screen over several frames, fed to the input one event a frame so other
// commands run while it lasts: down at the start; for a drag, a move each frame along the line
// by the time passed, the last one at the end point; then up. A tap is down and, the next
// frame, up.
class Gesture {
public:
    static Gesture Tap(Engine::Vector2 at, int pointer);
    static Gesture Drag(Engine::Vector2 from, Engine::Vector2 to, double seconds, int pointer);

    // Gives this frame's event; `now` is the frame's unscaled time.
    void Step(Engine::Input& input, double now);
    bool Done() const { return _phase == Phase::Done; }
    int Pointer() const { return _pointer; }

private:
    enum class Phase { Down, Moving, Up, Done };

    Gesture(Engine::Vector2 from, Engine::Vector2 to, double seconds, bool moves, int pointer);

    Engine::Vector2 _from;
    Engine::Vector2 _to;
    double _seconds;
    bool _moves;
    int _pointer;
    Phase _phase = Phase::Down;
    double _startedAt = 0;
};

}  // namespace GlimmoApp
