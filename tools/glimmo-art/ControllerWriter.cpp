/*
 * Builds state descriptions in memory, turns them into indented JSON text and writes that under
 * the output directory's anim folder. Callers fill StateSpec values by hand or through EvenLoop,
 * and WriteController passes them to ControllerJson in the order given.
 */
#include "ControllerWriter.h"

#include <nlohmann/json.hpp>

#include "OutputFiles.h"

namespace GlimmoArt {

std::string ControllerJson(const std::string& defaultState, const std::vector<StateSpec>& states) {
    using Json = nlohmann::ordered_json;
    // The ordered type keeps keys in insertion order, so the order of the assignments below is the
    // order in the text.
    Json description;
    description["defaultState"] = defaultState;
    // Starting from an explicit array makes an empty list come out as [] and not null; the frames
    // below do the same.
    Json list = Json::array();
    for (const StateSpec& state : states) {
        Json node;
        node["name"] = state.Name;
        node["loop"] = state.Loop;
        // The clock flag, length and events are written only when they are set, while a frame
        // without a sprite still gets an explicit null.
        if (state.FollowsClock) {
            node["followsClock"] = true;
        }
        if (state.Length) {
            node["length"] = *state.Length;
        }
        Json frames = Json::array();
        for (const FrameSpec& frame : state.Frames) {
            frames.push_back({{"sprite", frame.Sprite ? Json(*frame.Sprite) : Json(nullptr)},
                              {"duration", frame.Duration}});
        }
        node["frames"] = std::move(frames);
        if (!state.Events.empty()) {
            Json events = Json::array();
            for (const EventSpec& event : state.Events) {
                events.push_back({{"time", event.Time}, {"function", event.Function}});
            }
            node["events"] = std::move(events);
        }
        list.push_back(std::move(node));
    }
    description["states"] = std::move(list);
    return description.dump(4) + "\n";
}

void WriteController(const std::filesystem::path& outDir, const std::string& name,
                     const std::string& defaultState, const std::vector<StateSpec>& states) {
    WriteFileIfChanged(outDir / "anim" / (name + ".controller.json"),
                       ControllerJson(defaultState, states));
}

// The sprites must hold at least one name, because the step divides by their count and the last
// frame is adjusted. Four sprites over 2 seconds give three frames of 0.5 and one of 0.499999,
// while Length stays exactly 2.
StateSpec EvenLoop(std::string name, const std::vector<std::string>& sprites, double length) {
    StateSpec state;
    state.Name = std::move(name);
    state.Loop = true;
    state.Length = length;
    double step = length / static_cast<double>(sprites.size());
    for (const std::string& sprite : sprites) {
        state.Frames.push_back({sprite, step});
    }
    state.Frames.back().Duration = step - 1e-6;
    return state;
}

}  // namespace GlimmoArt
