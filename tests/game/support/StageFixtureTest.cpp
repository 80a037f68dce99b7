/*
 * Checks the stage fixture itself, so that the tests built on it can rely on its layout and on
 * what it hears. One test builds a stage and compares its data, slots, icons and hit areas with
 * what was asked for; the other starts clips by hand and reads them back from the recorded mix.
 * Both call BuildStage first and then step once, because the slots are inactive until the start
 * hooks have run.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/runtime/Engine.h"
#include "tests/game/support/StageFixture.h"

namespace GameTests {
namespace {

class StageFixtureTest : public StageFixture {};

TEST_F(StageFixtureTest, BuildsTheStageOverItsContent) {
    Options.Mode = GlimmoEncore::Modes::Mode3;
    BuildStage();
    ASSERT_EQ(Data()->_charactersDataMode1.size(), 5u);
    EXPECT_EQ(Data()->mode, GlimmoEncore::Modes::Mode3);
    EXPECT_EQ(Character(1).sound->Name(), "Sound1");
    EXPECT_FALSE(Character(1).sound2);
    EXPECT_EQ(Character(2).sound2->Name(), "Sound2_2");
    ASSERT_EQ(Slots.size(), 3u);
    ASSERT_EQ(Icons.size(), 5u);
    EXPECT_FALSE(Slots[0].Object->ActiveSelf());

    Driver().Step();
    // Every slot's screen point reaches its own collider; the icons are laid out apart.
    for (int k = 0; k < 3; ++k) {
        Engine::Vector3 world = MainCamera->ScreenToWorldPoint(Engine::Vector3::From(SlotPoint(k)));
        Engine::Collider2D* hit = Runtime().GetPhysics2D().OverlapPoint({world.X, world.Y});
        ASSERT_NE(hit, nullptr) << "slot " << k;
        EXPECT_EQ(&hit->GetGameObject(), Slots[k].Object.Get());
    }
    EXPECT_LT(IconPoint(0).X + 100, IconPoint(1).X);
    EXPECT_TRUE(Runtime().GetResources().Load<Engine::Sprite>("video-icon"));
}

TEST_F(StageFixtureTest, TellsTheSlotsApartInTheMix) {
    BuildStage();
    Driver().Step();
    Slots[0].Audio->SetClip(Character(0).sound);
    Slots[0].Audio->Play();
    Slots[2].Audio->SetClip(Character(2).sound2);
    Slots[2].Audio->Play();
    // Read after both Play calls and before the step, since stepping moves the mixer on. The two
    // starts share one sample: 0.25 from slot 0 and -1/64 from slot 2 add up to 0.234375, which
    // Onsets() has to split again into two slots and their signs.
    const int64_t first = NowFrame();
    Driver().Step();
    Slots[2].Audio->SetClip(Character(1).sound);
    Slots[2].Audio->Play();
    const int64_t second = NowFrame();
    Driver().StepFrames(3);

    std::vector<SlotOnset> onsets = Onsets();
    ASSERT_EQ(onsets.size(), 3u);
    EXPECT_EQ(onsets[0].Slot, 0);
    EXPECT_EQ(onsets[0].Frame, first);
    EXPECT_FALSE(onsets[0].Alternate);
    EXPECT_EQ(onsets[1].Slot, 2);
    EXPECT_EQ(onsets[1].Frame, first);
    EXPECT_TRUE(onsets[1].Alternate);
    EXPECT_EQ(SlotOnsets(2), (std::vector<int64_t>{first, second}));
    EXPECT_TRUE(SlotOnsets(1).empty());
}

}  // namespace
}  // namespace GameTests
