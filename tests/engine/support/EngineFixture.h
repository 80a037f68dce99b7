#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/support/TempFolder.h"

namespace EngineTests {

// A headless engine over a content folder the test writes, with a journal that test
// components append their hooks to.
class EngineFixture : public ::testing::Test {
public:
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> journal;
        return journal;
    }

protected:
    void SetUp() override {
        Journal().clear();
        Restart();
    }
    void TearDown() override { _driver.reset(); }

    // A new engine on the same content and data folders, as after a restart of the game.
    void Restart() {
        _driver.reset();
        Engine::HeadlessOptions options;
        options.ContentDir = Content.Path;
        options.DataDir = Data.Path;
        Configure(options);
        _driver = std::make_unique<Engine::HeadlessDriver>(options);
        // A test's content seldom has app facts, which the runtime notes as it starts; the
        // tests look at what happens from here on.
        _driver->Log().Clear();
        _driver->TraceRecords().Clear();
        RegisterTypes(Runtime().Types());
    }
    virtual void RegisterTypes(Engine::TypeRegistry&) {}
    // A test's own choices of device, frame delta and the like, before the engine starts.
    virtual void Configure(Engine::HeadlessOptions&) {}

    Engine::HeadlessDriver& Driver() { return *_driver; }
    Engine::Runtime& Runtime() { return _driver->GetRuntime(); }
    Engine::World& World() { return _driver->GetWorld(); }

    // Journal entries written since the last call.
    std::vector<std::string> TakeJournal() {
        std::vector<std::string> entries;
        entries.swap(Journal());
        return entries;
    }

    TempFolder Content;
    TempFolder Data;

private:
    std::unique_ptr<Engine::HeadlessDriver> _driver;
};

// Appends "Name.Hook" to the journal for every hook it receives.
class HookRecorder : public Engine::Component {
    ENGINE_TYPE("Tests.HookRecorder")
public:
    std::string Label = "recorder";
    void Reflect(Engine::Reflector& reflector) override;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }

    void Note(const std::string& hook) { EngineFixture::Journal().push_back(Label + "." + hook); }
};

}  // namespace EngineTests
