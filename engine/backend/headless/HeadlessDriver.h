#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/headless/HeadlessPresenter.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

struct HeadlessOptions {
    std::filesystem::path ContentDir;
    std::filesystem::path DataDir;
    uint64_t Seed = 0;
    double FrameDelta = 1.0 / 60.0;
    bool EchoLog = false;  // also write log lines to standard error
    std::string Device{};  // a device profile; empty for the default phone
    int AudioRate = 48000;
    // Searched after ContentDir (generated content).
    std::vector<std::filesystem::path> MoreContentDirs{};
    // Besides the driver's own capture; they hear the runtime from its first line on.
    std::vector<std::shared_ptr<LogSink>> LogSinks{};
    // RuntimeOptions::Workers: inline runs a session as a build without threads would.
    WorkerTasks Workers = DefaultWorkerTasks;
    // RuntimeOptions::HttpTransport: none takes the build's own.
    HttpTransportFactory HttpTransport{};
};

// Runs the engine with no window and no sound device, stepping time by hand: for tests,
// scripted sessions and offline rendering.
class HeadlessDriver {
public:
    explicit HeadlessDriver(HeadlessOptions options);

    Runtime& GetRuntime() { return *_runtime; }
    HeadlessPresenter& Presenter() { return _presenter; }
    CaptureLogSink& Log() { return *_log; }
    MemoryTraceSink& TraceRecords() { return *_trace; }
    // Lets go of what Log() and TraceRecords() hold and keeps no more: for a long run that
    // reads neither, which then pays nothing for records no other sink takes.
    void StopKeepingRecords();
    World& GetWorld() { return _runtime->GetWorld(); }

    bool LoadScene(std::string_view name) { return _runtime->Scenes().LoadScene(name); }
    void Step() { Step(_options.FrameDelta); }
    void Step(double delta);
    void StepFrames(int frames);
    // Frames of the fixed delta until at least `seconds` of real time have passed.
    void Advance(double seconds);

    // Pointer input. PointerDown, PointerMove and PointerUp queue an event for the next frame
    // and step nothing; pointer 0 is the first touch (or the left mouse button).
    void PointerDown(float x, float y, int pointerId = 0);
    void PointerMove(float x, float y, int pointerId = 0);
    void PointerUp(float x, float y, int pointerId = 0);
    // Steps two frames: the first with the press, the second with the release.
    void Tap(float x, float y, int pointerId = 0);
    // Presses at the first point and steps a frame; then steps the frames that `seconds` takes
    // at the frame delta (at least one), each with one move, spread evenly along the path by
    // distance so the last move reaches the last point; then releases there and steps a final
    // frame. So it steps ceil(seconds / delta) + 2 frames. An empty path does nothing.
    void Drag(std::vector<Vector2> path, double seconds, int pointerId = 0);

    // Mixes the session's sound offline, in step with the frames, into a 16-bit stereo WAV file
    // from the next frame on; the file is complete when recording stops or the driver goes.
    // False (logged) when the file cannot be written.
    bool RecordMix(const std::filesystem::path& file);
    void StopRecordingMix();

    void FocusLost() { _runtime->SendApplicationFocus(false); }
    void FocusGained() { _runtime->SendApplicationFocus(true); }
    void Pause() { _runtime->SendApplicationPause(true); }
    void Resume() { _runtime->SendApplicationPause(false); }

private:
    HeadlessOptions _options;
    HeadlessPresenter _presenter;
    std::shared_ptr<CaptureLogSink> _log = std::make_shared<CaptureLogSink>();
    std::shared_ptr<MemoryTraceSink> _trace = std::make_shared<MemoryTraceSink>();
    std::unique_ptr<Runtime> _runtime;
};

}  // namespace Engine
