/*
 * Checks what polled pointer state looks like from inside a component's Update. Events are pushed
 * into the headless driver, one Step runs the frame, and the probe's copy of the polled values is
 * compared with the expected ones.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

// What code polling the primary pointer saw in Update.
struct Seen {
    bool Down = false, Up = false, Held = false;
    Engine::Vector2 Position;
    friend bool operator==(const Seen&, const Seen&) = default;
};

class PollingProbe final : public Engine::Component {
    ENGINE_TYPE("Tests.PollingProbe")
public:
    Seen Last;

protected:
    void Update() override {
        auto& input = Engine::CurrentRuntime().GetInput();
        Last = {input.PrimaryPointerWentDown(), input.PrimaryPointerWentUp(),
                input.IsPrimaryPointerHeld(), input.PrimaryPointerPosition()};
    }
};

class InputTest : public EngineFixture {};

TEST_F(InputTest, PolledStateHoldsForTheFrameTheEventsArriveIn) {
    auto& probe = World().CreateObject("Probe").AddComponent<PollingProbe>();
    struct Step {
        const char* What;
        void (*Push)(Engine::HeadlessDriver&);
        Seen Expected;
    };
    // The steps share one probe and one input state, so their order matters: "idle" expects {35,
    // 45} because "release" left the pointer there.
    const Step steps[] = {
        {"press", [](auto& d) { d.PointerDown(10, 20); }, {true, false, true, {10, 20}}},
        {"hold", [](auto&) {}, {false, false, true, {10, 20}}},
        {"move", [](auto& d) { d.PointerMove(30, 40); }, {false, false, true, {30, 40}}},
        {"release", [](auto& d) { d.PointerUp(35, 45); }, {false, true, false, {35, 45}}},
        {"idle", [](auto&) {}, {false, false, false, {35, 45}}},
        {"tap inside one frame",
         [](auto& d) {
             // Both events land before the same Step, so Update sees the press and the release
             // together while Held is already false.
             d.PointerDown(1, 2);
             d.PointerUp(1, 2);
         },
         {true, true, false, {1, 2}}},
        {"another pointer",
         [](auto& d) { d.PointerDown(500, 500, 1); },
         {false, false, false, {1, 2}}},
    };
    for (const Step& step : steps) {
        step.Push(Driver());
        Driver().Step();
        EXPECT_EQ(probe.Last, step.Expected) << step.What;
    }
    // Pointer 1 left the primary values at {1, 2} but is still tracked as held, and the primary
    // pointer's release leaves it as the one pointer counted.
    EXPECT_TRUE(Runtime().GetInput().IsPointerHeld(1));
    EXPECT_EQ(Runtime().GetInput().HeldPointerCount(), 1);
}

}  // namespace
}  // namespace EngineTests
