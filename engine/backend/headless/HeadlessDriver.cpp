/*
 * Turns the options into a Runtime with the driver's own log and trace sinks attached, then moves
 * time by hand. StepFrames, Advance, Tap and Drag all come down to repeated calls of Step. The
 * pointer calls only push events into the runtime's input, so a press waits there until a later
 * Step runs a frame. A recorded mix goes through a writer that is handed over to the audio system.
 */
#include "engine/backend/headless/HeadlessDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavWriter.h"
#include "engine/input/Input.h"

namespace Engine {

HeadlessDriver::HeadlessDriver(HeadlessOptions options) : _options(std::move(options)) {
    RuntimeOptions runtimeOptions;
    runtimeOptions.ContentDir = _options.ContentDir;
    runtimeOptions.MoreContentDirs = _options.MoreContentDirs;
    runtimeOptions.DataDir = _options.DataDir;
    runtimeOptions.Seed = _options.Seed;
    runtimeOptions.LogToStderr = _options.EchoLog;
    runtimeOptions.Device = _options.Device;
    runtimeOptions.AudioRate = _options.AudioRate;
    runtimeOptions.LogSinks = _options.LogSinks;
    // Joined to the options before the Runtime exists, so the capture also holds what is logged
    // while it is being built.
    runtimeOptions.LogSinks.push_back(_log);
    runtimeOptions.Workers = _options.Workers;
    runtimeOptions.HttpTransport = _options.HttpTransport;
    runtimeOptions.TraceSinks.push_back(_trace);
    _runtime = std::make_unique<Runtime>(runtimeOptions, _presenter);
}

// The sinks are detached before they are cleared, so no new record lands in them afterwards. The
// driver still owns both, so Log() and TraceRecords() stay valid and read empty.
void HeadlessDriver::StopKeepingRecords() {
    _runtime->GetLog().RemoveSink(_log);
    _runtime->GetTrace().RemoveSink(_trace);
    _log->Clear();
    _trace->Clear();
}

bool HeadlessDriver::RecordMix(const std::filesystem::path& file) {
    AudioSystem& audio = _runtime->GetAudio();
    // The rate is the audio system's own, not the one asked for in the options, so the header
    // agrees with the mix.
    auto writer = std::make_shared<WavWriter>(file, audio.Rate());
    if (!writer->IsOpen()) {
        _runtime->GetLog().Error("Cannot record the mix: " + writer->Error());
        return false;
    }
    return audio.StartOfflineRendering(std::move(writer));
}

void HeadlessDriver::StopRecordingMix() {
    _runtime->GetAudio().StopOfflineRendering();
}

void HeadlessDriver::Step(double delta) {
    _runtime->MakeCurrent();
    _runtime->Frame(delta);
}

void HeadlessDriver::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Step();
    }
}

void HeadlessDriver::Advance(double seconds) {
    // Counted in whole frames so summed rounding never adds or drops one.
    auto frames = static_cast<int64_t>(std::ceil(seconds / _options.FrameDelta - 1e-9));
    for (int64_t i = 0; i < frames; ++i) {
        Step();
    }
}

void HeadlessDriver::PointerDown(float x, float y, int pointerId) {
    _runtime->GetInput().PushPointerDown({x, y}, pointerId);
}

void HeadlessDriver::PointerMove(float x, float y, int pointerId) {
    _runtime->GetInput().PushPointerMove({x, y}, pointerId);
}

void HeadlessDriver::PointerUp(float x, float y, int pointerId) {
    _runtime->GetInput().PushPointerUp({x, y}, pointerId);
}

void HeadlessDriver::Tap(float x, float y, int pointerId) {
    PointerDown(x, y, pointerId);
    // Puts a frame between press and release, so the two are not queued for the same one.
    Step();
    PointerUp(x, y, pointerId);
    Step();
}

namespace {
// The point at `distance` along the path's segments.
Vector2 PointAlong(const std::vector<Vector2>& path, float distance) {
    // Uses up the distance segment by segment. On (0,0), (3,0), (3,4) a distance of 5 spends 3 on
    // the first, leaving 2 of the second's 4: the point (3,2). The path must not be empty.
    for (size_t i = 1; i < path.size(); ++i) {
        Vector2 segment = path[i] - path[i - 1];
        float length = std::hypot(segment.X, segment.Y);
        // A repeated point makes a segment of length 0, which must not become a divisor.
        if (distance <= length && length > 0) {
            return path[i - 1] + segment * (distance / length);
        }
        distance -= length;
    }
    return path.back();
}
}  // namespace

void HeadlessDriver::Drag(std::vector<Vector2> path, double seconds, int pointerId) {
    if (path.empty()) {
        return;
    }
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        total += std::hypot(path[i].X - path[i - 1].X, path[i].Y - path[i - 1].Y);
    }
    // At least one move, so even a drag of zero seconds reaches the last point before the release.
    auto frames =
        std::max<int64_t>(1, static_cast<int64_t>(std::ceil(seconds / _options.FrameDelta - 1e-9)));
    PointerDown(path.front().X, path.front().Y, pointerId);
    Step();
    for (int64_t frame = 1; frame <= frames; ++frame) {
        // The last move takes the end point itself, as float rounding in the distance could stop
        // just short of it.
        Vector2 at =
            frame == frames
                ? path.back()
                : PointAlong(path, total * static_cast<float>(frame) / static_cast<float>(frames));
        PointerMove(at.X, at.Y, pointerId);
        Step();
    }
    PointerUp(path.back().X, path.back().Y, pointerId);
    Step();
}

}  // namespace Engine
