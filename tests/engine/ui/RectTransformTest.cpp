/*
 * Checks how a rectangle gets its place from anchors, pivot, size and offsets, how an overlay
 * canvas scales to the screen, and how a grid moves its children into cells. The fixtures build
 * small object trees; a test then sets properties and reads back local positions, rectangles or
 * world corners. X grows to the right and y upwards, in local and screen coordinates alike.
 * Results are read straight after the setters with no frame in between, except where the frame
 * update is itself the subject.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace EngineTests {
namespace {

using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

class RectTransformTest : public UiFixture {
protected:
    // A 400 x 200 parent with its pivot at the centre: its rectangle runs from (-200, -100).
    RectTransform& MakeChild() {
        // Makes a new pair on each call, so a loop over cases can call it again without one case's
        // anchors reaching the next. The parent hangs under nothing, which makes its size delta
        // its plain size.
        auto& parent = World().CreateObject("Parent");
        parent.AddComponent<RectTransform>().SetSizeDelta({400, 200});
        return World().CreateObject("Child", &parent).AddComponent<RectTransform>();
    }
};

TEST_F(RectTransformTest, AnchorsPivotAndAnchoredPositionPlaceTheRectangle) {
    struct Case {
        const char* Name;
        // The size is the span between the anchors plus SizeDelta. With the anchors together the
        // span is 0 and SizeDelta is the size; stretched over the 400 x 200 parent, a SizeDelta of
        // -20 gives 380 x 180.
        Vector2 AnchorMin, AnchorMax, Pivot, SizeDelta, Anchored;
        // The anchor point in the parent plus Anchored. Between separate anchors that point lies
        // at the pivot's fraction: across the bottom, halfway from -200 to 200 gives x = 0, and y
        // is -100 + 5 = -95.
        Vector2 Local;  // the Transform's local position
        // Measured from the pivot, not from the parent: a pivot in the top-right corner puts the
        // whole rectangle at negative coordinates.
        Rect Local_Rect;
        // Each offset runs from an anchor corner to the matching corner of the rectangle. The
        // lower one is Anchored - Pivot * SizeDelta, the upper one adds SizeDelta to that:
        // centred, 10 - 0.5 * 100 = -40 and -40 + 100 = 60.
        Vector2 OffsetMin, OffsetMax;
    };
    // The inputs are whole numbers and halves, which a float holds exactly, so the checks below
    // can compare without a tolerance.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {10, 20},
         {-50, -25, 100, 50},
         {-40, -5},
         {60, 45}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {0, 0},
         {-200, -100},
         {0, 0, 100, 50},
         {0, 0},
         {100, 50}},
        {"top-right, pivot there",
         {1, 1},
         {1, 1},
         {1, 1},
         {70, 70},
         {-5, -5},
         {195, 95},
         {-70, -70, 70, 70},
         {-75, -75},
         {-5, -5}},
        {"stretched, inset 10",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-20, -20},
         {0, 0},
         {0, 0},
         {-190, -90, 380, 180},
         {10, 10},
         {-10, -10}},
        {"stretched across the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 40},
         {0, 5},
         {0, -95},
         {-200, 0, 400, 40},
         {0, 5},
         {0, 45}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RectTransform& child = MakeChild();
        child.SetAnchorMin(c.AnchorMin);
        child.SetAnchorMax(c.AnchorMax);
        child.SetPivot(c.Pivot);
        child.SetSizeDelta(c.SizeDelta);
        child.SetAnchoredPosition(c.Anchored);
        // A copy, because the Transform is moved below and the old values are still needed then.
        Vector3 local = child.GetTransform().LocalPosition;
        EXPECT_EQ((Vector2{local.X, local.Y}), c.Local);
        EXPECT_EQ(child.GetRect(), c.Local_Rect);
        EXPECT_EQ(child.OffsetMin(), c.OffsetMin);
        EXPECT_EQ(child.OffsetMax(), c.OffsetMax);
        // The Transform is the source of truth: moving it moves the anchored position.
        child.GetTransform().LocalPosition = {local.X + 3, local.Y - 4, 7};
        // The anchor point stays where it is, so a move of (3, -4) reaches the anchored position
        // unchanged whatever the anchors are. Z has no anchor and comes through as it was set.
        EXPECT_EQ(child.AnchoredPosition3D(), (Vector3{c.Anchored.X + 3, c.Anchored.Y - 4, 7}));
        // Writing the offsets back gives the same rectangle.
        child.SetSizeDelta({1, 1});
        // Size and position are both off by now, so the two offsets have to restore both. Centred,
        // across: the size is 60 - (-40) = 100 and the position -40 + 0.5 * 100 = 10.
        child.SetOffsetMin(c.OffsetMin);
        child.SetOffsetMax(c.OffsetMax);
        EXPECT_EQ(child.SizeDelta(), c.SizeDelta);
        EXPECT_EQ(child.AnchoredPosition(), c.Anchored);
    }
}

TEST_F(RectTransformTest, ABadgePinnedToTheBottomRightCornerByOffsets) {
    RectTransform& badge = MakeChild();
    badge.SetSizeDelta({70, 70});
    badge.SetAnchoredPosition({0, 0});
    for (Vector2 corner : {Vector2{1, 0}}) {
        badge.SetAnchorMin(corner);
        badge.SetAnchorMax(corner);
        badge.SetPivot(corner);
    }
    // Zero offsets close the rectangle onto its anchor corner: size delta and anchored position
    // both become 0, whatever the changes of anchor and pivot left behind.
    badge.SetOffsetMin({0, 0});
    badge.SetOffsetMax({0, 0});
    EXPECT_EQ(badge.SizeDelta(), (Vector2{0, 0}));
    // A new size grows away from the pivot and leaves the anchored position alone. With the pivot
    // at (1, 0) the badge extends left and up, so its rectangle starts at (-70, 0) and stays
    // inside the parent.
    badge.SetSizeDelta({70, 70});
    EXPECT_EQ(badge.AnchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(badge.GetTransform().LocalPosition, (Vector3{200, -100, 0}));
    EXPECT_EQ(badge.GetRect(), (Rect{-70, 0, 70, 70}));
}

TEST_F(RectTransformTest, WorldCornersFollowParentPositionAndScale) {
    RectTransform& child = MakeChild();
    auto& parent = *child.GetGameObject().Parent();
    parent.GetTransform().LocalPosition = {1000, 500, 0};
    parent.GetTransform().LocalScale = {2, 2, 1};
    child.SetSizeDelta({100, 50});
    child.SetAnchoredPosition({10, 0});
    // The corners go round clockwise from the bottom left: 0 bottom left, 1 top left, 2 top right,
    // 3 bottom right.
    auto corners = child.GetWorldCorners();
    // The parent's scale doubles the child's offset as well as its size: 1000 + 2 * -40 = 920
    // across and 500 - 2 * 25 = 450 up.
    EXPECT_EQ(corners[0], (Vector3{1000 + 2 * (10 - 50), 500 - 50, 0}));
    EXPECT_EQ(corners[2], (Vector3{1000 + 2 * (10 + 50), 500 + 50, 0}));
    EXPECT_EQ(corners[1], (Vector3{corners[0].X, corners[2].Y, 0}));
    EXPECT_EQ(corners[3], (Vector3{corners[2].X, corners[0].Y, 0}));
}

TEST_F(RectTransformTest, ContentAnchoredPositionAppliesAgainstTheParentOnAwake) {
    // Both children have the same position, but only Corner also gives an anchored position. That
    // one replaces x and y and leaves z at 3.
    Content.Write("scenes/Ui.scene.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Corner", "position": [5, 5, 3], "components": [{"type": "RectTransform",
                "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [0, 0]}]},
            {"name": "Free", "position": [5, 5, 3], "components": [{"type": "RectTransform"}]}]}]})");
    ASSERT_TRUE(Driver().LoadScene("Ui"));
    auto* corner = World().FindObject("Canvas/Corner")->GetComponent<RectTransform>();
    EXPECT_EQ(corner->GetTransform().Position(), (Vector3{0, 0, 3})) << "the screen's corner";
    EXPECT_EQ(corner->AnchoredPosition(), (Vector2{0, 0}));
    auto* free = World().FindObject("Canvas/Free")->GetComponent<RectTransform>();
    EXPECT_EQ(free->GetTransform().LocalPosition, (Vector3{5, 5, 3})) << "no anchored position";
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenScaledFromTheReferenceResolution) {
    struct Case {
        Vector2 Reference;
        // Weighs the width ratio against the height ratio: 0 takes 1920 / 800 = 2.4 and 1 takes
        // 1080 / 600 = 1.8. When both ratios are 1 the weight makes no difference.
        float Match;
        float Factor;
    };
    // The default screen is 1920 x 1080.
    const Case cases[] = {
        {{800, 600}, 0, 2.4f},
        {{800, 600}, 1, 1.8f},
        {{960, 270}, 0.5f, 2.828427f},  // 2 across, 4 down: their geometric mean
        {{1920, 1080}, 0.3f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Factor);
        auto& object = MakeCanvas("Canvas");
        auto& scaler = object.AddComponent<Engine::CanvasScaler>();
        scaler.SetReferenceResolution(c.Reference);
        scaler.SetMatchWidthOrHeight(c.Match);
        auto& canvas = *object.GetComponent<Engine::Canvas>();
        auto& rect = *object.GetComponent<RectTransform>();
        EXPECT_NEAR(canvas.ScaleFactor(), c.Factor, 1e-5);
        // The rectangle is in reference units and the scale brings it back to pixels: at a factor
        // of 2.4 it measures 800 x 450, which covers 1920 x 1080.
        EXPECT_NEAR(rect.GetRect().Width, 1920 / c.Factor, 1e-3);
        EXPECT_NEAR(rect.GetRect().Height, 1080 / c.Factor, 1e-3);
        EXPECT_NEAR(rect.LocalScale().X, c.Factor, 1e-5);
        auto corners = rect.GetWorldCorners();
        EXPECT_NEAR(corners[0].X, 0, 1e-2);
        EXPECT_NEAR(corners[0].Y, 0, 1e-2);
        EXPECT_NEAR(corners[2].X, 1920, 1e-2);
        EXPECT_NEAR(corners[2].Y, 1080, 1e-2);
        World().Destroy(object);
        // Runs a frame after the destroy, before the next case makes another canvas of the same
        // name.
        Driver().Step();
    }
}

TEST_F(RectTransformTest, ScaledCanvasChildIsPlacedInReferencePixels) {
    auto& canvas = MakeCanvas("Canvas");
    auto& scaler = canvas.AddComponent<Engine::CanvasScaler>();
    scaler.SetReferenceResolution({960, 540});  // a factor of 2
    // Position and size are both doubled on screen: the far corner is (100 + 200) * 2 = 600 across
    // and (50 + 100) * 2 = 300 up.
    auto& button = MakeRect(canvas, "Button", 100, 50, 200, 100);
    auto corners = button.GetComponent<RectTransform>()->GetWorldCorners();
    EXPECT_EQ(corners[0], (Vector3{200, 100, 0}));
    EXPECT_EQ(corners[2], (Vector3{600, 300, 0}));
}

class GridLayoutTest : public UiFixture {
protected:
    // A 330 x 400 tray at the screen's bottom-left corner with `count` 100 x 100 icons.
    Engine::GridLayoutGroup& MakeTray(int count) {
        auto& tray = MakeRect(MakeCanvas("Canvas"), "Tray", 0, 0, 330, 400);
        for (int i = 0; i < count; ++i) {
            // The 10 x 10 size is there to be overwritten, which shows that the grid sets sizes as
            // well as positions.
            MakeRect(tray, "Icon" + std::to_string(i), 0, 0, 10, 10);
        }
        // Added last, when the icons exist, because a grid places its children as soon as it is
        // enabled. A test that changes the grid's settings afterwards calls Layout to see them at
        // once.
        auto& grid = tray.AddComponent<Engine::GridLayoutGroup>();
        return grid;
    }
    // The upper-left corner in world coordinates. The index counts the tray's children, hidden
    // ones included, so it is not a cell number.
    static Vector3 CornerOf(Engine::GridLayoutGroup& grid, size_t child) {
        return grid.GetGameObject()
            .GetChild(child)
            ->GetComponent<RectTransform>()
            ->GetWorldCorners()[1];
    }
};

TEST_F(GridLayoutTest, PlacesActiveChildrenIntoCellsFromTheUpperLeft) {
    auto& grid = MakeTray(5);
    // A hidden child takes no cell: children 0, 2 and 3 fill the first row and child 4 opens the
    // second.
    grid.GetGameObject().GetChild(1)->SetActive(false);
    grid.SetSpacing({10, 20});
    grid.Padding().Left = 5;
    grid.Padding().Top = 7;
    grid.Layout();
    // Flexible: (330 - 5 + 10) / 110 = 3 columns. Upper-left corners of each cell.
    EXPECT_EQ(CornerOf(grid, 0), (Vector3{5, 393, 0}));
    EXPECT_EQ(CornerOf(grid, 2), (Vector3{115, 393, 0}));
    EXPECT_EQ(CornerOf(grid, 3), (Vector3{225, 393, 0}));
    // The first row starts at 400 - 7 = 393. The next lies one cell and one vertical gap lower,
    // 393 - (100 + 20) = 273.
    EXPECT_EQ(CornerOf(grid, 4), (Vector3{5, 273, 0}));
    EXPECT_EQ(grid.GetGameObject().GetChild(4)->GetComponent<RectTransform>()->GetRect().Size(),
              (Vector2{100, 100}));

    grid.SetConstraint(Engine::GridConstraint::FixedColumnCount);
    grid.SetConstraintCount(2);
    grid.SetChildAlignment(Engine::TextAnchor::UpperCenter);
    grid.Layout();
    // Two columns of 210 centred in the 325 left after padding: (325 - 210) / 2 from x = 5.
    EXPECT_EQ(CornerOf(grid, 0).X, 5 + 57.5f);
    EXPECT_EQ(CornerOf(grid, 2).X, 5 + 57.5f + 110);
    // With two columns, child 3 is the third visible one and so moves to the start of the second
    // row.
    EXPECT_EQ(CornerOf(grid, 3), (Vector3{62.5f, 273, 0}));
}

TEST_F(GridLayoutTest, LaysOutEveryFrameWhileEnabledAndLeavesChildrenWhenDisabled) {
    auto& grid = MakeTray(2);
    RectTransform& icon = *grid.GetGameObject().GetChild(1)->GetComponent<RectTransform>();
    // This is the position of the pivot, which MakeRect puts at the bottom left. The second cell
    // starts at x = 100, and its bottom is 400 - 100 = 300.
    Vector3 home = icon.GetTransform().Position();
    EXPECT_EQ(home, (Vector3{100, 300, 0})) << "placed when enabled";
    icon.GetTransform().SetPosition({900, 900, 0});
    Driver().Step();
    EXPECT_EQ(icon.GetTransform().Position(), home) << "placed again after Update";
    grid.SetEnabled(false);
    icon.GetTransform().SetPosition({900, 900, 0});
    Driver().StepFrames(2);
    EXPECT_EQ(icon.GetTransform().Position(), (Vector3{900, 900, 0}));
    // Enabling the grid places the children at once, without waiting for a frame.
    grid.SetEnabled(true);
    EXPECT_EQ(icon.GetTransform().Position(), home);
}

TEST_F(GridLayoutTest, ContentChildrenAreInTheirCellsWhenTheyAwake) {
    Content.Write("scenes/Tray.scene.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Tray", "components": [
                {"type": "RectTransform", "sizeDelta": [300, 100]},
                {"type": "GridLayoutGroup", "cellSize": [100, 100]}],
             "children": [
                {"name": "A", "components": [{"type": "RectTransform", "anchoredPosition": [7, 7]}]},
                {"name": "B", "components": [{"type": "RectTransform", "anchoredPosition": [7, 7]}]}]}]}]})");
    ASSERT_TRUE(Driver().LoadScene("Tray"));
    // Cells of the 300 x 100 tray centred on its pivot: x from -150, -50.
    auto* a = World().FindObject("Canvas/Tray/A")->GetComponent<RectTransform>();
    auto* b = World().FindObject("Canvas/Tray/B")->GetComponent<RectTransform>();
    // The pivot is in the middle of the icon, so the first cell, from -150 to -50, gives -100 and
    // the second gives 0. No frame has run since the load.
    EXPECT_EQ(a->GetTransform().LocalPosition, (Vector3{-100, 0, 0}))
        << "the grid's cell, not content's position";
    EXPECT_EQ(b->GetTransform().LocalPosition, (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace EngineTests
