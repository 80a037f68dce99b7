#include <gtest/gtest.h>

#include <string>

#include "tests/game/stage/StageSlotFixture.h"

namespace GameTests {
namespace {

struct ModeCase {
    GlimmoEncore::Modes Mode;
    const char* Appear;
    // The slot's state after the take-off: the mode's appear state, or, where the mode names
    // none, the silhouette controller's default, in which it restarts.
    const char* State;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << GlimmoEncore::ModeName(c.Mode);
}

class SlotTakeOffTest : public StageSlotFixture, public ::testing::WithParamInterface<ModeCase> {
protected:
    void SetUp() override {
        StageSlotFixture::SetUp();
        Options.Mode = GetParam().Mode;
        StartStage();
        silhouette = Slots[0].Animator->Controller();
    }

    std::shared_ptr<Engine::AnimatorController> silhouette;
};

// A soloed, then muted costume, taken off by a second tap: the slot is empty and unmuted again,
// its icon free, and its solo button as it was.
TEST_P(SlotTakeOffTest, ASecondTapEmptiesTheSlotAndUnmutesIt) {
    Wear(0, 0);
    Wear(1, 1);
    Driver().Advance(0.5);
    TapSlot(0);
    Slots[0].MuteOthers->Press();
    Slots[0].MuteCurrent->Press();
    Driver().Step();
    ASSERT_TRUE(Slots[0].Dabu->isMuted);
    ASSERT_EQ(IconColor(Slots[0].MuteOthers), Yellow);
    const size_t mark = EventMark();

    TapSlot(0);
    const int64_t off = NowFrame();
    Driver().Advance(3);

    GlimmoEncore::GlimmoDabu& dabu = *Slots[0].Dabu;
    EXPECT_FALSE(PanelOpen(0));
    EXPECT_FALSE(dabu.isEquipped);
    EXPECT_FALSE(dabu.isMuted);
    EXPECT_FALSE(dabu.assignedGlimm);
    EXPECT_EQ(dabu._assignedIndex, -1);
    EXPECT_EQ(Slots[0].Animator->Controller(), silhouette);
    EXPECT_EQ(dabu.AppearAnimation(), GetParam().Appear);
    EXPECT_EQ(Slots[0].Animator->CurrentStateName(), GetParam().State);
    EXPECT_EQ(Slots[0].Renderer->GetSprite()->Name(), "Silhouette");
    EXPECT_EQ(Slots[0].Renderer->GetColor(), White);
    EXPECT_EQ(IconColor(Slots[0].MuteCurrent), White);
    EXPECT_EQ(IconColor(Slots[0].MuteOthers), Yellow);
    EXPECT_FALSE(Slots[0].Audio->IsPlaying());
    EXPECT_EQ(Slots[0].Audio->Clip(), Character(0).sound);
    for (int64_t frame : SlotOnsets(0)) {
        EXPECT_LT(frame, off);
    }
    EXPECT_TRUE(Icons[0].Drag->CanDrag);
    EXPECT_TRUE(Icons[0].Actived->ActiveSelf());
    EXPECT_FALSE(Icons[0].Equipped->ActiveSelf());
    // The take-off itself reports nothing; the other slot carries on as it was.
    EXPECT_TRUE(Events(mark).empty());
    EXPECT_TRUE(Slots[1].Dabu->isEquipped);
    EXPECT_TRUE(Slots[1].Dabu->isMuted);

    // The mute button mutes again once a costume is back on.
    Wear(0, 2);
    TapSlot(0);
    Slots[0].MuteCurrent->Press();
    EXPECT_TRUE(Slots[0].Dabu->isMuted);
    EXPECT_EQ(Events(mark), Named({"CurrentSoundMuted_"}));
    EXPECT_EQ(Complaints(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SlotTakeOffTest,
    ::testing::Values(ModeCase{GlimmoEncore::Modes::Mode1, "Appear", "Appear"},
                      ModeCase{GlimmoEncore::Modes::Mode2, "Appear2", "Appear2"},
                      ModeCase{GlimmoEncore::Modes::Mode3, "Appear2", "Appear2"},
                      ModeCase{GlimmoEncore::Modes::Mode4, "", "Appear"},
                      ModeCase{GlimmoEncore::Modes::Mode5, "", "Appear"}),
    [](const ::testing::TestParamInfo<ModeCase>& param) {
        return GlimmoEncore::ModeName(param.param.Mode);
    });

}  // namespace
}  // namespace GameTests
