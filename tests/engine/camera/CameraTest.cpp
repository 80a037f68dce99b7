/*
 * Checks how an orthographic camera maps screen pixels to world points and back, and which camera
 * counts as the main one. The tests place their cameras through one fixture helper and compare the
 * results with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

class CameraTest : public EngineFixture {
protected:
    Engine::Camera& MakeCamera(const char* tag, Engine::Vector3 position, float size) {
        Engine::GameObject& object = World().CreateObject("Camera");
        object.SetTag(tag);
        object.GetTransform().LocalPosition = position;
        auto& camera = object.AddComponent<Engine::Camera>();
        camera.SetOrthographicSize(size);
        return camera;
    }
};

TEST_F(CameraTest, ScreenCornersSpanTheOrthographicView) {
    // The default device is 1920 x 1080, so the view is 16/9 times as wide as it is high.
    Engine::Camera& camera = MakeCamera("MainCamera", {2, 1, -10}, 5);
    Engine::Vector3 bottomLeft = camera.ScreenToWorldPoint({0, 0, 10});
    Engine::Vector3 topRight = camera.ScreenToWorldPoint({1920, 1080, 10});
    // With a size of 5 the half width is 5 * 16 / 9, about 8.89, so the left edge lies near 2 -
    // 8.89 = -6.89.
    EXPECT_FLOAT_EQ(bottomLeft.X, 2 - 5 * 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(bottomLeft.Y, 1 - 5);
    // The screen Z is a distance in front of the camera: -10 + 10 = 0.
    EXPECT_FLOAT_EQ(bottomLeft.Z, 0);
    EXPECT_FLOAT_EQ(topRight.X, 2 + 5 * 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(topRight.Y, 1 + 5);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
    Engine::Camera& camera = MakeCamera("MainCamera", {-3.5f, 7.25f, -10}, 6.5f);
    // The last point lies outside the screen, so the conversions must not clamp to it.
    for (Engine::Vector3 screen : {Engine::Vector3{0, 0, 0}, Engine::Vector3{960, 540, 10},
                                   Engine::Vector3{1919, 3, 2}, Engine::Vector3{-40, 1200, 0}}) {
        Engine::Vector3 back = camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen));
        EXPECT_NEAR(back.X, screen.X, 1e-3);
        EXPECT_NEAR(back.Y, screen.Y, 1e-3);
        EXPECT_NEAR(back.Z, screen.Z, 1e-5);
    }
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Engine::Camera::Main(), nullptr);
    MakeCamera("Untagged", {}, 5);
    Engine::Camera& off = MakeCamera("MainCamera", {}, 5);
    // The tag alone is not enough: a disabled camera has to be passed over.
    off.SetEnabled(false);
    EXPECT_EQ(Engine::Camera::Main(), nullptr);
    Engine::Camera& main = MakeCamera("MainCamera", {}, 5);
    EXPECT_EQ(Engine::Camera::Main(), &main);
    // The camera itself stays enabled here; its inactive object is what rules it out.
    main.GetGameObject().SetActive(false);
    EXPECT_EQ(Engine::Camera::Main(), nullptr);
}

}  // namespace
}  // namespace EngineTests
