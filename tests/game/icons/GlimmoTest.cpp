/*
 * Plays the costume icons of a gameplay stage through simulated taps and drags, checking which
 * icons start locked, how a tap unlocks one and how equips are counted. The fixture builds a fresh
 * stage and runs one frame before each test body, and the tests then read component state through
 * Icons and Slots. Unlocks last as long as the loaded scene, while the equip count lives in the
 * stored preferences and outlasts a restart, so the tests reload or restart to tell the two apart.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/support/StageFixture.h"

namespace GameTests {
namespace {

using GlimmoEncore::Glimmo;

class GlimmoTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        StartStage();
    }

    void StartStage() {
        // Entries of an earlier stage go first, so that after a reload an index such as 3 does not
        // reach an icon of the replaced scene.
        Slots.clear();
        Icons.clear();
        BuildStage();
        Driver().Step();
    }

    // The gameplay scene loaded again: a new stage with new icons.
    void ReloadStage() {
        // A failed assertion here leaves this helper alone: the stage is not rebuilt, but the
        // calling test carries on.
        ASSERT_TRUE(Driver().LoadScene("Gameplay"));
        StartStage();
    }

    // Null means the icon has no overlay. One hidden by a tap is still found, so being unlocked
    // shows in ActiveSelf, not in a null result.
    Engine::GameObject* Overlay(int icon) { return Icons[icon].Object->Find("RuntimeButton"); }
};

TEST_F(GlimmoTest, TheFirstThreeIconsAreFreeAndTheFourthOnStartLockedUnderAVideoBadge) {
    for (int icon : {0, 1, 2}) {
        EXPECT_FALSE(Overlay(icon)) << "icon " << icon;
        EXPECT_FALSE(Icons[icon].Glimmo->button) << "icon " << icon;
        EXPECT_TRUE(Icons[icon].Drag->CanDrag) << "icon " << icon;
    }
    for (int icon : {3, 4}) {
        EXPECT_FALSE(Icons[icon].Drag->CanDrag) << "icon " << icon;
        ASSERT_TRUE(Overlay(icon)) << "icon " << icon;
    }

    Engine::GameObject& overlay = *Overlay(3);
    auto* button = overlay.GetComponent<Engine::Button>();
    auto* image = overlay.GetComponent<Engine::Image>();
    auto* rect = overlay.GetComponent<Engine::RectTransform>();
    ASSERT_TRUE(button && image && rect);
    EXPECT_EQ(Icons[3].Glimmo->button.Get(), button);
    EXPECT_EQ(button->TargetGraphic(), image);
    // Zero alpha makes the overlay invisible, yet it stays a raycast target and so still takes the
    // tap.
    EXPECT_EQ(image->GetColor(), (Engine::Color{0.5f, 0.5f, 0.5f, 0}));
    EXPECT_TRUE(image->RaycastTarget());
    EXPECT_EQ(rect->AnchorMin(), (Engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->AnchorMax(), (Engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(rect->SizeDelta(), (Engine::Vector2{140, 140}));
    EXPECT_EQ(rect->AnchoredPosition3D(), Engine::Vector3::Zero());
    EXPECT_EQ(rect->LocalScale(), Engine::Vector3::One());
    // Over the icon's centre, so a tap on the icon reaches it.
    EXPECT_EQ(UiPoint(overlay), IconPoint(3));

    Engine::GameObject* badge = overlay.Find("VideoIcon");
    ASSERT_TRUE(badge);
    auto* badgeRect = badge->GetComponent<Engine::RectTransform>();
    auto* badgeImage = badge->GetComponent<Engine::Image>();
    ASSERT_TRUE(badgeRect && badgeImage);
    // Anchors and pivot share the bottom-right corner, so a zero offset makes the two corners
    // coincide.
    EXPECT_EQ(badgeRect->AnchorMin(), (Engine::Vector2{1, 0}));
    EXPECT_EQ(badgeRect->AnchorMax(), (Engine::Vector2{1, 0}));
    EXPECT_EQ(badgeRect->Pivot(), (Engine::Vector2{1, 0}));
    EXPECT_EQ(badgeRect->SizeDelta(), (Engine::Vector2{70, 70}));
    EXPECT_EQ(badgeRect->AnchoredPosition(), Engine::Vector2::Zero());
    // Its bottom-right corner is the overlay's.
    EXPECT_EQ(badgeRect->GetWorldCorners()[3], rect->GetWorldCorners()[3]);
    EXPECT_EQ(badgeImage->GetSprite(), Runtime().GetResources().Load<Engine::Sprite>("video-icon"));
    EXPECT_FALSE(badgeImage->RaycastTarget());
}

TEST_F(GlimmoTest, TappingTheOverlayUnlocksWithARewardedRequestAndAReloadLocksAgain) {
    // No network stands behind the facade, so no advertisement is shown at all.
    Driver().Tap(UiPoint(*Overlay(3)).X, UiPoint(*Overlay(3)).Y);
    // The unlock follows from the request alone; it does not wait for an ad to be watched.
    EXPECT_EQ(RewardedRequests(), 1u);
    EXPECT_FALSE(Overlay(3)->ActiveSelf());
    EXPECT_TRUE(Icons[3].Drag->CanDrag);
    EXPECT_FALSE(Icons[4].Drag->CanDrag);
    DragIconToSlot(3, 0);
    EXPECT_EQ(Slots[0].Dabu->assignedGlimm.Get(), Icons[3].Glimmo.Get());

    ReloadStage();
    EXPECT_FALSE(Icons[3].Drag->CanDrag);
    ASSERT_TRUE(Overlay(3));
    EXPECT_TRUE(Overlay(3)->ActiveSelf());
    DragIconToSlot(3, 0);
    EXPECT_FALSE(Slots[0].Dabu->isEquipped);
}

TEST_F(GlimmoTest, EveryEquipRaisesTheStoredCountWhichTakeOffKeepsAndARestartReads) {
    EXPECT_EQ(Glimmo::EquipCount(), 0);
    DragIconToSlot(0, 0);
    DragIconToSlot(1, 1);
    EXPECT_EQ(Glimmo::EquipCount(), 2);
    EXPECT_EQ(Runtime().GetPrefs().GetInt("EquipCount"), 2);

    // Take-off (a tap opens the panel, a second one takes the costume off) frees the icon.
    Icons[0].Group->SetAlpha(0.4f);
    Driver().Tap(SlotPoint(0).X, SlotPoint(0).Y);
    Driver().Tap(SlotPoint(0).X, SlotPoint(0).Y);
    ASSERT_FALSE(Slots[0].Dabu->isEquipped);
    EXPECT_EQ(Glimmo::EquipCount(), 2);
    EXPECT_TRUE(Icons[0].Drag->CanDrag);
    EXPECT_FALSE(Icons[0].Equipped->ActiveSelf());
    EXPECT_TRUE(Icons[0].Actived->ActiveSelf());
    // Alpha was lowered to 0.4 before the taps, so reading 1 proves that take-off restored it.
    EXPECT_EQ(Icons[0].Group->Alpha(), 1.0f);

    // The same icon in another slot counts again, 2 to 3: the count is of equips, not of different
    // icons.
    DragIconToSlot(0, 2);
    EXPECT_TRUE(Slots[2].Dabu->isEquipped);
    EXPECT_EQ(Glimmo::EquipCount(), 3);

    Restart();
    // Read before any scene is loaded, so the 3 comes from storage; the next equip continues to 4
    // instead of starting at 1.
    EXPECT_EQ(Glimmo::EquipCount(), 3);
    ASSERT_TRUE(Driver().LoadScene("Gameplay"));
    StartStage();
    DragIconToSlot(2, 1);
    EXPECT_EQ(Glimmo::EquipCount(), 4);
}

}  // namespace
}  // namespace GameTests
