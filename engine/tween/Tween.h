#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/Ease.h"

namespace Engine {

// A value driven from its start to a target over a duration of scaled game time. The
// TweenSystem advances it once per frame, at the tweens stage, by the frame's scaled delta.
class Tween {
public:
    // A negative duration counts as 0: done at the next step.
    explicit Tween(float duration) : _duration(duration > 0 ? duration : 0) {}
    virtual ~Tween() = default;

    Ease GetEase() const { return _ease; }
    void SetEase(Ease ease) { _ease = ease; }
    void SetCompletion(std::function<void()> action) { _completion = std::move(action); }
    float Duration() const { return _duration; }
    double Elapsed() const { return _elapsed; }
    bool IsActive() const { return !_ended; }

    // Moves on by `delta` seconds; at the end applies the exact target and then the completion
    // action. Ends silently when the target object is gone.
    void Advance(double delta);
    // Ends now; with `complete` it first jumps to the target and runs the completion action.
    void Kill(bool complete);

protected:
    // False once the thing the tween drives is gone.
    virtual bool TargetAlive() const = 0;
    // 0 is the start value, 1 the target; eased values may lie outside.
    virtual void Apply(float easedProgress) = 0;

private:
    void Finish();

    float _duration;
    // Double, so sixty steps of 1/60 s land on 1 s rather than a rounding short of it.
    double _elapsed = 0;
    Ease _ease = Ease::Linear;
    std::function<void()> _completion;
    bool _ended = false;
};

// Drives an object's local scale.
class ScaleTween final : public Tween {
public:
    ScaleTween(GameObject& object, Vector3 target, float duration);

protected:
    bool TargetAlive() const override { return static_cast<bool>(_object); }
    void Apply(float easedProgress) override;

private:
    Ref<GameObject> _object;
    Vector3 _start;
    Vector3 _target;
};

// What Tweens:: functions hand back. It may outlive its tween; then every call does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : _tween(std::move(tween)) {}

    TweenHandle& SetEase(Ease ease);
    // Replaces any earlier action; runs once, right after the target is reached.
    TweenHandle& OnComplete(std::function<void()> action);
    // Ends the tween where it stands; with `complete` it jumps to the target and runs the
    // completion action first.
    void Kill(bool complete = false);
    bool IsActive() const;

private:
    std::weak_ptr<Tween> _tween;
};

}  // namespace Engine
