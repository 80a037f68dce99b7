#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Messages.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Runtime.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace Engine {

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _playing = nullptr;
    EnsureState();
}

bool Animator::EnsureState() {
    if (_playing != _controller) {
        _playing = _controller;
        _state = nullptr;
        if (_playing) {
            StartState(_playing->DefaultState());
        }
    }
    return _state != nullptr;
}

void Animator::StartState(const AnimatorState& state) {
    _state = &state;
    _time = 0;
    _timeCarry = 0;
    _following = state.FollowsClock && _clock;
    _reading = _following ? _clock->Now() : 0;
    _startPending = true;
    ++_stateSerial;
    _collectedTo = std::numeric_limits<double>::infinity();
    _nextEventAt = 0;
    _frameIndex = 0;
    _passSureFrom = std::numeric_limits<double>::infinity();
    _passSureTo = -std::numeric_limits<double>::infinity();
}

const AnimatorState* Animator::StateNamed(std::string_view name, const char* action) {
    if (name.empty()) {
        return nullptr;  // content's way of naming no state
    }
    if (!EnsureState()) {
        Runtime::Current().GetLog().Info("The animator on '" + GetGameObject().Path() +
                                         "' has no controller to " + action + " '" +
                                         std::string(name) + "'");
        return nullptr;
    }
    const AnimatorState* state = _playing->FindState(name);
    if (!state) {
        Runtime::Current().GetLog().Info("The animator on '" + GetGameObject().Path() +
                                         "' has no state '" + std::string(name) +
                                         "'; it stays in '" + _state->Name + "'");
    }
    return state;
}

void Animator::Play(std::string_view state) {
    if (const AnimatorState* target = StateNamed(state, "play")) {
        StartState(*target);
    }
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (const AnimatorState* target = StateNamed(state, "cross-fade to")) {
        _crossFadeDuration = std::max(seconds, 0.0f);
        StartState(*target);
    }
}

std::string_view Animator::CurrentStateName() const {
    return _state ? std::string_view(_state->Name) : std::string_view();
}

double Animator::CurrentStateTime() const {
    if (!_state) {
        return 0;
    }
    double elapsed = StateElapsed();
    double length = _state->Length;
    if (!_state->Loop) {
        return std::min(elapsed, length);
    }
    // Well inside the pass found last, the division would find it again.
    if (!(elapsed >= _passSureFrom && elapsed < _passSureTo)) {
        _passStart = std::floor(elapsed / length) * length;
        _passSureFrom = _passStart + length * 1e-9;
        _passSureTo = _passStart + length * (1 - 1e-9);
    }
    double within = elapsed - _passStart;
    return std::clamp(within, 0.0, length);
}

bool Animator::IsFinished() const {
    return _state && !_state->Loop && StateElapsed() >= _state->Length;
}

bool Animator::CoversSprite() const {
    if (!IsActiveAndEnabled()) {
        return false;
    }
    // A controller set since the last advance starts its default state there.
    const AnimatorState* state = _playing == _controller ? _state
                                 : _controller           ? &_controller->DefaultState()
                                                         : nullptr;
    return state && state->EveryFrameHasSprite;
}

void Animator::Reflect(Reflector& reflector) {
    reflector.Field("controller", _controller);
}

void Animator::OnEnable() {
    Runtime::Current().GetAnimation().Add(*this);
    EnsureState();
}

void Animator::OnDisable() {
    Runtime::Current().GetAnimation().Remove(*this);
}

void Animator::Advance(double delta, double unscaledDelta, Time& time, Logger& log,
                       std::vector<AnimationCrossing>& crossed) {
    if (!EnsureState()) {
        return;
    }
    const bool anyCrossed = _following ? AdvanceOnClock(time, crossed)
                                       : AdvanceOnScaledTime(delta, unscaledDelta, crossed);
    if (anyCrossed) {
        Deliver(crossed, time, log);
        if (!IsActiveAndEnabled()) {
            return;
        }
    }
    ShowCurrentFrame();
}

bool Animator::AdvanceOnScaledTime(double delta, double unscaledDelta,
                                   std::vector<AnimationCrossing>& crossed) {
    crossed.clear();
    if (!(delta > 0) || IsFinished()) {
        return false;  // a state that has not moved keeps its start pending
    }
    double from = StateElapsed();
    // Neumaier's sum: the carry keeps what each addition rounds away.
    double sum = _time + delta;
    _timeCarry += std::abs(_time) >= delta ? (_time - sum) + delta : (delta - sum) + _time;
    _time = sum;
    double to = StateElapsed();
    if (!_state->Loop && to >= _state->Length) {
        to = _state->Length;
        _time = to;
        _timeCarry = 0;
    }
    Collect(from, to, _startPending, crossed);
    _startPending = false;
    const double realPerScaled = unscaledDelta / delta;
    for (AnimationCrossing& crossing : crossed) {
        crossing.RealOffset = (crossing.At - from) * realPerScaled;
    }
    return !crossed.empty();
}

bool Animator::AdvanceOnClock(const Time& time, std::vector<AnimationCrossing>& crossed) {
    crossed.clear();
    double from = _reading;
    const double to = std::max(_clock->FrameEnd(), from);
    bool joining = _startPending;
    if (to - from > _state->Length) {
        from = std::max(_clock->Now(), from);  // too far behind to catch up: join again
        joining = true;
    }
    _startPending = false;
    _reading = to;
    AnimationCrossing join;
    if (joining && LastEventAtOrBefore(from, join)) {
        crossed.push_back(join);
        from = std::max(from, join.At);
    }
    Collect(from, to, false, crossed);
    const double frameStart = time.UnscaledTimeSinceStart() - time.UnscaledDeltaTime();
    for (AnimationCrossing& crossing : crossed) {
        const double offset = _clock->MomentOf(crossing.At) - frameStart;
        crossing.RealOffset = std::max(offset, 0.0);
        crossing.Lateness = std::max(-offset, 0.0);
    }
    return !crossed.empty();
}

void Animator::Collect(double from, double to, bool startPending,
                       std::vector<AnimationCrossing>& crossed) {
    const AnimatorState& state = *_state;
    if (state.Events.empty()) {
        return;
    }
    const double length = state.Length;
    // Every event after the last collect's end lies at or after _nextEventAt (give or take the
    // rounding of one pass's start against the next: the margin).
    if (!startPending && from >= _collectedTo && to < _nextEventAt - length * 1e-9) {
        _collectedTo = to;
        return;
    }
    double next = std::numeric_limits<double>::infinity();
    auto add = [&](const AnimationEvent& event, double at) {
        if (at > from || (startPending && at == from)) {
            crossed.push_back({.Event = &event, .At = at});
        }
    };
    if (!state.Loop) {
        for (const AnimationEvent& event : state.Events) {
            if (event.Time > to) {
                next = event.Time;
                break;
            }
            add(event, event.Time);
        }
        _collectedTo = to;
        _nextEventAt = next;
        return;
    }
    // One pass early: from / length may round up past a pass whose last event is still ahead.
    double pass = std::max(std::floor(from / length) - 1, 0.0);
    for (;; pass += 1) {
        const double passStart = pass * length;
        if (passStart > to) {
            next = std::min(next, passStart + state.Events.front().Time);
            break;
        }
        // Skip the events this pass has already passed (a pass spans many frames). The margin
        // keeps the rounding of the subtraction from skipping one; add() makes the exact test.
        const double passed = from - passStart - length * 1e-9;
        auto first = std::lower_bound(
            state.Events.begin(), state.Events.end(), passed,
            [](const AnimationEvent& event, double time) { return event.Time < time; });
        for (auto event = first; event != state.Events.end(); ++event) {
            const double at = passStart + event->Time;
            if (at > to) {
                next = std::min(next, at);
                break;
            }
            add(*event, at);
        }
    }
    _collectedTo = to;
    _nextEventAt = next;
}

bool Animator::LastEventAtOrBefore(double at, AnimationCrossing& crossing) const {
    const std::vector<AnimationEvent>& events = _state->Events;
    if (events.empty()) {
        return false;
    }
    const double length = _state->Length;
    // A reading a rounding error short of an event has reached it: else a join there would
    // take the event before, and the one it reached would count as already passed.
    const double tolerance = length * 1e-9;
    const double pass = std::floor((at + tolerance) / length);
    const double passStart = pass * length;
    const double phase = at - passStart + tolerance;
    auto after = std::upper_bound(
        events.begin(), events.end(), phase,
        [](double time, const AnimationEvent& event) { return time < event.Time; });
    if (after == events.begin()) {
        // Before the pass's first event: the last one of the pass before.
        crossing = {.Event = &events.back(), .At = passStart - length + events.back().Time};
    } else {
        crossing = {.Event = &*(after - 1), .At = passStart + (after - 1)->Time};
    }
    return true;
}

void Animator::Deliver(const std::vector<AnimationCrossing>& crossed, Time& time, Logger& log) {
    // The events live in the controller, which a handler may replace.
    std::shared_ptr<AnimatorController> keep = _playing;
    const AnimatorState& state = *_state;
    const uint64_t serial = _stateSerial;
    GameObject& object = GetGameObject();
    for (const AnimationCrossing& crossing : crossed) {
        const AnimationEvent& event = *crossing.Event;
        time.SetEventOffset(crossing.RealOffset);
        time.SetEventLateness(crossing.Lateness);
        int received = -1;
        try {
            received = SendMessage(object, event.Function, event.Argument, log);
        } catch (const std::exception& error) {
            log.Error("The animation event '" + event.Function + "' on '" + object.Path() +
                      "' failed: " + error.what());
        } catch (...) {
            log.Error("The animation event '" + event.Function + "' on '" + object.Path() +
                      "' failed: an unknown error");
        }
        time.ClearEventOffset();
        if (!IsAlive()) {
            return;
        }
        if (received == 0) {
            WarnNoReceiver(state, event, log);
        }
        // A handler that changed the state, stopped this animator or destroyed its object ends
        // the frame's events.
        if (_stateSerial != serial || !IsActiveAndEnabled() || object.IsDestroyQueued()) {
            return;
        }
    }
}

void Animator::WarnNoReceiver(const AnimatorState& state, const AnimationEvent& event,
                              Logger& log) {
    if (std::find(_warnedFunctions.begin(), _warnedFunctions.end(), event.Function) !=
        _warnedFunctions.end()) {
        return;  // once per animator: a looping state would repeat it every pass
    }
    _warnedFunctions.push_back(event.Function);
    log.Warning("The animation event '" + event.Function + "' of the state '" + state.Name +
                "' on '" + GetGameObject().Path() + "' reached no component that takes it");
}

void Animator::ShowCurrentFrame() {
    if (!_state || _state->Frames.empty()) {
        return;
    }
    SpriteRenderer* renderer = _renderer.Get();
    if (!renderer) {
        renderer = GetComponent<SpriteRenderer>();
        _renderer = renderer;
        if (!renderer) {
            return;
        }
    }
    const double time = CurrentStateTime();
    const std::vector<AnimationFrame>& frames = _state->Frames;
    const size_t last = frames.size() - 1;
    const size_t i = _frameIndex;
    // FrameAt's answer while the time stays within the frame found last.
    const bool stays = i <= last && (i == 0 || frames[i].Start <= time) &&
                       (i == last || time < frames[i + 1].Start);
    if (!stays) {
        _frameIndex = static_cast<size_t>(&_state->FrameAt(time) - frames.data());
    }
    const std::shared_ptr<Sprite>& sprite = frames[_frameIndex].Sprite;
    // A frame without a sprite leaves the one shown to whoever set it.
    if (sprite && renderer->GetSprite() != sprite) {
        renderer->SetSprite(sprite);
    }
}

}  // namespace Engine
