#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/stage/StageSlotFixture.h"

namespace GameTests {
namespace {

// Onsets land on the sample whatever the frame rate: one rate that divides the loop and one
// that puts its events inside frames.
class SlotLoopSoundTest : public StageSlotFixture, public ::testing::WithParamInterface<double> {
protected:
    void Configure(Engine::HeadlessOptions& options) override { options.FrameDelta = GetParam(); }

    void SetUp() override {
        StageSlotFixture::SetUp();
        StartStage();
    }

    // Onsets of the slot from `since` on.
    std::vector<SlotOnset> From(int slot, int64_t since) const {
        std::vector<SlotOnset> found;
        for (const SlotOnset& onset : Onsets()) {
            if (onset.Slot == slot && onset.Frame >= since) {
                found.push_back(onset);
            }
        }
        return found;
    }

    void PressSolo(int slot) {
        if (!PanelOpen(slot)) {
            TapSlot(slot);
        }
        Slots[slot].MuteOthers->Press();
    }
};

TEST_P(SlotLoopSoundTest, EachPassRestartsItsLoopExactlyOneLoopAfterTheLast) {
    // Characters 0 and 2 have an alternate loop for the second event; character 1 has none and
    // plays its main loop at both.
    std::vector<int64_t> worn;
    for (int k = 0; k < 3; ++k) {
        worn.push_back(NowFrame());
        Wear(k, k);
        Driver().Advance(0.37 + 0.04 * k);
    }
    Driver().Advance(9);

    for (int k = 0; k < 3; ++k) {
        std::vector<SlotOnset> onsets = From(k, worn[0]);
        ASSERT_GE(onsets.size(), 9u) << "slot " << k;
        // The loop's first event lies at its very start.
        EXPECT_EQ(onsets[0].Frame, worn[k]) << "slot " << k;
        for (size_t i = 1; i < onsets.size(); ++i) {
            ASSERT_EQ(onsets[i].Frame - onsets[i - 1].Frame, HalfLoopFrames)
                << "slot " << k << ", onset " << i;
        }
        for (size_t i = 0; i < onsets.size(); ++i) {
            const bool alternate = k != 1 && i % 2 == 1;
            ASSERT_EQ(onsets[i].Alternate, alternate) << "slot " << k << ", onset " << i;
        }
    }
    EXPECT_EQ(Complaints(), "");
}

TEST_P(SlotLoopSoundTest, UnmuteAllRestartsEveryLoopOnOneSample) {
    Wear(0, 0);
    Driver().Advance(0.29);
    Wear(1, 1);
    Driver().Advance(0.53);
    Wear(2, 2);
    Driver().Advance(1.7);

    // A solo stops the others; its own loop restarts at once.
    PressSolo(1);
    const int64_t solo = NowFrame();
    Driver().Advance(0.8);
    EXPECT_TRUE(From(0, solo).empty());
    EXPECT_TRUE(From(2, solo).empty());
    ASSERT_FALSE(From(1, solo).empty());
    EXPECT_EQ(From(1, solo).front().Frame, solo);

    // The same button again: every loop restarts from its beginning together, and stays so.
    PressSolo(1);
    const int64_t together = NowFrame();
    Driver().Advance(4.5);
    std::vector<SlotOnset> first = From(0, together);
    ASSERT_GE(first.size(), 5u);
    EXPECT_EQ(first.front().Frame, together);
    for (int k = 1; k < 3; ++k) {
        std::vector<SlotOnset> onsets = From(k, together);
        ASSERT_EQ(onsets.size(), first.size()) << "slot " << k;
        for (size_t i = 0; i < onsets.size(); ++i) {
            EXPECT_EQ(onsets[i].Frame, first[i].Frame) << "slot " << k << ", onset " << i;
        }
    }
    EXPECT_EQ(Complaints(), "");
}

TEST_P(SlotLoopSoundTest, AMutedSlotStaysSilentAndASoundEventOnAnEmptySlotIsIgnored) {
    Wear(0, 0);
    Driver().Advance(0.6);
    TapSlot(0);
    Slots[0].MuteCurrent->Press();
    const int64_t muted = NowFrame();

    // An event reaching a slot with no character assigned has nothing to play.
    Slots[1].Dabu->PlaySound1();
    Slots[1].Dabu->PlaySound2();
    Driver().Advance(3);

    EXPECT_TRUE(From(0, muted).empty());
    EXPECT_FALSE(Slots[0].Audio->IsPlaying());
    EXPECT_TRUE(SlotOnsets(1).empty());
    EXPECT_EQ(Complaints(), "");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SlotLoopSoundTest, ::testing::Values(1.0 / 60, 1.0 / 57.3));

}  // namespace
}  // namespace GameTests
