/*
 * Checks how a screen point is turned into a point on a rectangle's plane and how a rectangle is
 * tested against a screen point. Overlay rectangles have screen pixels as their world coordinates
 * and need no camera; world-space rectangles are reached only through one. The last test takes the
 * second path by way of pointer events, which are handed no camera. The two helpers fit together:
 * at the canvas plane 1080 / 10 = 108 pixels are one unit.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace EngineTests {
namespace {

using Engine::Vector2;
using Engine::Vector3;
namespace Utility = Engine::RectTransformUtility;

class RectTransformUtilityTest : public UiFixture {
protected:
    // A camera 10 units in front of the z = 0 plane showing 10 units of height (1080 pixels).
    Engine::Camera& MakeCamera() {
        auto& object = World().CreateObject("Camera");
        // The pointer test passes no camera anywhere, so this tag is what marks the camera as the
        // main one.
        object.SetTag("MainCamera");
        object.GetTransform().LocalPosition = {0, 0, -10};
        return object.AddComponent<Engine::Camera>();
    }

    // A world-space canvas 4 x 2 units at the origin (400 x 200 pixels of 0.01 units).
    Engine::GameObject& MakeWorldCanvas() {
        auto& canvas = MakeCanvas("WorldCanvas");
        // The mode changes first, because an overlay canvas takes its size, scale and place from
        // the screen.
        canvas.GetComponent<Engine::Canvas>()->SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
        auto& rect = *canvas.GetComponent<Engine::RectTransform>();
        rect.SetSizeDelta({400, 200});
        rect.SetLocalScale({0.01f, 0.01f, 0.01f});
        canvas.GetTransform().LocalPosition = {0, 0, 0};
        return canvas;
    }
};

TEST_F(RectTransformUtilityTest, OverlayRectanglesTakeTheScreenPointAtTheirPlane) {
    auto& canvas = MakeCanvas("Canvas");
    auto& icon = MakeRect(canvas, "Icon", 100, 100, 50, 50);
    icon.GetTransform().LocalPosition.Z = 4;
    auto& rect = *icon.GetComponent<Engine::RectTransform>();
    // The camera is not needed, and not used when given.
    Engine::Camera& camera = MakeCamera();
    // The cast gives both list elements the same type; a bare nullptr beside a camera pointer
    // would leave the list's type undeducible.
    for (const Engine::Camera* through : {static_cast<Engine::Camera*>(nullptr), &camera}) {
        Vector3 world;
        // The point lies outside the icon, which covers 100 to 150 both ways. The plane has no
        // bounds, so the call still succeeds and takes z from the icon.
        ASSERT_TRUE(Utility::ScreenPointToWorldPointInRectangle(rect, {300, 200}, through, world));
        EXPECT_EQ(world, (Vector3{300, 200, 4}));
        EXPECT_TRUE(Utility::RectangleContainsScreenPoint(rect, {120, 149}, through));
        EXPECT_FALSE(Utility::RectangleContainsScreenPoint(rect, {160, 120}, through));
    }
}

TEST_F(RectTransformUtilityTest, WorldSpaceRectanglesGoThroughTheCamera) {
    auto& canvas = MakeWorldCanvas();
    auto& rect = *canvas.GetComponent<Engine::RectTransform>();
    Vector3 world;
    EXPECT_FALSE(Utility::ScreenPointToWorldPointInRectangle(rect, {960, 540}, nullptr, world));
    EXPECT_FALSE(Utility::RectangleContainsScreenPoint(rect, {960, 540}, nullptr));

    Engine::Camera& camera = MakeCamera();
    ASSERT_TRUE(
        Utility::ScreenPointToWorldPointInRectangle(rect, {960 + 108, 540}, &camera, world));
    EXPECT_NEAR(world.X, 1, 1e-4);  // 108 pixels is one unit
    EXPECT_NEAR(world.Y, 0, 1e-4);
    EXPECT_NEAR(world.Z, 0, 1e-4);
    // The canvas covers 432 x 216 pixels around the screen's centre, so its edges are 216 to the
    // side and 108 up: (200, 100) is inside, 230 across is not.
    EXPECT_TRUE(Utility::RectangleContainsScreenPoint(rect, {960 + 200, 540 + 100}, &camera));
    EXPECT_FALSE(Utility::RectangleContainsScreenPoint(rect, {960 + 230, 540}, &camera));

    camera.GetTransform().LocalPosition.Z = 5;  // now past the plane
    EXPECT_FALSE(Utility::ScreenPointToWorldPointInRectangle(rect, {960, 540}, &camera, world));
}

TEST_F(RectTransformUtilityTest, PointerEventsReachWorldSpaceCanvasesThroughTheMainCamera) {
    auto& canvas = MakeWorldCanvas();
    auto& image = MakeImage(canvas, "Panel", 0, 0, 400, 200);
    Probe(image, "panel");
    Driver().Tap(960, 540);
    EXPECT_TRUE(TakeJournal().empty()) << "no camera sees it yet";
    MakeCamera();
    // The canvas is drawn under overlays: an overlay image on the same spot wins.
    Driver().Tap(960, 540);
    EXPECT_EQ(TakeJournal().front(), "panel.Down(960,540)");
    // Even a sorting order of -100 keeps the overlay above the world-space canvas. The cover spans
    // 900 to 1000 and 500 to 600, so the tap falls on both images.
    Probe(MakeImage(MakeCanvas("Overlay", -100), "Cover", 900, 500, 100, 100), "cover");
    Driver().Tap(960, 540);
    EXPECT_EQ(TakeJournal().front(), "cover.Down(960,540)");
}

}  // namespace
}  // namespace EngineTests
