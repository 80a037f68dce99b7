#include "engine/backend/headless/HeadlessDriver.h"

#include <cmath>

namespace Engine {

HeadlessDriver::HeadlessDriver(HeadlessOptions options) : _options(std::move(options)) {
    RuntimeOptions runtimeOptions;
    runtimeOptions.ContentDir = _options.ContentDir;
    runtimeOptions.DataDir = _options.DataDir;
    runtimeOptions.Seed = _options.Seed;
    runtimeOptions.LogToStderr = _options.EchoLog;
    runtimeOptions.Device = _options.Device;
    runtimeOptions.AudioRate = _options.AudioRate;
    _runtime = std::make_unique<Runtime>(runtimeOptions, _presenter);
    _runtime->GetLog().AddSink(_log);
    _runtime->GetTrace().AddSink(_trace);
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

}  // namespace Engine
