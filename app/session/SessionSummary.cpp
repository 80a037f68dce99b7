/*
 * Folds trace records into running tallies and turns them into a short text. Write sorts each
 * record by kind: loaded scenes go to AddScene, events and shown ads into counting maps. SetEnd,
 * SetMix and SetTraceFile fill in the rest from outside, and the getters hand back copies. One
 * mutex guards the fields, and it is not recursive, so code already holding it must not call a
 * public method that locks.
 */
#include "app/session/SessionSummary.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace GlimmoApp {

namespace {

// How each sandbox network says a full-screen ad came on screen.
constexpr std::array<std::string_view, 4> OpenedEvents = {
    "OnAdFullScreenContentOpened", "OnInterstitialAdOpened", "OnRewardedVideoAdOpened",
    "OnAdDisplayedEvent"};
// And that an ad loaded into a banner view.
constexpr std::array<std::string_view, 2> ViewLoadedEvents = {"OnBannerAdLoaded",
                                                              "OnAdLoadedEvent"};

bool OneOf(std::string_view value, auto names) {
    for (std::string_view name : names) {
        if (name == value) {
            return true;
        }
    }
    return false;
}

// A missing key and a value that is not a string both take the fallback, where a bare get would
// throw on the wrong type.
std::string Field(const nlohmann::ordered_json& fields, const char* key) {
    auto found = fields.find(key);
    return found != fields.end() && found->is_string() ? found->get<std::string>() : "";
}

// Rounds to a tenth: 12.34 gives "12.3 s". A text too long for the buffer is cut, not written past
// its end.
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

}  // namespace

// Any format other than the two view formats is judged as full-screen, an unknown one included. So
// "OnAdLoadedEvent" counts for "mrec" but not for other full-screen formats, where loading comes
// before showing.
bool SessionSummary::IsShown(const std::string& what, const std::string& format) {
    if (format == "banner" || format == "mrec") {
        return OneOf(what, ViewLoadedEvents);
    }
    return OneOf(what, OpenedEvents);
}

void SessionSummary::Write(const Engine::TraceRecord& record) {
    std::lock_guard lock(_mutex);
    // Once SetEnd has fixed the end, later records still add to the tallies but no longer move the
    // stamp.
    if (!_ended) {
        _end = record.Stamp;
    }
    const nlohmann::ordered_json& fields = record.Fields;
    if (record.Kind == "scene" && Field(fields, "phase") == "loaded") {
        AddScene(Field(fields, "name"));
    } else if (record.Kind == "event") {
        ++_events[Field(fields, "name")];
    } else if (record.Kind == "ad") {
        const std::string format = Field(fields, "format");
        if (IsShown(Field(fields, "what"), format)) {
            ++_ads[{Field(fields, "network"), format}];
        }
    }
}

// Runs under the lock Write holds, so it takes none itself. With 30 scenes, the first 12 stay in
// _scenes, the last 12 in _lastScenes, and 6 are only counted.
void SessionSummary::AddScene(std::string name) {
    if (_scenes.size() < ScenesKept) {
        _scenes.push_back(std::move(name));
        return;
    }
    _lastScenes.push_back(std::move(name));
    if (_lastScenes.size() > ScenesKept) {
        _lastScenes.pop_front();
        ++_scenesLeftOut;
    }
}

void SessionSummary::SetEnd(Engine::TraceStamp end) {
    std::lock_guard lock(_mutex);
    _end = end;
    _ended = true;
}

void SessionSummary::SetMix(std::filesystem::path file, double seconds) {
    std::lock_guard lock(_mutex);
    _mix = {std::move(file), seconds};
}

void SessionSummary::SetTraceFile(std::filesystem::path file) {
    std::lock_guard lock(_mutex);
    _traceFile = std::move(file);
}

// Nothing marks the gap: after 30 scenes this gives 24 names, the 13th of them being the 19th
// visited.
std::vector<std::string> SessionSummary::Scenes() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> scenes = _scenes;
    scenes.insert(scenes.end(), _lastScenes.begin(), _lastScenes.end());
    return scenes;
}

std::map<std::string, int> SessionSummary::Events() const {
    std::lock_guard lock(_mutex);
    return _events;
}

std::map<std::pair<std::string, std::string>, int> SessionSummary::AdsShown() const {
    std::lock_guard lock(_mutex);
    return _ads;
}

// Reads the fields directly, since calling Scenes or Events here would lock the mutex a second
// time.
std::string SessionSummary::Text() const {
    std::lock_guard lock(_mutex);
    std::string text = "Session: " + SecondsText(_end.RealTime) + " (" +
                       std::to_string(_end.Frame) + " frames, " + SecondsText(_end.GameTime) +
                       " of game time)\n";

    text += "Scenes:";
    for (size_t i = 0; i < _scenes.size(); ++i) {
        text += (i == 0 ? " " : " > ") + _scenes[i];
    }
    if (_scenesLeftOut > 0) {
        text += " > (" + std::to_string(_scenesLeftOut) + " more)";
    }
    for (const std::string& scene : _lastScenes) {
        text += " > " + scene;
    }
    // _lastScenes fills only after _scenes is full, so an empty _scenes means no scene at all.
    text += _scenes.empty() ? " none\n" : "\n";

    int sent = 0;
    for (const auto& [name, count] : _events) {
        sent += count;
    }
    text += "Events: " + (sent == 0 ? std::string("none") : std::to_string(sent) + " sent") + "\n";
    for (const auto& [name, count] : _events) {
        text += "  " + name + " x" + std::to_string(count) + "\n";
    }

    text += std::string("Ads shown:") + (_ads.empty() ? " none" : "") + "\n";
    // _ads has one entry per network and format; this joins them into one line per network, such
    // as "banner 2, mrec 1". A line still empty is a network's first entry and gets no comma.
    std::map<std::string, std::string> byNetwork;
    for (const auto& [key, count] : _ads) {
        std::string& line = byNetwork[key.first];
        line += (line.empty() ? "" : ", ") + key.second + " " + std::to_string(count);
    }
    for (const auto& [network, line] : byNetwork) {
        text += "  " + network + ": " + line + "\n";
    }

    if (_mix) {
        text += "Mix: " + _mix->first.string() + " (" + SecondsText(_mix->second) + ")\n";
    }
    text += "Trace: " + (_traceFile ? _traceFile->string() : std::string("none")) + "\n";
    return text;
}

}  // namespace GlimmoApp
