/*
 * Checks the easing curves as plain functions, then tweens of an object's scale inside a headless
 * engine. A tween test creates an object, starts one or more tweens, steps frames and reads back
 * the scale, the completions and the handles. The frame counts rest on steps of 1/60 s, so a one
 * second tween takes 60 frames at time scale 1. Starting a tween leaves the scale alone; it first
 * changes in a later step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using Engine::Ease;
using Engine::Vector3;

// One sample of a curve. Progress may lie outside 0 to 1, to check that it is clamped.
struct EaseCase {
    Ease Curve;
    float Progress;
    float Expected;
};

TEST(EaseTest, CurvesAtSamplePoints) {
    // Linear at -1 and 2 must give 0 and 1, so progress is clamped. The result is not: OutBack
    // overshoots to about 1.088 halfway. As a worked value, OutQuint at 0.2 is 1 - 0.8^5 = 1 -
    // 0.32768 = 0.67232.
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::Linear, -1.0f, 0.0f},
        {Ease::Linear, 2.0f, 1.0f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::OutQuint, 0.2f, 0.67232f},   {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710677f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Engine::Evaluate(c.Curve, c.Progress), c.Expected, 1e-5f)
            << Engine::EnumName(c.Curve) << " at " << c.Progress;
    }
    // Walks the enum's own table, so a curve added there is checked here too. Each must start at 0
    // and end at 1, or a tween would jump at its ends.
    for (const auto& entry : Engine::EnumInfo<Ease>::Entries()) {
        auto curve = static_cast<Ease>(entry.Value);
        EXPECT_NEAR(Engine::Evaluate(curve, 0), 0, 1e-6f) << entry.Name;
        EXPECT_NEAR(Engine::Evaluate(curve, 1), 1, 1e-6f) << entry.Name;
    }
}

class TweenTest : public EngineFixture {
protected:
    Engine::GameObject& NewObject(Vector3 scale) {
        Engine::GameObject& object = World().CreateObject("Visual");
        object.GetTransform().LocalScale = scale;
        return object;
    }
    Engine::TweenSystem& Tweens() { return Runtime().GetTweens(); }
};

TEST_F(TweenTest, GrowsWithItsEaseAndCompletesOnceExactlyAtTheEnd) {
    Engine::GameObject& visual = NewObject(Vector3::Zero());
    std::vector<Vector3> atCompletion;
    // The action records the scale and then resets it. That shows two things: the exact end value
    // is written before the action runs, and nothing writes over the action's own change
    // afterwards.
    Engine::Tweens::ScaleTo(visual, Vector3::One(), 1.0f).SetEase(Ease::OutQuint).OnComplete([&] {
        atCompletion.push_back(visual.GetTransform().LocalScale);
        visual.GetTransform().LocalScale = Vector3::Zero();
    });
    Driver().StepFrames(12);  // 0.2 s
    float expected = Engine::Evaluate(Ease::OutQuint, 0.2f);
    EXPECT_NEAR(visual.GetTransform().LocalScale.X, expected, 1e-4f);
    EXPECT_NEAR(visual.GetTransform().LocalScale.Z, expected, 1e-4f);
    Driver().StepFrames(47);  // 59 frames: just short of 1 s
    EXPECT_TRUE(atCompletion.empty());
    Driver().Step();
    ASSERT_EQ(atCompletion.size(), 1u);
    EXPECT_EQ(atCompletion[0], Vector3::One());
    // Ten more frames would expose a second completion or a late write over the zero scale.
    Driver().StepFrames(10);
    EXPECT_EQ(atCompletion.size(), 1u);
    EXPECT_EQ(visual.GetTransform().LocalScale, Vector3::Zero());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, FollowsScaledTimeAndFreezesAtTimeScaleZero) {
    Engine::GameObject& visual = NewObject({2, 2, 2});
    int completions = 0;
    auto handle =
        Engine::Tweens::ScaleTo(visual, {4, 4, 4}, 1.0f).OnComplete([&] { ++completions; });
    // Half of the second has passed, so the scale is halfway from 2 to 4.
    Driver().StepFrames(30);
    EXPECT_NEAR(visual.GetTransform().LocalScale.X, 3.0f, 1e-4f);
    // At time scale 0 frames still run but add no game time: after 120 of them the tween must
    // stand at 3 and still be active.
    Runtime().GetTime().SetTimeScale(0);
    Driver().StepFrames(120);
    EXPECT_NEAR(visual.GetTransform().LocalScale.X, 3.0f, 1e-4f);
    EXPECT_TRUE(handle.IsActive());
    // Each frame now counts for 2/60 s, so 14 frames bring the tween to 0.5 + 28/60 = 0.967 s,
    // still short of its end.
    Runtime().GetTime().SetTimeScale(2);
    Driver().StepFrames(14);
    EXPECT_EQ(completions, 0);
    Driver().Step();  // 30 frames at half speed and 15 at double speed: 1 s of game time
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(visual.GetTransform().LocalScale, (Vector3{4, 4, 4}));
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, DestroyedObjectEndsTheTweenWithoutItsAction) {
    Engine::GameObject& visual = NewObject(Vector3::Zero());
    bool completed = false;
    auto handle =
        Engine::Tweens::ScaleTo(visual, Vector3::One(), 0.5f).OnComplete([&] { completed = true; });
    Driver().StepFrames(10);
    World().Destroy(visual);
    // Far more than the 20 frames that were left, so the action would have run by now had the
    // tween outlived its object.
    Driver().StepFrames(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    handle.Kill(true);  // harmless once the tween is gone
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextStepEvenWhenFrozen) {
    Engine::GameObject& visual = NewObject(Vector3::Zero());
    // Set before the tween starts, so no game time passes at all: a zero duration must complete
    // because a step ran, not because time moved on.
    Runtime().GetTime().SetTimeScale(0);
    int completions = 0;
    Engine::Tweens::ScaleTo(visual, {3, 3, 1}, 0.0f).OnComplete([&] { ++completions; });
    EXPECT_EQ(visual.GetTransform().LocalScale, Vector3::Zero());
    Driver().Step();
    EXPECT_EQ(visual.GetTransform().LocalScale, (Vector3{3, 3, 1}));
    EXPECT_EQ(completions, 1);
    Driver().StepFrames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletes) {
    Engine::GameObject& a = NewObject(Vector3::Zero());
    Engine::GameObject& b = NewObject(Vector3::Zero());
    int completedA = 0;
    int completedB = 0;
    auto killA = Engine::Tweens::ScaleTo(a, Vector3::One(), 1.0f).OnComplete([&] { ++completedA; });
    auto killB = Engine::Tweens::ScaleTo(b, Vector3::One(), 1.0f).OnComplete([&] { ++completedB; });
    Driver().StepFrames(30);
    killA.Kill();
    // Passing true ends the tween as if it had run out: the end value and the action both come
    // within the call, before another step. Plain Kill leaves the scale at the halfway value and
    // drops the action.
    killB.Kill(true);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
    EXPECT_EQ(b.GetTransform().LocalScale, Vector3::One());
    Driver().StepFrames(60);
    EXPECT_NEAR(a.GetTransform().LocalScale.X, 0.5f, 1e-4f);
    EXPECT_EQ(completedA, 0);
    EXPECT_EQ(completedB, 1);
}

TEST_F(TweenTest, LaterTweenOnTheSameObjectWinsWhileBothRun) {
    Engine::GameObject& visual = NewObject(Vector3::Zero());
    Engine::Tweens::ScaleTo(visual, Vector3::One(), 1.0f);
    Engine::Tweens::ScaleTo(visual, {2, 2, 2}, 0.5f);
    Driver().StepFrames(15);
    // After 0.25 s the first tween alone would give 0.25, while the second is halfway to 2. A
    // value of 1 shows that the later write replaces the earlier one and the two are not added.
    EXPECT_NEAR(visual.GetTransform().LocalScale.X, 1.0f, 1e-4f);
    Driver().StepFrames(15);
    EXPECT_EQ(visual.GetTransform().LocalScale, (Vector3{2, 2, 2}));
    Driver().Step();  // the first takes over again from its own curve
    // The first tween is at frame 31 of 60, so the scale drops from 2 to about 0.517. It goes on
    // from its own start value and not from where the second one ended.
    EXPECT_NEAR(visual.GetTransform().LocalScale.X, 31.0f / 60.0f, 1e-4f);
}

TEST_F(TweenTest, TweenStartedByACompletionRunsFromTheNextFrame) {
    Engine::GameObject& visual = NewObject(Vector3::Zero());
    bool secondDone = false;
    // Both durations are zero, so the inner tween could finish in the same step if it joined the
    // running pass. The checks after the first step require that it waits: the scale is still 1.
    Engine::Tweens::ScaleTo(visual, Vector3::One(), 0.0f).OnComplete([&] {
        Engine::Tweens::ScaleTo(visual, {2, 2, 2}, 0.0f).OnComplete([&] { secondDone = true; });
    });
    Driver().Step();
    EXPECT_EQ(visual.GetTransform().LocalScale, Vector3::One());
    EXPECT_FALSE(secondDone);
    Driver().Step();
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(visual.GetTransform().LocalScale, (Vector3{2, 2, 2}));
}

}  // namespace
}  // namespace EngineTests
