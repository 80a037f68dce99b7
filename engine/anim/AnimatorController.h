#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorState.h"
#include "engine/content/Asset.h"

namespace Engine {

class ContentErrors;

// The states an animator plays, from content/anim/NAME.controller.json:
//   {"defaultState": "Appear",
//    "states": [
//      {"name": "Appear", "frameRate": 12, "frames": ["Shadow_0", "Shadow_1", "Shadow_2"]},
//      {"name": "Loop1", "loop": true, "length": 2.0,
//       "frames": [{"sprite": "Hero_0", "duration": 0.5}, {"sprite": "Hero_1", "duration": 1.5}],
//       "events": [{"time": 0, "function": "PlaySound_1"},
//                  {"time": 1.0, "function": "PlaySound_2", "argument": 2}]}]}
// - "states": at least one, each with a unique, non-empty "name".
// - "defaultState": the state an animator starts in; the first listed when absent.
// - "frames": at least one; a sprite name (loaded as a Sprite), or {"sprite", "duration"}.
//   A frame whose "sprite" is null shows nothing of its own: whatever sprite the renderer has
//   (set by code, or by the state before) stays, as for an entrance that only times events.
//   A frame without a duration lasts 1 / "frameRate" seconds, so a state of plain names is
//   evenly spread; durations are positive.
// - "length": seconds, positive; the frames' total when absent, and never shorter than it (the
//   last frame holds until the end).
// - "loop": false when absent: the state stops on its last frame at its end.
// - "events": each at a "time" from 0 to the length, calling "function" by name on the
//   components of the animator's object, with an optional "argument" (a number or a string,
//   passed on as text). Events at one time keep the order they are listed in.
// A file with any problem loads as none, each problem logged naming the file.
class AnimatorController final : public Asset {
public:
    static constexpr std::string_view Category = "animator controller";
    static std::shared_ptr<Asset> LoadAsset(Resources& resources, std::string_view name);
    // A controller from a description, its sprites loaded through resources; none when it has
    // problems, each added to errors prefixed with where.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::ordered_json& description,
                                                        const std::string& where,
                                                        Resources& resources,
                                                        ContentErrors& errors);

    const std::vector<AnimatorState>& States() const { return _states; }
    // None when there is no state of that name.
    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorState& DefaultState() const { return _states[_defaultState]; }

private:
    std::vector<AnimatorState> _states;
    size_t _defaultState = 0;
};

}  // namespace Engine
