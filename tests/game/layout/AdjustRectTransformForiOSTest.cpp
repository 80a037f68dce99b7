/*
 * Runs the iOS layout component once per row of a table of devices and scene setups, and checks
 * the rectangle, the camera size and the log it leaves behind. For each row, Configure picks or
 * writes the device profile, BuildScene creates the canvas, rectangle and camera at known start
 * values, and the test steps a few frames before comparing. Rows in which nothing should be
 * adjusted expect the start values back.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/layout/AdjustRectTransformForiOS.h"
#include "tests/game/support/GameFixture.h"

namespace GameTests {
namespace {

using GlimmoEncore::AdjustRectTransformForiOS;

constexpr Engine::Vector3 StartPosition{40, 25, 3};
constexpr Engine::Vector3 StartScale{2, 2, 2};
constexpr float StartCameraSize = 5;

// What the scene has and what the device is; the rectangle starts at StartPosition and
// StartScale, the camera (when set) at StartCameraSize.
struct LayoutCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* Name;
    // A profile of the game's content, or empty to write one from Model and Platform.
    const char* Profile;
    // Model and Platform are read only when Profile is empty.
    const char* Model;
    const char* Platform;
    bool Target;
    // Whether the component is given the camera; the scene contains one either way.
    bool Camera;
    Engine::Vector3 Position;
    Engine::Vector3 Scale;
    // Ignored when Camera is false, which is why IPadWithoutCamera can hold 0 while the test
    // expects 5.
    float CameraSize;
    Engine::LogLevel Level;
    // The one message expected, exactly once, or null when none of the known messages may appear.
    // Level is looked at only when this is set.
    const char* Line;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.Name;
}

// Expected values come from the component's own constants, so the table checks which branch ran,
// not the numbers themselves.
constexpr Engine::Vector3 IPad = AdjustRectTransformForiOS::IPadPosition;
constexpr Engine::Vector3 IPadScale = AdjustRectTransformForiOS::IPadScale;
constexpr Engine::Vector3 Neutral = AdjustRectTransformForiOS::IPhonePosition;
constexpr Engine::Vector3 One = AdjustRectTransformForiOS::IPhoneScale;
constexpr auto Info = Engine::LogLevel::Info;
constexpr auto Error = Engine::LogLevel::Error;
constexpr const char* NotIos = "This script is meant to run only on iOS.";
constexpr const char* Unset = "RectTransform is not assigned.";

// Several rows pin the order of the checks. A missing target is reported before the platform is
// considered, so UnsetTargetElsewhere expects no platform message. The platform comes before the
// model, so an Android device called "iPad clone" is left alone. A model containing both words
// counts as a phone. On an iPad the camera grows from 5 to 6.5.
const LayoutCase Cases[] = {
    {"IPhone", "iphone", "", "", true, true, Neutral, One, StartCameraSize, Info, nullptr},
    {"IPadWithCamera", "ipad", "", "", true, true, IPad, IPadScale, StartCameraSize + 1.5f, Info,
     nullptr},
    {"IPadWithoutCamera", "ipad", "", "", true, false, IPad, IPadScale, 0, Info, nullptr},
    {"BothWordsTakeThePhoneBranch", "", "iPad mini on iPhone stand", "iOS", true, true, Neutral,
     One, StartCameraSize, Info, nullptr},
    {"UnknownIosModel", "", "AppleTV5,3", "iOS", true, true, StartPosition, StartScale,
     StartCameraSize, Info, "Running on an unknown iOS device."},
    {"AndroidPhone", "phone", "", "", true, true, StartPosition, StartScale, StartCameraSize, Info,
     NotIos},
    {"AndroidNamedLikeAnIPad", "", "iPad clone", "Android", true, true, StartPosition, StartScale,
     StartCameraSize, Info, NotIos},
    {"UnsetTargetOnIos", "ipad", "", "", false, true, StartPosition, StartScale, StartCameraSize,
     Error, Unset},
    {"UnsetTargetElsewhere", "phone", "", "", false, true, StartPosition, StartScale,
     StartCameraSize, Error, Unset},
};

class AdjustRectTransformForiOSTest : public GameFixture,
                                      public ::testing::WithParamInterface<LayoutCase> {
protected:
    void Configure(Engine::HeadlessOptions& options) override {
        const LayoutCase& c = GetParam();
        // Looks at the first character, so Profile must be a string, never null.
        if (*c.Profile) {
            options.Device = std::string(GLIMMO_CONTENT_DIR) + "/devices/" + c.Profile + ".json";
            return;
        }
        nlohmann::json profile = {{"model", c.Model}, {"platform", c.Platform}};
        Content.Write("devices/test.json", profile.dump());
        // Has to match the file name written just above.
        options.Device = "test";
    }

    // A canvas with the rectangle, a camera, and the component over them as the case says.
    void BuildScene() {
        const LayoutCase& c = GetParam();
        Engine::GameObject& canvas = Engine::CreateGameObject("Canvas");
        canvas.AddComponent<Engine::RectTransform>();
        canvas.AddComponent<Engine::Canvas>();
        Engine::GameObject& content = Engine::CreateGameObject("Content", &canvas);
        auto& rect = content.AddComponent<Engine::RectTransform>();
        rect.SetAnchoredPosition3D(StartPosition);
        rect.SetLocalScale(StartScale);
        Rect = rect;
        auto& camera = Engine::CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        camera.SetOrthographicSize(StartCameraSize);
        // Kept even when the component does not get it, so the test can check that it was left
        // untouched.
        Camera = camera;

        // The fields are filled in before any frame is stepped, so the component already has them
        // when it starts.
        auto& adjust = canvas.AddComponent<AdjustRectTransformForiOS>();
        if (c.Target) {
            adjust.targetRectTransform = rect;
        }
        if (c.Camera) {
            adjust.mainCamera = camera;
        }
    }

    size_t Count(std::string_view text) {
        size_t count = 0;
        for (const auto& line : Driver().Log().Lines()) {
            // The whole text must be equal; the comparison adds 1 for a match and 0 otherwise.
            count += line.Text == text;
        }
        return count;
    }

    Engine::Ref<Engine::RectTransform> Rect;
    Engine::Ref<Engine::Camera> Camera;
};

TEST_P(AdjustRectTransformForiOSTest, StartFitsTheRectangleAndCameraOnce) {
    const LayoutCase& c = GetParam();
    BuildScene();

    // Several frames: the adjustment belongs to the start alone.
    Driver().StepFrames(5);

    // Five frames have passed: an enlargement repeated in each would have taken the camera to 12.5
    // instead of 6.5.
    EXPECT_EQ(Rect->AnchoredPosition3D(), c.Position);
    EXPECT_EQ(Rect->LocalScale(), c.Scale);
    // Without a camera of its own, the component leaves the scene's camera as it is.
    EXPECT_EQ(Camera->OrthographicSize(), c.Camera ? c.CameraSize : StartCameraSize);
    // Going through all three messages also catches one logged in a case that should not produce
    // it.
    for (const char* line : {NotIos, Unset, "Running on an unknown iOS device."}) {
        // The null check comes first because a string_view must not be compared with a null
        // pointer.
        const bool expected = c.Line && std::string_view(line) == c.Line;
        EXPECT_EQ(Count(line), expected ? 1u : 0u) << line;
    }
    if (c.Line) {
        EXPECT_TRUE(Driver().Log().Contains(c.Level, c.Line));
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, AdjustRectTransformForiOSTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<LayoutCase>& testInfo) {
                             return std::string(testInfo.param.Name);
                         });

}  // namespace
}  // namespace GameTests
