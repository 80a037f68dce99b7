/*
 * Gives the loops of a stage one shared count of audio frames, so a loop that starts late can join
 * the others in phase. The clock is made once, on waking or on the first request, whichever comes
 * first, and is then handed to each slot that looks up the hierarchy for it. Waking also measures
 * the character clips and reports those of a different length.
 */
#include "game/stage/GlimmoLoopClock.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClock.h"
#include "engine/object/GameObject.h"
#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "game/data/GlimmoData.h"

namespace GlimmoEncore {

void GlimmoLoopClock::Reflect(Engine::Reflector& reflector) {
    reflector.Field("glimmo", glimmo);
    reflector.Field("joinInPhase", joinInPhase);
}

void GlimmoLoopClock::Awake() {
    Begin();
    // Sets the loop length, so LoopFrames() stays 0 until this has run, even if a slot already
    // started the clock.
    CheckLoopLengths();
}

// A slot enabled before this component woke still finds the clock: whoever comes first starts
// it.
void GlimmoLoopClock::Begin() {
    // A second clock would count from a later start and split the loops into two phases.
    if (!_clock) {
        _clock = std::make_shared<Engine::AudioClock>(Engine::CurrentRuntime().GetAudio());
    }
}

std::shared_ptr<const Engine::AnimationClock> GlimmoLoopClock::Clock() {
    // Null tells the caller to keep its own count; Frames() ignores this switch.
    if (!joinInPhase) {
        return nullptr;
    }
    Begin();
    return _clock;
}

int64_t GlimmoLoopClock::Frames() {
    Begin();
    return _clock->Frames();
}

std::shared_ptr<const Engine::AnimationClock> GlimmoLoopClock::ClockAbove(
    const Engine::Component& slot) {
    GlimmoLoopClock* stage = slot.GetComponentInParent<GlimmoLoopClock>();
    return stage ? stage->Clock() : nullptr;
}

void GlimmoLoopClock::CheckLoopLengths() {
    if (!glimmo) {
        Engine::LogWarning("GlimmoLoopClock '" + GetGameObject().Path() +
                           "' has no character data; the length of its loops is unknown");
        return;
    }
    const Engine::AudioClip* first = nullptr;
    for (const GlimmoDataContainer& character : glimmo->_charactersDataMode1) {
        for (const auto& clip : {character.sound, character.sound2}) {
            if (!clip) {
                continue;
            }
            if (!first) {
                // The first clip found sets the length and later ones are only compared: after one
                // of 48000 frames, one of 48010 is logged and the length stays 48000.
                first = clip.get();
                _loopFrames = clip->Frames();
            } else if (clip->Frames() != _loopFrames) {
                Engine::LogError("GlimmoLoopClock '" + GetGameObject().Path() + "': the clip '" +
                                 clip->Name() + "' is " + std::to_string(clip->Frames()) +
                                 " samples long, not the stage's loop of " +
                                 std::to_string(_loopFrames) + " ('" + first->Name() +
                                 "'); it drifts out of step with the others");
            }
        }
    }
}

}  // namespace GlimmoEncore
