#pragma once

// Content for the animation tests: sprites, controllers, and a component that records the
// events it receives and acts on some of them.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/object/Messages.h"
#include "engine/sprite/SpriteRenderer.h"
#include "tests/engine/support/EngineFixture.h"

namespace AnimTests {

using Json = nlohmann::ordered_json;

// One event as its receiver saw it.
struct Received {
    std::string Function;
    std::string Argument;
    int64_t Frame = 0;
    double Offset = 0;  // real seconds after the frame's start
    double Moment = 0;  // Time::EventMoment()
    double Lateness = 0;  // Time::EventLateness()
};

class EventProbe final : public Engine::Component {
    ENGINE_TYPE("Tests.EventProbe")
public:
    static std::vector<Received>& Log() {
        static std::vector<Received> log;
        return log;
    }
    std::shared_ptr<Engine::AnimatorController> SwapTo;

    void DeclareMessages(Engine::MessageTable& table) override {
        table.Add("Beat", &EventProbe::Beat);
        table.Add("FadeTo", &EventProbe::FadeTo);
        table.Add("Swap", &EventProbe::Swap);
        table.Add("StopAnimator", &EventProbe::StopAnimator);
        table.Add("DestroyObject", &EventProbe::DestroyObject);
    }

    void Beat(const std::string& argument) { Note("Beat", argument); }
    void FadeTo(const std::string& state) {
        Note("FadeTo", state);
        GetComponent<Engine::Animator>()->CrossFade(state, 0.1f);
    }
    void Swap() {
        Note("Swap", "");
        GetComponent<Engine::Animator>()->SetController(SwapTo);
    }
    void StopAnimator() {
        Note("StopAnimator", "");
        GetComponent<Engine::Animator>()->SetEnabled(false);
    }
    void DestroyObject() {
        Note("DestroyObject", "");
        Engine::Destroy(GetGameObject());
    }

private:
    void Note(const std::string& function, const std::string& argument) {
        const Engine::Time& time = Engine::CurrentRuntime().GetTime();
        double frameStart = time.UnscaledTimeSinceStart() - time.UnscaledDeltaTime();
        Log().push_back({function, argument, time.FrameCount(), time.EventMoment() - frameStart,
                         time.EventMoment(), time.EventLateness()});
    }
};

// Four sprites A … D and controllers written by each test.
class AnimFixture : public EngineTests::EngineFixture {
protected:
    void SetUp() override {
        EventProbe::Log().clear();
        for (const char* name : {"A", "B", "C", "D"}) {
            WriteSprite(name);
        }
        EngineFixture::SetUp();
    }
    void RegisterTypes(Engine::TypeRegistry& types) override { types.AddComponent<EventProbe>(); }

    void WriteSprite(const std::string& name) {
        Content.Write(
            "sprites/" + name + ".sprite.json",
            R"({"image": "sheet.png", "rect": {"x": 0, "y": 0, "width": 8, "height": 8}})");
    }
    void WriteController(const std::string& name, const Json& description) {
        Content.Write("anim/" + name + ".controller.json", description.dump(2));
    }
    std::shared_ptr<Engine::AnimatorController> Controller(const std::string& name) {
        return Runtime().GetResources().Load<Engine::AnimatorController>(name);
    }
    std::shared_ptr<Engine::Sprite> SpriteNamed(const std::string& name) {
        return Runtime().GetResources().Load<Engine::Sprite>(name);
    }
    // The name of the sprite the object shows, "" for none.
    static std::string Shown(const Engine::GameObject& object) {
        auto* renderer = object.GetComponent<Engine::SpriteRenderer>();
        return renderer && renderer->GetSprite() ? renderer->GetSprite()->Name() : "";
    }

    // An active object with a sprite renderer, an event probe and an animator playing the
    // controller.
    Engine::Animator& Animated(const std::string& controller, const std::string& name = "Hero") {
        Engine::GameObject& object = World().CreateObject(name);
        object.AddComponent<Engine::SpriteRenderer>();
        object.AddComponent<EventProbe>();
        auto& animator = object.AddComponent<Engine::Animator>();
        animator.SetController(Controller(controller));
        return animator;
    }

    // Events received since the last call.
    static std::vector<Received> TakeEvents() {
        std::vector<Received> events;
        events.swap(EventProbe::Log());
        return events;
    }

    // Every error and warning line, for failure messages and for tests that expect none.
    std::string Complaints() {
        std::string text;
        for (const auto& line : Driver().Log().Lines()) {
            if (line.Level != Engine::LogLevel::Info) {
                text += line.Text + "\n";
            }
        }
        return text;
    }
};

}  // namespace AnimTests
