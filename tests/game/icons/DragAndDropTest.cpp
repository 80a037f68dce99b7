#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/scene/PicturePrefetcher.h"
#include "engine/scene/SceneManager.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tests/game/support/StageFixture.h"

namespace GameTests {
namespace {

class DragAndDropTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        BuildStage();
        Driver().Step();
    }

    // A drag by hand, one frame per point after the press, so a test chooses exactly where
    // the pointer is on each frame (and so that it crosses no empty space between two slots).
    void DragThrough(int icon, std::vector<Engine::Vector2> points) {
        Engine::Vector2 from = IconPoint(icon);
        Driver().PointerDown(from.X, from.Y);
        Driver().Step();
        for (Engine::Vector2 point : points) {
            Driver().PointerMove(point.X, point.Y);
            Driver().Step();
        }
        Driver().PointerUp(points.back().X, points.back().Y);
        Driver().Step();
    }

    // Releases over empty space after previewing `slot`, leaving the icon gliding home.
    void DropOnEmptySpaceAfter(int icon, int slot) {
        DragThrough(icon, {SlotPoint(slot), EmptyPoint()});
    }

    Engine::Vector3 LocalPosition(int icon) {
        return Icons[icon].Object->GetTransform().LocalPosition;
    }
    Engine::Vector3 Home(int icon) { return Icons[icon].Drag->originalPosition; }

    static float Gap(Engine::Vector3 a, Engine::Vector3 b) {
        Engine::Vector3 d = a - b;
        return std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
    }

    void ExpectWears(int slot, int icon) {
        GlimmoEncore::GlimmoDabu& dabu = *Slots[slot].Dabu;
        EXPECT_TRUE(dabu.isEquipped) << "slot " << slot;
        EXPECT_FALSE(dabu.isExposed) << "slot " << slot;
        EXPECT_EQ(dabu.assignedGlimm.Get(), Icons[icon].Glimmo.Get()) << "slot " << slot;
        EXPECT_EQ(dabu._assignedIndex, icon) << "slot " << slot;
        EXPECT_EQ(Slots[slot].Animator->Controller(), Character(icon)._runtTimeAnimator);
        EXPECT_EQ(Slots[slot].Animator->CurrentStateName(), "Loop1");
        EXPECT_EQ(Slots[slot].Audio->Clip(), Character(icon).sound);
    }

    void ExpectFree(int slot) {
        EXPECT_FALSE(Slots[slot].Dabu->isEquipped) << "slot " << slot;
        EXPECT_FALSE(Slots[slot].Dabu->assignedGlimm) << "slot " << slot;
    }
};

TEST_F(DragAndDropTest, DropOnAFreeSlotEquipsItAndPutsTheIconHomeAtOnce) {
    const Engine::Vector3 home = Home(0);
    DragIconToSlot(0, 1);

    ExpectWears(1, 0);
    ExpectFree(0);
    ExpectFree(2);
    EXPECT_EQ(LocalPosition(0), home);
    EXPECT_FALSE(Icons[0].Drag->shouldLerpBack);
    EXPECT_FALSE(Icons[0].Drag->CanDrag);
    EXPECT_TRUE(Icons[0].Equipped->ActiveSelf());
    EXPECT_FALSE(Icons[0].Actived->ActiveSelf());
    // The loop's first sound event, at its start, plays the character's sound.
    EXPECT_TRUE(Slots[1].Audio->IsPlaying());
}

// The drag reads the costume's sheet ahead, so the drop has it ready.
TEST_F(DragAndDropTest, ADragReadsItsCostumesSheetAheadOfTheDrop) {
    struct Recorder final : Engine::PicturePrefetcher {
        void Prefetch(const Engine::PictureForecast& pictures) override {
            const std::vector<std::filesystem::path> files = pictures.Files();
            Asked.insert(Asked.end(), files.begin(), files.end());
        }
        std::vector<std::filesystem::path> Asked;
    } pictures;
    Runtime().Scenes().SetPicturePrefetcher(&pictures);
    const Engine::Vector2 from = IconPoint(0);
    const Engine::Vector2 to = SlotPoint(1);
    Driver().PointerDown(from.X, from.Y);
    Driver().Step();
    Driver().PointerMove(to.X, to.Y);
    Driver().Step();
    Runtime().Scenes().SetPicturePrefetcher(nullptr);
    ASSERT_EQ(pictures.Asked.size(), 1u);
    EXPECT_EQ(pictures.Asked[0], Character(0).character_Sprite->ImageFile());
}

TEST_F(DragAndDropTest, FromAFreeSlotStraightOntoACostumedOneEquipsTheFreeOne) {
    DragIconToSlot(0, 1);
    ASSERT_TRUE(Slots[1].Dabu->isEquipped);

    DragThrough(1, {SlotPoint(0), SlotPoint(1)});
    ExpectWears(0, 1);
    ExpectWears(1, 0);
    EXPECT_EQ(LocalPosition(1), Home(1));
    EXPECT_FALSE(Icons[1].Drag->CanDrag);
}

TEST_F(DragAndDropTest, ReleaseOverEmptySpaceGlidesHomeAndLeavesTheSlotPreviewed) {
    const Engine::Vector3 home = Home(0);
    DropOnEmptySpaceAfter(0, 0);

    ExpectFree(0);
    EXPECT_TRUE(Slots[0].Dabu->isExposed);
    EXPECT_EQ(Slots[0].Dabu->_assignedIndex, 0);
    EXPECT_TRUE(Icons[0].Drag->shouldLerpBack);
    EXPECT_TRUE(Icons[0].Drag->CanDrag);
    EXPECT_GT(Gap(LocalPosition(0), home), 1.0f);

    Driver().Advance(2);
    EXPECT_EQ(LocalPosition(0), home);
    EXPECT_FALSE(Icons[0].Drag->shouldLerpBack);
    EXPECT_TRUE(Slots[0].Dabu->isExposed);
    // The previewed slot shows its selected sprite.
    EXPECT_EQ(Slots[0].Renderer->GetSprite(), Slots[0].Dabu->selectedSprite);
    EXPECT_EQ(GlimmoEncore::Glimmo::EquipCount(), 0);
}

TEST_F(DragAndDropTest, APreviewEndsOnlyWhenTheSameIconPreviewsAnotherFreeSlotOrDrops) {
    DropOnEmptySpaceAfter(0, 0);
    ASSERT_TRUE(Slots[0].Dabu->isExposed);

    // Another icon's preview leaves it alone.
    Driver().Advance(2);
    DropOnEmptySpaceAfter(1, 2);
    EXPECT_TRUE(Slots[0].Dabu->isExposed);
    EXPECT_TRUE(Slots[2].Dabu->isExposed);
    EXPECT_EQ(Slots[2].Dabu->_assignedIndex, 1);

    // A costumed slot is no target: passing over one changes no preview.
    Driver().Advance(2);
    DragIconToSlot(2, 1);
    DragThrough(0, {SlotPoint(1), EmptyPoint()});
    EXPECT_TRUE(Slots[0].Dabu->isExposed);
    EXPECT_FALSE(Slots[1].Dabu->isExposed);

    // The same icon previewing another free slot moves its preview there.
    Driver().Advance(2);
    DropOnEmptySpaceAfter(1, 0);
    EXPECT_FALSE(Slots[2].Dabu->isExposed);
    EXPECT_TRUE(Slots[0].Dabu->isExposed);
    EXPECT_EQ(Slots[0].Dabu->_assignedIndex, 1);

    // A drop clears the preview of the slot it lands on.
    Driver().Advance(2);
    DragIconToSlot(1, 0);
    ExpectWears(0, 1);
}

TEST_F(DragAndDropTest, LockedAndEquippedIconsNeitherMoveNorPreview) {
    DragIconToSlot(0, 1);
    ASSERT_TRUE(Slots[1].Dabu->isEquipped);
    ASSERT_TRUE(Icons[3].Glimmo->button);

    for (int icon : {0, 3}) {
        const Engine::Vector3 before = LocalPosition(icon);
        DragThrough(icon, {SlotPoint(0), SlotPoint(2)});
        EXPECT_EQ(LocalPosition(icon), before) << "icon " << icon;
        EXPECT_FALSE(Icons[icon].Drag->shouldLerpBack) << "icon " << icon;
        EXPECT_FALSE(Slots[0].Dabu->isExposed) << "icon " << icon;
        EXPECT_FALSE(Slots[2].Dabu->isExposed) << "icon " << icon;
        ExpectFree(0);
        ExpectFree(2);
    }
    ExpectWears(1, 0);
    // A drag is no tap: the locked icon stays locked.
    EXPECT_TRUE(Icons[3].Glimmo->button->GetGameObject().ActiveSelf());
    EXPECT_EQ(RewardedRequests(), 0u);
}

TEST_F(DragAndDropTest, TheGlideClosesTenTimesTheFrameTimeOfTheGapEachFrameAndSnapsHome) {
    DropOnEmptySpaceAfter(0, 0);
    const Engine::Vector3 home = Home(0);
    ASSERT_TRUE(Icons[0].Drag->shouldLerpBack);

    // Frames of several lengths and time scales: the factor follows game time, so a frame at
    // time scale 0 leaves the icon where it is.
    struct Frame {
        double Delta;
        float Scale;
    };
    int frames = 0;
    for (Frame frame : {Frame{1.0 / 60, 1}, Frame{1.0 / 30, 1}, Frame{1.0 / 120, 1},
                        Frame{1.0 / 60, 0.5f}, Frame{1.0 / 60, 0}, Frame{1.0 / 60, 1}}) {
        Runtime().GetTime().SetTimeScale(frame.Scale);
        Engine::Vector3 before = LocalPosition(0);
        Driver().Step(frame.Delta);
        float t = static_cast<float>(frame.Delta * frame.Scale) * 10;
        Engine::Vector3 expected = before + (home - before) * t;
        EXPECT_EQ(LocalPosition(0), expected) << "frame " << frames;
        ++frames;
    }
    // At 60 frames a second the gap shrinks by 1 - 10/60 per frame until it is under 0.01.
    while (Icons[0].Drag->shouldLerpBack && frames < 1000) {
        Engine::Vector3 before = LocalPosition(0);
        Driver().Step();
        Engine::Vector3 expected = before + (home - before) * (static_cast<float>(1.0 / 60) * 10);
        if (Gap(expected, home) < 0.01f) {
            EXPECT_EQ(LocalPosition(0), home);
            EXPECT_FALSE(Icons[0].Drag->shouldLerpBack);
        } else {
            EXPECT_EQ(LocalPosition(0), expected);
            EXPECT_TRUE(Icons[0].Drag->shouldLerpBack);
        }
        ++frames;
    }
    EXPECT_EQ(LocalPosition(0), home);

    // A frame of 0.1 s or more closes the whole gap at once.
    DropOnEmptySpaceAfter(0, 0);
    ASSERT_TRUE(Icons[0].Drag->shouldLerpBack);
    Driver().Step(0.25);
    EXPECT_EQ(LocalPosition(0), home);
    EXPECT_FALSE(Icons[0].Drag->shouldLerpBack);
}

TEST_F(DragAndDropTest, ASlotCostumedByAnotherFingerSinceItsPreviewSendsTheIconHome) {
    const Engine::Vector2 icon0 = IconPoint(0);
    const Engine::Vector2 icon1 = IconPoint(1);
    const Engine::Vector2 slot = SlotPoint(0);
    Driver().PointerDown(icon0.X, icon0.Y, 0);
    Driver().PointerDown(icon1.X, icon1.Y, 1);
    Driver().Step();
    Driver().PointerMove(slot.X, slot.Y, 0);
    Driver().PointerMove(slot.X, slot.Y, 1);
    Driver().Step();
    Driver().PointerUp(slot.X, slot.Y, 1);
    Driver().Step();
    ExpectWears(0, 1);

    Driver().PointerUp(slot.X, slot.Y, 0);
    Driver().Step();
    ExpectWears(0, 1);
    EXPECT_TRUE(Icons[0].Drag->CanDrag);
    EXPECT_TRUE(Icons[0].Drag->shouldLerpBack);
    EXPECT_FALSE(Icons[0].Equipped->ActiveSelf());
    EXPECT_EQ(GlimmoEncore::Glimmo::EquipCount(), 1);
}

TEST_F(DragAndDropTest, TheTrayGridArrangesTheIconsForAFifthOfASecondAndThenLetsThemMove) {
    auto* grid = Tray->GetComponent<Engine::GridLayoutGroup>();
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->Enabled());
    Driver().Advance(0.15);
    EXPECT_TRUE(grid->Enabled());
    Driver().Advance(0.1);
    EXPECT_FALSE(grid->Enabled());

    // Nothing lays the tray out again: the other icons stay put while one is dragged.
    Engine::Vector3 home1 = LocalPosition(1);
    DropOnEmptySpaceAfter(0, 0);
    Driver().Advance(1);
    EXPECT_EQ(LocalPosition(1), home1);
    EXPECT_FALSE(grid->Enabled());
}

TEST_F(DragAndDropTest, AnIconWithoutACharacterDoesNotEquipAndGoesHome) {
    Icons[1].Glimmo->index = 99;
    DragIconToSlot(1, 0);

    ExpectFree(0);
    EXPECT_TRUE(Icons[1].Drag->CanDrag);
    EXPECT_TRUE(Icons[1].Drag->shouldLerpBack);
    EXPECT_TRUE(Icons[1].Actived->ActiveSelf());
    EXPECT_EQ(GlimmoEncore::Glimmo::EquipCount(), 0);
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error, "no entry 99"));
    Driver().Advance(2);
    EXPECT_EQ(LocalPosition(1), Home(1));
}

}  // namespace
}  // namespace GameTests
