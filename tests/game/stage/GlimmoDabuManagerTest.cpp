/*
 * Checks what the stage's manager does to all slots at once: the entrance, muting, resetting and
 * leaving for the start screen. The tests build a stage, dress slots with Wear, call the Manager
 * directly and compare slot state, log lines and reported events. Where earlier events would get
 * in the way, a mark taken just before the call limits the comparison to what came after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/stage/StageSlotFixture.h"
#include "tests/game/support/PanelAtRequest.h"

namespace GameTests {
namespace {

class GlimmoDabuManagerTest : public StageSlotFixture {};

// BuildStage is used here so that the first frame is stepped by the test itself: slot 0's panel is
// seen open before that frame and closed after it. The options have to be set before the stage is
// built from them.
TEST_F(GlimmoDabuManagerTest, StartShowsFiveSlotsAlternatingTheirEntranceAndClosesEveryPanel) {
    Options.Slots = 5;
    Options.Mode = GlimmoEncore::Modes::Mode3;
    BuildStage();
    ASSERT_TRUE(PanelOpen(0));
    Driver().Step();

    // Even slots enter with "Appear" and odd ones with "Appear2", so slot 3 expects "Appear2".
    const char* expected[] = {"Appear", "Appear2", "Appear", "Appear2", "Appear"};
    for (int k = 0; k < 5; ++k) {
        GlimmoEncore::GlimmoDabu& dabu = *Slots[k].Dabu;
        EXPECT_TRUE(Slots[k].Object->ActiveSelf()) << "slot " << k;
        EXPECT_EQ(Slots[k].Animator->CurrentStateName(), expected[k]) << "slot " << k;
        EXPECT_FALSE(PanelOpen(k)) << "slot " << k;
        // Activation enabled the slot, which recorded its silhouette.
        EXPECT_EQ(dabu._runtimeAnimator, Slots[k].Animator->Controller()) << "slot " << k;
        EXPECT_EQ(dabu.originalSprite->Name(), "Silhouette") << "slot " << k;
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"GamePlay_Mode3"}));
    EXPECT_EQ(Complaints(), "");
}

TEST_F(GlimmoDabuManagerTest, MuteAllOnAStageWithoutCostumesDoesNothing) {
    StartStage();
    const size_t lines = Driver().Log().Lines().size();
    const size_t mark = EventMark();

    Manager->MuteAllSounds(true);
    Manager->MuteAllSounds(false);
    Driver().Step();

    EXPECT_EQ(Driver().Log().Lines().size(), lines);
    EXPECT_TRUE(Events(mark).empty());
    for (const StageSlot& slot : Slots) {
        EXPECT_FALSE(slot.Dabu->isMuted);
        // The first six letters are compared because the entrance differs between slots: "Appear2"
        // is cut to "Appear" and passes as well.
        EXPECT_EQ(slot.Animator->CurrentStateName().substr(0, 6), "Appear");
    }
}

TEST_F(GlimmoDabuManagerTest, MuteAllNamesEachMutedSlotInTheLog) {
    StartStage();
    Wear(0, 0);
    // Wear takes the slot first and the character second, so character 1 goes on slot 2 and slot 1
    // stays empty.
    Wear(2, 1);
    Driver().Advance(0.5);
    const size_t mark = EventMark();

    Manager->MuteAllSounds(true);

    EXPECT_TRUE(Slots[0].Dabu->isMuted);
    EXPECT_FALSE(Slots[1].Dabu->isMuted);
    EXPECT_TRUE(Slots[2].Dabu->isMuted);
    // Two events for the two costumed slots; the empty one adds none.
    EXPECT_EQ(Events(mark), Named({"CurrentSoundMuted_", "CurrentSoundMuted_"}));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Info, "Slot0"));
    EXPECT_FALSE(Driver().Log().Contains("Slot1"));
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Info, "Slot2"));
    // Neither half asks for an advertisement.
    Manager->MuteAllSounds(false);
    EXPECT_FALSE(Slots[0].Dabu->isMuted);
    EXPECT_EQ(InterstitialRequests(), 0u);
}

TEST_F(GlimmoDabuManagerTest, ResetAllTakesEveryCostumeOffAndReportsEvenOnAnEmptyStage) {
    StartStage();
    Manager->ResetAll();
    // Nothing has been worn yet, but the reset is still reported, once for the whole stage, while
    // the log names the three slots one by one.
    EXPECT_EQ(Events(), (std::vector<std::string>{"GamePlay_Mode1", "CharacterReset_Mode1"}));
    for (const char* slot : {"Slot0 (GlimmoEncore.GlimmoDabu)", "Slot1 (GlimmoEncore.GlimmoDabu)",
                             "Slot2 (GlimmoEncore.GlimmoDabu)"}) {
        EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Info, slot)) << slot;
    }

    Wear(0, 0);
    Wear(1, 2);
    // Opens slot 1's panel, so that the reset has an open one to close.
    TapSlot(1);
    const size_t mark = EventMark();
    Manager->ResetAll();
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(Slots[k].Dabu->isEquipped) << "slot " << k;
        EXPECT_FALSE(PanelOpen(k)) << "slot " << k;
    }
    EXPECT_TRUE(Icons[0].Drag->CanDrag);
    // Icons are indexed by character, not by slot: character 2 was worn on slot 1, and its icon
    // can be dragged again.
    EXPECT_TRUE(Icons[2].Drag->CanDrag);
    EXPECT_EQ(Events(mark), (std::vector<std::string>{"CharacterReset_Mode1"}));
}

TEST_F(GlimmoDabuManagerTest,
       GotoHomeShowsThePanelThenAsksForAnAdAndLoadsTheStartScreenFiveSecondsOn) {
    StartStage();
    ASSERT_FALSE(LoadPanel->ActiveInHierarchy());
    // The probe listens to the log during GotoHome, which lets the test see the panel's state at
    // that moment rather than after the call has returned.
    auto probe = std::make_shared<PanelAtRequest>(LoadPanel);
    Runtime().GetLog().AddSink(probe);
    const size_t mark = EventMark();

    Manager->GotoHome();

    EXPECT_EQ(probe->Seen, (std::vector<bool>{true}));
    EXPECT_EQ(Events(mark), (std::vector<std::string>{"HomeVisit_Mode1"}));
    // 4.9 seconds stops short of the five-second wait, and 0.3 more reaches 5.2, just past it.
    Driver().Advance(4.9);
    EXPECT_FALSE(World().FindObject("MainStartScreen"));
    EXPECT_TRUE(Manager);
    Driver().Advance(0.3);
    EXPECT_TRUE(World().FindObject("MainStartScreen"));
    // The stage went with its scene; the loader and its panel stayed, the panel hidden again.
    EXPECT_FALSE(Manager);
    EXPECT_TRUE(Loader);
    EXPECT_FALSE(LoadPanel->ActiveInHierarchy());
    Runtime().GetLog().RemoveSink(probe);
}

TEST_F(GlimmoDabuManagerTest, GotoHomeWithoutALoaderStopsAtTheLookup) {
    StartStage();
    Engine::Destroy(Loader->GetGameObject());
    // The frame lets the destruction take effect before GotoHome looks for the loader.
    Driver().Step();
    const size_t mark = EventMark();

    Manager->GotoHome();

    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "No instance of singleton found in the scene."));
    // Both the advertisement request and the visit event come after the lookup, so neither may
    // appear.
    EXPECT_EQ(InterstitialRequests(), 0u);
    EXPECT_TRUE(Events(mark).empty());
}

}  // namespace
}  // namespace GameTests
