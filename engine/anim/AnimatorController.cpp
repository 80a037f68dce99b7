#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>

#include "engine/content/AssetFile.h"
#include "engine/content/ContentFile.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/ContentErrors.h"
#include "engine/reflect/JsonFieldReader.h"
#include "engine/sprite/Sprite.h"

namespace Engine {

// The binary search finds the first frame that starts after the time, and the frame before it is
// the one showing. With starts 0, 0.25 and 0.5, time 0.25 gives the second frame, and time 0.9 the
// third, so the last frame holds through a state longer than its frames. A time before the first
// start gives the first frame. Frames must be sorted by Start and not empty, which the reader
// ensures for every controller it accepts.
const AnimationFrame& AnimatorState::FrameAt(double time) const {
    auto after =
        std::upper_bound(Frames.begin(), Frames.end(), time,
                         [](double t, const AnimationFrame& frame) { return t < frame.Start; });
    return after == Frames.begin() ? Frames.front() : *(after - 1);
}

// The pointer leads into the controller's own list, so it is good only while the controller lives
// and its states stay unchanged. Names are unique in a loaded controller, so the first match is
// the only one.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& state : _states) {
        if (state.Name == name) {
            return &state;
        }
    }
    return nullptr;
}

namespace {

using Json = nlohmann::ordered_json;

// Reads one description and collects every problem in it, each naming where it lies.
class ControllerReader {
public:
    // All three arguments are kept as references, so they must outlive the reader; a temporary
    // string for `where` would dangle.
    ControllerReader(const std::string& where, Resources& resources, ContentErrors& errors)
        : _where(where), _resources(resources), _errors(errors) {}

    bool Read(const Json& description, std::vector<AnimatorState>& states, size_t& defaultState) {
        if (!description.is_object()) {
            Fail("",
                 "an animator controller must be a JSON object, not " + JsonTypeName(description));
            return false;
        }
        CheckMembers(description, "", {"defaultState", "states"});
        ReadStates(description, states);
        // Needs the states already read, since it looks the name up among them.
        ReadDefaultState(description, states, defaultState);
        return _problems == 0;
    }

private:
    // The only place that counts a problem, so an error added to _errors directly would not make
    // Read fail. A message reads like: file: states[0] "run".frames[2]: unknown sprite 'x'.
    void Fail(const std::string& path, const std::string& problem) {
        ++_problems;
        _errors.Add(_where + ": " + (path.empty() ? "" : path + ": ") + problem);
    }

    // Makes a misspelt optional member a problem; "lop" for "loop" would otherwise just leave the
    // state not looping.
    void CheckMembers(const Json& object, const std::string& path,
                      std::initializer_list<std::string_view> known) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Fail(path, "unknown member \"" + key + "\"");
            }
        }
    }

    static std::string Join(const std::string& path, const std::string& member) {
        return path.empty() ? member : path + "." + member;
    }

    // A finite number, or none (an absent member silently; anything else with a problem).
    std::optional<double> Number(const Json& object, const char* key, const std::string& path) {
        auto member = object.find(key);
        if (member == object.end()) {
            return std::nullopt;
        }
        // The type test must come first: get<double> throws on a value that is not a number.
        if (!member->is_number() || !std::isfinite(member->get<double>())) {
            Fail(Join(path, key), "must be a number, not " + JsonTypeName(*member));
            return std::nullopt;
        }
        return member->get<double>();
    }

    // False when absent.
    bool Flag(const Json& object, const char* key, const std::string& path) {
        auto member = object.find(key);
        if (member == object.end()) {
            return false;
        }
        if (!member->is_boolean()) {
            Fail(Join(path, key), "must be true or false, not " + JsonTypeName(*member));
            return false;
        }
        return member->get<bool>();
    }

    // None means absent or of the wrong type, and only the second is reported here; a caller that
    // requires the member reports its absence itself.
    std::optional<std::string> Text(const Json& object, const char* key, const std::string& path) {
        auto member = object.find(key);
        if (member == object.end()) {
            return std::nullopt;
        }
        if (!member->is_string()) {
            Fail(Join(path, key), "must be a string, not " + JsonTypeName(*member));
            return std::nullopt;
        }
        return member->get<std::string>();
    }

    void ReadStates(const Json& description, std::vector<AnimatorState>& states) {
        auto list = description.find("states");
        // Refusing an empty list is what makes index 0 a valid default state in every accepted
        // controller.
        if (list == description.end() || !list->is_array() || list->empty()) {
            Fail("states", "must be a list of at least one state");
            return;
        }
        std::set<std::string> names;
        for (size_t i = 0; i < list->size(); ++i) {
            std::string path = "states[" + std::to_string(i) + "]";
            AnimatorState state = ReadState((*list)[i], path);
            // Nameless states are left out because each has been reported already; two of them
            // would otherwise also count as duplicates.
            if (!state.Name.empty() && !names.insert(state.Name).second) {
                Fail(path, "a second state is named \"" + state.Name + "\"");
            }
            // A faulty state is added too, so that "defaultState" can still find it by name and is
            // not reported as well.
            states.push_back(std::move(state));
        }
    }

    // The path is taken by value because the state's name is appended to it once known, so later
    // problems show both index and name.
    AnimatorState ReadState(const Json& node, std::string path) {
        AnimatorState state;
        if (!node.is_object()) {
            Fail(path, "a state must be an object, not " + JsonTypeName(node));
            return state;
        }
        state.Name = Text(node, "name", path).value_or("");
        if (state.Name.empty()) {
            Fail(path, "a state needs a \"name\"");
        } else {
            path += " \"" + state.Name + "\"";
        }
        CheckMembers(node, path,
                     {"name", "loop", "followsClock", "frameRate", "frames", "length", "events"});
        state.Loop = Flag(node, "loop", path);
        state.FollowsClock = Flag(node, "followsClock", path);
        if (state.FollowsClock && !state.Loop) {
            Fail(Join(path, "followsClock"), "only a looping state can follow the clock");
            state.FollowsClock = false;
        }
        // 0 when the state has none.
        double frameRate = Number(node, "frameRate", path).value_or(0);
        // Number gives 0 both for a missing rate and for a written 0, so the member is looked at
        // again to tell them apart. The contains test must stay first: indexing a const object by
        // a missing key is not allowed. A rate of the wrong type has been reported by Number.
        if (node.contains("frameRate") && node["frameRate"].is_number() && !(frameRate > 0)) {
            Fail(Join(path, "frameRate"), "must be positive");
            frameRate = 0;
        }
        double framesEnd = ReadFrames(node, path, frameRate, state.Frames);
        // A single null sprite makes this false. An empty list would give true, but a state
        // without frames is refused anyway.
        state.EveryFrameHasSprite =
            std::all_of(state.Frames.begin(), state.Frames.end(),
                        [](const AnimationFrame& frame) { return frame.Sprite != nullptr; });
        // The length defaults to the end of the frames and may only be extended. Three frames at a
        // rate of 4 end at 0.75; a "length" of 1 keeps the last one showing for another 0.25 s,
        // while 0.5 is a problem.
        state.Length = framesEnd;
        if (std::optional<double> length = Number(node, "length", path)) {
            if (!(*length > 0)) {
                Fail(Join(path, "length"), "must be positive");
            } else if (*length < framesEnd) {
                Fail(Join(path, "length"), "is " + Seconds(*length) +
                                               ", shorter than its frames (" + Seconds(framesEnd) +
                                               ")");
            } else {
                state.Length = *length;
            }
        }
        // Comes after the length is settled, because event times are checked against it.
        ReadEvents(node, path, state);
        return state;
    }

    // The time at which the last frame ends.
    double ReadFrames(const Json& node, const std::string& path, double frameRate,
                      std::vector<AnimationFrame>& frames) {
        auto list = node.find("frames");
        if (list == node.end() || !list->is_array() || list->empty()) {
            Fail(Join(path, "frames"), "has no frames: it must be a list of at least one sprite");
            return 0;
        }
        // Runs as the sum of the durations so far, which keeps the starts ascending for FrameAt.
        // At a rate of 4, three frames whose second has its own duration of 0.5 start at 0, 0.25
        // and 0.75, and the state's frames end at 1.
        double start = 0;
        for (size_t i = 0; i < list->size(); ++i) {
            std::string framePath = Join(path, "frames[" + std::to_string(i) + "]");
            AnimationFrame frame;
            frame.Start = start;
            std::optional<std::string> spriteName;
            std::optional<double> duration;
            const Json& item = (*list)[i];
            if (item.is_string()) {
                spriteName = item.get<std::string>();
            } else if (item.is_object()) {
                CheckMembers(item, framePath, {"sprite", "duration"});
                auto sprite = item.find("sprite");
                // A frame without a sprite must say so with null; leaving the member out counts as
                // a mistake.
                if (sprite == item.end()) {
                    Fail(framePath, "a frame needs a \"sprite\" (null for none)");
                } else if (!sprite->is_null()) {
                    spriteName = Text(item, "sprite", framePath);
                }
                duration = Number(item, "duration", framePath);
                if (duration && !(*duration > 0)) {
                    Fail(Join(framePath, "duration"), "must be positive");
                    duration = 1;  // keeps the times after it meaningful for further checks
                }
            } else {
                Fail(framePath,
                     "a frame must be a sprite name or an object, not " + JsonTypeName(item));
            }
            // A frame's own duration wins over the state's rate, which serves only the frames that
            // have none.
            if (!duration) {
                if (frameRate > 0) {
                    duration = 1 / frameRate;
                } else {
                    Fail(framePath, "has no \"duration\" and the state no \"frameRate\"");
                    duration = 1;
                }
            }
            // One sprite that cannot be loaded refuses the whole controller. A null sprite never
            // gets here and leaves the frame's Sprite null.
            if (spriteName) {
                frame.Sprite = _resources.Load<Sprite>(*spriteName);
                if (!frame.Sprite) {
                    Fail(framePath, "unknown sprite '" + *spriteName + "'");
                }
            }
            frame.Duration = *duration;
            start += *duration;
            frames.push_back(std::move(frame));
        }
        return start;
    }

    void ReadEvents(const Json& node, const std::string& path, AnimatorState& state) {
        auto list = node.find("events");
        if (list == node.end()) {
            return;
        }
        if (!list->is_array()) {
            Fail(Join(path, "events"), "must be a list, not " + JsonTypeName(*list));
            return;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            std::string eventPath = Join(path, "events[" + std::to_string(i) + "]");
            const Json& item = (*list)[i];
            if (!item.is_object()) {
                Fail(eventPath, "an event must be an object, not " + JsonTypeName(item));
                continue;
            }
            CheckMembers(item, eventPath, {"time", "function", "argument"});
            AnimationEvent event;
            std::optional<double> time = Number(item, "time", eventPath);
            // Number has already reported a time that is present but not a number, so only a
            // missing one is reported here.
            if (!time && !item.contains("time")) {
                Fail(eventPath, "an event needs a \"time\"");
            } else if (time && *time < 0) {
                // Both ends are allowed: an event may lie at 0 or exactly at the state's length.
                Fail(Join(eventPath, "time"), "must not be negative (" + Seconds(*time) + ")");
            } else if (time && *time > state.Length) {
                Fail(Join(eventPath, "time"), "is " + Seconds(*time) +
                                                  ", beyond the state's length (" +
                                                  Seconds(state.Length) + ")");
            }
            event.Time = time.value_or(0);
            event.Function = Text(item, "function", eventPath).value_or("");
            if (event.Function.empty()) {
                Fail(eventPath, "an event needs a \"function\" to call");
            }
            // A number is kept as its JSON text, so 3 arrives as "3", just as the string "3"
            // would. Null, booleans, lists and objects are problems.
            if (auto argument = item.find("argument"); argument != item.end()) {
                if (argument->is_string()) {
                    event.Argument = argument->get<std::string>();
                } else if (argument->is_number()) {
                    event.Argument = argument->dump();
                } else {
                    Fail(Join(eventPath, "argument"),
                         "must be a number or a string, not " + JsonTypeName(*argument));
                }
            }
            state.Events.push_back(std::move(event));
        }
        // Events may be written in any order. The sort must be stable so that events at the same
        // time keep the order they have in the file.
        std::stable_sort(
            state.Events.begin(), state.Events.end(),
            [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
    }

    void ReadDefaultState(const Json& description, const std::vector<AnimatorState>& states,
                          size_t& defaultState) {
        // Set before any return, so a description that names no default starts with its first
        // state.
        defaultState = 0;
        std::optional<std::string> name = Text(description, "defaultState", "");
        if (!name) {
            return;
        }
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].Name == *name) {
                defaultState = i;
                return;
            }
        }
        Fail("defaultState", "names no state: \"" + *name + "\"");
    }

    // The JSON writer gives the short form of a number, "0.25 s" where std::to_string would give
    // "0.250000 s".
    static std::string Seconds(double value) { return Json(value).dump() + " s"; }

    const std::string& _where;
    Resources& _resources;
    ContentErrors& _errors;
    // Counted apart from _errors, which the caller owns and may already have filled with other
    // entries.
    int _problems = 0;
};

}  // namespace

// Null when anything was wrong, with the reasons added to `errors`; the half-filled controller is
// then dropped, so a caller never sees one.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& description,
                                                                 const std::string& where,
                                                                 Resources& resources,
                                                                 ContentErrors& errors) {
    auto controller = std::make_shared<AnimatorController>();
    ControllerReader reader(where, resources, errors);
    if (!reader.Read(description, controller->_states, controller->_defaultState)) {
        return nullptr;
    }
    return controller;
}

// The name "hero" is looked for as anim/hero.controller.json. Null when the file gives no JSON or
// its description has a problem.
std::shared_ptr<Asset> AnimatorController::LoadAsset(Resources& resources, std::string_view name) {
    std::filesystem::path file =
        resources.Locate(std::filesystem::path("anim") / (std::string(name) + ".controller.json"));
    auto description = ReadAssetJson(resources, "animator controller", name, file);
    if (!description) {
        return nullptr;
    }
    ContentErrors errors;
    auto controller = FromJson(*description, file.string(), resources, errors);
    // The report must stand before the null test: with the two swapped, a refused controller would
    // return without its problems being reported.
    if (!ReportAssetErrors(resources, "animator controller", name, errors) || !controller) {
        return nullptr;
    }
    Resources::Identify(*controller, name, file);
    return controller;
}

}  // namespace Engine
