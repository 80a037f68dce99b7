#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace GlimmoArt {

struct FrameSpec {
    std::optional<std::string> Sprite;  // none: the frame leaves the renderer's sprite as it is
    double Duration = 0;
};

struct EventSpec {
    double Time = 0;
    std::string Function;
};

struct StateSpec {
    std::string Name;
    bool Loop = false;
    std::vector<FrameSpec> Frames;
    // The frames' total when absent.
    std::optional<double> Length;
    std::vector<EventSpec> Events;
    // Keeps time with the animator's clock (the stage's loop) when it has one.
    bool FollowsClock = false;
};

// The engine's animator controller description (anim/NAME.controller.json).
std::string ControllerJson(const std::string& defaultState, const std::vector<StateSpec>& states);
void WriteController(const std::filesystem::path& outDir, const std::string& name,
                     const std::string& defaultState, const std::vector<StateSpec>& states);

// A looping state of steps of equal length that fill exactly length seconds. The engine refuses
// frames that outlast the state, and a sum of many rounded steps may, so the last step is a
// microsecond short; the last frame holds to the end.
StateSpec EvenLoop(std::string name, const std::vector<std::string>& sprites, double length);

}  // namespace GlimmoArt
