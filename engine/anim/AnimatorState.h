#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/Messages.h"

namespace Engine {

class Sprite;

// One picture of a state, shown from Start for Duration seconds of the state's time; a frame
// without a sprite leaves the renderer's sprite as it is.
struct AnimationFrame {
    std::shared_ptr<Engine::Sprite> Sprite;
    double Start = 0;
    double Duration = 0;
};

// A method called by name on the components of the animator's object when the state's time
// passes Time.
struct AnimationEvent {
    double Time = 0;
    std::string Function;
    // A number or text from content, passed on as text; none when content gives none.
    MessageArgument Argument;
};

// A named state of an animator controller: frames over a length, played once or looped, with
// events at times. Built and checked by AnimatorController's loader, read-only afterwards.
struct AnimatorState {
    std::string Name;
    std::vector<AnimationFrame> Frames;  // at least one, in time order, the first at 0
    std::vector<AnimationEvent> Events;  // in time order, each within 0 … Length
    double Length = 0;                   // more than 0; never less than the frames last
    bool Loop = false;
    // A looping state that keeps time with the animator's clock when it has one (content:
    // "followsClock"; see Animator::SetClock).
    bool FollowsClock = false;
    // Every frame has a sprite, so the renderer shows one of this state's whatever code set
    // (set by the loader; false leaves it to code, as a state built by hand may not say).
    bool EveryFrameHasSprite = false;

    // The frame showing at a time inside one pass (0 … Length); the last frame holds past the
    // end of the frames.
    const AnimationFrame& FrameAt(double time) const;
};

// An event an advance crossed, and when: the state's time at which it lies, and real seconds
// after the start of the frame; an event that lies before the frame (a state that joined its
// clock between two events) is delivered at the frame's start, Lateness real seconds late.
struct AnimationCrossing {
    const AnimationEvent* Event = nullptr;
    double At = 0;
    double RealOffset = 0;
    double Lateness = 0;
};

}  // namespace Engine
