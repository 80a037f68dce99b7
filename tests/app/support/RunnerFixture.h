#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless/HeadlessRunner.h"
#include "app/script/ScriptRunner.h"
#include "engine/core/Trace.h"
#include "tests/app/support/AppContent.h"

namespace AppTests {

// A headless runner over the tests' own content with probes, its scene "Init" loaded, and a
// script played into it. Frames step at 60 per second.
class RunnerFixture : public ::testing::Test {
protected:
    RunnerFixture();
    ~RunnerFixture() override;

    // Parses the script (which must parse) and plays it from the next frame on.
    void Play(const std::string& script);
    // Steps until `seconds` of unscaled time have passed since the start.
    void RunUntil(double seconds);

    Engine::Runtime& Runtime() { return _runner->GetRuntime(); }
    GlimmoApp::HeadlessRunner& Runner() { return *_runner; }
    GlimmoApp::ScriptRunner& Script() { return *_script; }
    std::vector<Engine::TraceRecord> Records(const std::string& kind) const {
        return _records->OfKind(kind);
    }
    // The "script" record of the command on line `line`.
    Engine::TraceRecord ScriptRecord(int line) const;

    AppContent Content{true};
    EngineTests::TempFolder Data;

private:
    std::unique_ptr<GlimmoApp::HeadlessRunner> _runner;
    std::unique_ptr<GlimmoApp::ScriptRunner> _script;
    std::shared_ptr<Engine::MemoryTraceSink> _records = std::make_shared<Engine::MemoryTraceSink>();
};

}  // namespace AppTests
