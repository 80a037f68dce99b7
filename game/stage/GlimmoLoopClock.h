#pragma once

#include <cstdint>
#include <memory>

#include "engine/object/Component.h"

namespace Engine {
class AnimationClock;
class AudioClock;
}  // namespace Engine

namespace GlimmoEncore {

class GlimmoData;

// The stage's one loop clock, on the stage object above the slots: it counts the mix's frames
// from the scene's first frame, so every character that starts its loop joins the others at
// the clock's current point, dance and sound alike, and every combination stays in step. It
// stands still with the mix while a full-screen ad has the sound. With joinInPhase off, loops
// start where they are dropped, each on its own count.
class GlimmoLoopClock final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.GlimmoLoopClock")
public:
    // Content: the mode's character data, whose loops set the clock's length; joining on.
    std::shared_ptr<GlimmoData> glimmo;
    bool joinInPhase = true;

    void Reflect(Engine::Reflector& reflector) override;

    // The clock the slots' loops keep time with; none while joining is off.
    std::shared_ptr<const Engine::AnimationClock> Clock();
    // Mix frames since the scene's first frame, and the length of one loop in them (0 without
    // character data).
    int64_t Frames();
    int64_t LoopFrames() const { return _loopFrames; }

    // The clock of the stage a slot stands on, or none (no stage clock, or joining off).
    static std::shared_ptr<const Engine::AnimationClock> ClockAbove(const Engine::Component& slot);

protected:
    void Awake() override;

private:
    void Begin();
    // Every loop of a chapter has one length; one that differs drifts out of step.
    void CheckLoopLengths();

    std::shared_ptr<Engine::AudioClock> _clock;
    int64_t _loopFrames = 0;
};

}  // namespace GlimmoEncore
