#include "engine/tween/Tween.h"

#include <utility>

namespace Engine {

void Tween::Advance(double delta) {
    if (_ended) {
        return;
    }
    if (!TargetAlive()) {
        _ended = true;
        return;
    }
    _elapsed += delta;
    // Within a microsecond counts as there: frame deltas are sums of rounded fractions.
    if (_elapsed >= _duration - 1e-6) {
        Finish();
        return;
    }
    Apply(Evaluate(_ease, static_cast<float>(_elapsed / _duration)));
}

void Tween::Kill(bool complete) {
    if (_ended) {
        return;
    }
    if (complete && TargetAlive()) {
        Finish();
        return;
    }
    _ended = true;
}

void Tween::Finish() {
    _ended = true;
    _elapsed = _duration;
    Apply(1);
    // Moved out first: the action may start new tweens or drop what holds this one.
    auto action = std::move(_completion);
    _completion = nullptr;
    if (action) {
        action();
    }
}

ScaleTween::ScaleTween(GameObject& object, Vector3 target, float duration)
    : Tween(duration), _object(object), _start(object.GetTransform().LocalScale), _target(target) {}

void ScaleTween::Apply(float easedProgress) {
    // The end is written as given, not computed, so the target is reached exactly.
    _object->GetTransform().LocalScale =
        easedProgress == 1 ? _target : _start + (_target - _start) * easedProgress;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto tween = _tween.lock()) {
        tween->SetEase(ease);
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
    if (auto tween = _tween.lock()) {
        tween->SetCompletion(std::move(action));
    }
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (auto tween = _tween.lock()) {
        tween->Kill(complete);
    }
}

bool TweenHandle::IsActive() const {
    auto tween = _tween.lock();
    return tween && tween->IsActive();
}

}  // namespace Engine
