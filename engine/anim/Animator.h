#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClock.h"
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
//
// Keeping time with a clock. A state that follows the clock (AnimatorState::FollowsClock), once
// SetClock has given one, takes its time from the clock instead of the frame's scaled time: its
// time is the clock's reading, so every animator on one clock is at the same point of such a
// state, whenever each started it, at any frame rate and time scale. It joins at the clock's
// current reading (not at its beginning) and first delivers the last event it would have
// passed, late by how far that event lies behind (Time::EventLateness), so a sound the event
// starts begins at the point it would have reached. Each advance then covers the clock's
// readings up to the frame's end, and an event fires at the real moment the clock shows it.
// A following state that falls more than a pass behind (the animator was disabled, the clock
// jumped) joins again rather than firing every pass it missed.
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

    // The clock that states which follow one keep time with, from the next state started on;
    // none lets them run on scaled time as every other state does. It is kept across
    // controller changes.
    void SetClock(std::shared_ptr<const AnimationClock> clock) { _clock = std::move(clock); }
    // The current state keeps time with the clock.
    bool FollowsClock() const { return _following; }

    // None without a controller.
    const AnimatorState* CurrentState() const { return _state; }
    // Empty without a controller.
    std::string_view CurrentStateName() const;
    // Seconds into the current pass: 0 … the state's length.
    double CurrentStateTime() const;
    // Seconds since the current state started, over every pass; for a state that follows the
    // clock, the clock's reading.
    double StateElapsed() const { return _following ? _reading : _time + _timeCarry; }
    // A state that does not loop and has reached its end.
    bool IsFinished() const;
    float CrossFadeDuration() const { return _crossFadeDuration; }
    // This frame's advance will show a sprite of the state it plays, whatever code sets on the
    // renderer before it: the animator is on and every frame of that state has a sprite.
    bool CoversSprite() const;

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
    // Each fills `crossed` with what the advance crossed; false when nothing.
    bool AdvanceOnScaledTime(double delta, double unscaledDelta,
                             std::vector<AnimationCrossing>& crossed);
    bool AdvanceOnClock(const Time& time, std::vector<AnimationCrossing>& crossed);
    // The events in (from, to] of the state's time, and those at `from` when it has just
    // started; their At is set, their offsets not.
    void Collect(double from, double to, bool startPending,
                 std::vector<AnimationCrossing>& crossed);
    // The last event at or before the state's time `at`, as a crossing; false when it has
    // none.
    bool LastEventAtOrBefore(double at, AnimationCrossing& crossing) const;
    void Deliver(const std::vector<AnimationCrossing>& crossed, Time& time, Logger& log);
    void ShowCurrentFrame();
    void WarnNoReceiver(const AnimatorState& state, const AnimationEvent& event, Logger& log);

    std::shared_ptr<AnimatorController> _controller;
    std::shared_ptr<const AnimationClock> _clock;
    // The controller _state belongs to: the assigned one once EnsureState has seen it.
    std::shared_ptr<AnimatorController> _playing;
    const AnimatorState* _state = nullptr;
    // The state's time, summed with a compensation term so a long run does not drift.
    double _time = 0;
    double _timeCarry = 0;
    bool _startPending = false;
    // The current state keeps time with _clock, and the reading its last advance reached.
    bool _following = false;
    double _reading = 0;
    // Counts state starts, so event delivery can tell a handler changed the state.
    uint64_t _stateSerial = 0;
    // What the last Collect of this state learnt: no event lies after _collectedTo and before
    // _nextEventAt, so the frames between two events collect nothing without a search.
    double _collectedTo = 0;
    double _nextEventAt = 0;
    // The frame ShowCurrentFrame last found, looked up again only once the time leaves it.
    size_t _frameIndex = 0;
    // The start of the pass CurrentStateTime found last, and the times well inside it.
    mutable double _passStart = 0;
    mutable double _passSureFrom = 0;
    mutable double _passSureTo = 0;
    float _crossFadeDuration = 0;
    Ref<SpriteRenderer> _renderer;
    std::vector<std::string> _warnedFunctions;
    size_t _systemIndex = 0;
};

}  // namespace Engine
