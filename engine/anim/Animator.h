#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Engine {

class Logger;
class SpriteRenderer;
class Time;

// Plays the states of an animator controller on its object: each frame (see AnimationSystem)
// the current state advances by the frame's scaled time, fires the events it crossed on the
// components of this object, and shows the current frame's sprite in the object's
// SpriteRenderer. Content field: "controller", a controller by name.
//
// Timing. A state that starts (Play, CrossFade, a new controller, the first enable) stands at
// time 0 until the animator's next advance, which covers [0, delta] and so fires the events at
// time 0. Every later advance covers (t, t + delta]: an event fires when the state's time
// passes it or lands on it. A looping state of length L runs pass after pass, the k-th pass
// starting at k × L (computed so, not summed), so an event at time e fires at k × L + e, once per
// pass: an event at 0 fires when the state starts and at every wrap, and one at L at the end of
// every pass. A state that does not loop stops at its length on its last frame; an event at its
// very end fires once. An advance of no time (a time scale of 0) fires nothing.
//
// A cross-fade does not blend sprites: the target state starts at once, its first frame shows
// from the next advance, and the fade time is only remembered. Disabling the animator pauses it
// where it is; enabling it again goes on from there.
class Animator final : public Component {
    ENGINE_TYPE("Engine.Animator")
public:
    const std::shared_ptr<AnimatorController>& Controller() const { return _controller; }
    // Replaces the controller and starts its default state from its beginning; none stops
    // animating (the sprite stays as it was).
    void SetController(std::shared_ptr<AnimatorController> controller);

    // Starts the named state from its beginning, also when it is the current one. An empty or
    // unknown name changes nothing.
    void Play(std::string_view state);
    // As Play; the fade time is remembered for whatever draws (seconds, not a fraction).
    void CrossFade(std::string_view state, float seconds);

    // None without a controller.
    const AnimatorState* CurrentState() const { return _state; }
    // Empty without a controller.
    std::string_view CurrentStateName() const;
    // Seconds into the current pass: 0 … the state's length.
    double CurrentStateTime() const;
    // Seconds since the current state started, over every pass.
    double StateElapsed() const { return _time + _timeCarry; }
    // A state that does not loop and has reached its end.
    bool IsFinished() const;
    float CrossFadeDuration() const { return _crossFadeDuration; }

    void Reflect(Reflector& reflector) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    // True when a state is playing, starting the default state of a controller set by
    // content or by field since the last look.
    bool EnsureState();
    void StartState(const AnimatorState& state);
    const AnimatorState* StateNamed(std::string_view name, const char* action);
    // The system's per-frame step (see the class comment).
    void Advance(double delta, double unscaledDelta, Time& time, Logger& log,
                 std::vector<AnimationCrossing>& crossed);
    void Collect(double from, double to, double realPerScaled,
                 std::vector<AnimationCrossing>& crossed) const;
    void Deliver(const std::vector<AnimationCrossing>& crossed, Time& time, Logger& log);
    void ShowCurrentFrame();
    void WarnNoReceiver(const AnimatorState& state, const AnimationEvent& event, Logger& log);

    std::shared_ptr<AnimatorController> _controller;
    // The controller _state belongs to: the assigned one once EnsureState has seen it.
    std::shared_ptr<AnimatorController> _playing;
    const AnimatorState* _state = nullptr;
    // The state's time, summed with a compensation term so a long run does not drift.
    double _time = 0;
    double _timeCarry = 0;
    bool _startPending = false;
    // Counts state starts, so event delivery can tell a handler changed the state.
    uint64_t _stateSerial = 0;
    float _crossFadeDuration = 0;
    Ref<SpriteRenderer> _renderer;
    std::vector<std::string> _warnedFunctions;
    size_t _systemIndex = 0;
};

}  // namespace Engine
