#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "tests/game/stage/StageSlotFixture.h"
#include "tests/game/support/UiObjects.h"

namespace GameTests {
namespace {

class SlotTapTest : public StageSlotFixture {
protected:
    void SetUp() override {
        StageSlotFixture::SetUp();
        StartStage();
    }
};

TEST_F(SlotTapTest, ATapOnAnEmptyOrPreviewedSlotDoesNothing) {
    // Slot 1 previewed by icon 2, as a drag leaves it.
    Slots[1].Dabu->isExposed = true;
    Slots[1].Dabu->_assignedIndex = 2;
    const size_t mark = EventMark();

    TapSlot(0);
    TapSlot(1);

    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(PanelOpen(k)) << "slot " << k;
        EXPECT_FALSE(Slots[k].Dabu->isEquipped) << "slot " << k;
    }
    EXPECT_TRUE(Slots[1].Dabu->isExposed);
    EXPECT_EQ(Slots[1].Dabu->_assignedIndex, 2);
    EXPECT_TRUE(Events(mark).empty());
}

TEST_F(SlotTapTest, FirstTapOpensThePanelAndClosesOthersSecondTakesTheCostumeOff) {
    // The costume goes on by a real drag from the tray.
    DragIconToSlot(0, 0);
    DragIconToSlot(1, 2);
    ASSERT_TRUE(Slots[0].Dabu->isEquipped);
    ASSERT_TRUE(Slots[2].Dabu->isEquipped);

    TapSlot(0);
    EXPECT_TRUE(PanelOpen(0));
    EXPECT_FALSE(PanelOpen(2));

    // B's panel closes A's.
    TapSlot(2);
    EXPECT_FALSE(PanelOpen(0));
    EXPECT_TRUE(PanelOpen(2));
    EXPECT_TRUE(Slots[0].Dabu->isEquipped);

    // A second tap while the panel is open takes the costume off and closes it.
    TapSlot(2);
    EXPECT_FALSE(PanelOpen(2));
    EXPECT_FALSE(Slots[2].Dabu->isEquipped);
    EXPECT_EQ(Slots[2].Dabu->_assignedIndex, -1);
    EXPECT_FALSE(Slots[2].Dabu->assignedGlimm);
    EXPECT_TRUE(Icons[1].Drag->CanDrag);
    EXPECT_TRUE(Icons[1].Actived->ActiveSelf());
    EXPECT_FALSE(Icons[1].Equipped->ActiveSelf());
    // Slot A keeps its costume through all of it.
    EXPECT_TRUE(Slots[0].Dabu->isEquipped);
    EXPECT_EQ(Complaints(), "");
}

TEST_F(SlotTapTest, APressOnUiOverTheSlotIsTheUisAndLeavesTheSlotAsItWas) {
    Wear(0, 0);
    TapSlot(0);
    ASSERT_TRUE(PanelOpen(0));
    // A tile over the slot, as the appearance panel's lie over the stage.
    Engine::GameObject& tile = UiObject(*Canvas, "Tile", SlotPoint(0), {200, 200});
    tile.AddComponent<Engine::Image>();

    // Without the tile, this second tap would take the costume off.
    TapSlot(0);
    EXPECT_TRUE(Slots[0].Dabu->isEquipped);
    EXPECT_TRUE(PanelOpen(0));

    // Gone again, the tile lets the tap through to the slot.
    Engine::Destroy(tile);
    Driver().Step();
    TapSlot(0);
    EXPECT_FALSE(Slots[0].Dabu->isEquipped);
}

TEST_F(SlotTapTest, TheCancelButtonClosesThePanelAndReportsIt) {
    Wear(1, 0);
    TapSlot(1);
    ASSERT_TRUE(PanelOpen(1));
    const size_t mark = EventMark();

    // Tapped on screen, through the UI, as a player would.
    Engine::Vector2 cancel = UiPoint(Slots[1].Cancel->GetGameObject());
    Driver().Tap(cancel.X, cancel.Y);

    EXPECT_FALSE(PanelOpen(1));
    EXPECT_TRUE(Slots[1].Dabu->isEquipped);
    EXPECT_TRUE(Slots[1].Animator->Enabled());
    EXPECT_EQ(Events(mark), (std::vector<std::string>{"SettingsDiscarded_Mode1"}));
}

TEST_F(SlotTapTest, WithoutAStageManagerThePanelDoesNotOpen) {
    Wear(0, 0);
    Engine::Destroy(*Manager);
    Driver().Step();

    TapSlot(0);

    EXPECT_FALSE(PanelOpen(0));
    EXPECT_TRUE(Slots[0].Dabu->isEquipped);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "No instance of singleton found in the scene."));
}

}  // namespace
}  // namespace GameTests
