#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "tests/game/stage/StageSlotFixture.h"

namespace GameTests {
namespace {

struct AlignCase {
    const char* Name;
    bool AlignTransform;
    bool AlignScale;
    Engine::Vector3 Position;
    Engine::Vector3 Scale;
};

void PrintTo(const AlignCase& c, std::ostream* out) {
    *out << c.Name;
}

// Where the scene put the visual, which the slot records when it is enabled.
constexpr Engine::Vector3 ScenePosition = {0.3f, -0.2f, 0};
constexpr Engine::Vector3 SceneScale = {0.8f, 0.8f, 1};
constexpr Engine::Vector3 Offset = {0.1f, 0.45f, 0};
constexpr float ScaleFactor = 1.75f;

class SlotAlignmentTest : public StageSlotFixture, public ::testing::WithParamInterface<AlignCase> {
protected:
    void SetUp() override {
        StageSlotFixture::SetUp();
        BuildStage();
        Engine::Transform& visual = Slots[0].Visual->GetTransform();
        visual.LocalPosition = ScenePosition;
        visual.LocalScale = SceneScale;
        Driver().StepFrames(2);
    }

    Engine::Transform& Visual() { return Slots[0].Visual->GetTransform(); }
};

TEST_P(SlotAlignmentTest, ACostumePlacesTheVisualAsItsCharacterAsksAndTheEmptySlotRestoresIt) {
    const AlignCase& c = GetParam();
    GlimmoEncore::GlimmoDataContainer& character = Character(0);
    character.alignTransform = c.AlignTransform;
    character.alignScale = c.AlignScale;
    character.offset = Offset;
    character.scaleFactor = ScaleFactor;

    Wear(0, 0);
    Driver().Step();
    EXPECT_EQ(Visual().LocalPosition, c.Position);
    EXPECT_EQ(Visual().LocalScale, c.Scale);
    // The character's animation shows its sprite over the slot's own.
    EXPECT_EQ(Slots[0].Renderer->GetSprite(), character.character_Sprite);

    TapSlot(0);
    TapSlot(0);
    ASSERT_FALSE(Slots[0].Dabu->isEquipped);
    EXPECT_EQ(Visual().LocalPosition, ScenePosition);
    EXPECT_EQ(Visual().LocalScale, SceneScale);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, SlotAlignmentTest,
    ::testing::Values(
        AlignCase{"Both", true, true, Offset, {ScaleFactor, ScaleFactor, ScaleFactor}},
        // Not where the visual stood in the scene: at the slot's origin.
        AlignCase{"ScaleOnly", false, true, {0, 0, 0}, {ScaleFactor, ScaleFactor, ScaleFactor}},
        AlignCase{"PositionOnly", true, false, Offset, SceneScale},
        AlignCase{"Neither", false, false, {0, 0, 0}, SceneScale}),
    [](const ::testing::TestParamInfo<AlignCase>& param) { return param.param.Name; });

class SlotVisualTest : public StageSlotFixture {};

// Each frame the slot writes its own sprite before the animation draws; the slot's entrance
// states draw no sprite of their own, so the write shows.
TEST_F(SlotVisualTest, APreviewedSlotShowsItsSelectedSpriteAndAnEmptyOneItsOriginal) {
    StartStage();
    GlimmoEncore::GlimmoDabu& dabu = *Slots[0].Dabu;
    ASSERT_EQ(dabu.originalSprite->Name(), "Silhouette");

    dabu.isExposed = true;
    Driver().Step();
    EXPECT_EQ(Slots[0].Renderer->GetSprite(), dabu.selectedSprite);

    dabu.isExposed = false;
    Driver().Step();
    EXPECT_EQ(Slots[0].Renderer->GetSprite(), dabu.originalSprite);

    // A costumed slot never shows the preview, whatever the flag says.
    dabu.isExposed = true;
    dabu.isEquipped = true;
    Driver().Step();
    EXPECT_EQ(Slots[0].Renderer->GetSprite(), dabu.originalSprite);
}

// The grow tween drives the visual's scale after the slot's own per-frame write, so what the
// frame ends with is the tween's value.
TEST_F(SlotVisualTest, TheGrowTweenEasesFromNothingToFullSizeAndEndsAtNothing) {
    StartStage();
    Engine::Transform& visual = Slots[0].Visual->GetTransform();
    Slots[0].Dabu->SetTween();
    EXPECT_EQ(visual.LocalScale, Engine::Vector3::Zero());

    Driver().StepFrames(15);
    const float quarter = Engine::Evaluate(Engine::Ease::OutQuint, 0.25f);
    EXPECT_NEAR(visual.LocalScale.X, quarter, 1e-4);
    EXPECT_NEAR(visual.LocalScale.Y, quarter, 1e-4);
    EXPECT_GT(quarter, 0.7f);  // quintic ease-out: most of the way in the first quarter

    Driver().StepFrames(45);
    EXPECT_EQ(visual.LocalScale, Engine::Vector3::Zero());
}

}  // namespace
}  // namespace GameTests
