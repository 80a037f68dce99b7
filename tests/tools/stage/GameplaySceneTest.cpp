#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/camera/Camera.h"
#include "engine/device/Device.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GlimmoData.h"
#include "game/icons/DragAndDropButton2D.h"
#include "game/icons/Glimmo.h"
#include "game/stage/GlimmoDabu.h"
#include "game/stage/GlimmoLoopClock.h"
#include "tests/engine/support/TempFolder.h"
#include "tests/tools/stage/StageContentFixture.h"
#include "tools/glimmo-art/Backdrops.h"

namespace StageTests {
namespace {

using ::testing::Contains;

class GameplaySceneTest : public StageContentFixture {
protected:
    void Configure(Engine::HeadlessOptions& options) override {
        StageContentFixture::Configure(options);
        options.Device = Device;
    }

    // Rewarded requests that reached the facade: a show on some network, or its failure
    // event when none had an ad ready.
    size_t RewardedRequests() {
        size_t count = 0;
        for (const auto& record : Driver().TraceRecords().OfKind("ad")) {
            const std::string what = record.Fields.value("what", "");
            const std::string format = record.Fields.value("format", "");
            count += what.rfind("Show", 0) == 0 &&
                     (format == "rewarded" || format == "rewardedInterstitial");
        }
        const auto events = Events();
        return count + static_cast<size_t>(std::count(events.begin(), events.end(),
                                                      std::string("Rewarded_Failed")));
    }

    GlimmoEncore::GlimmoDabu* Slot(int k) {
        Engine::GameObject* object = Object("Stage/Slot" + std::to_string(k));
        return object ? object->GetComponent<GlimmoEncore::GlimmoDabu>() : nullptr;
    }

    bool OnScreen(Engine::Vector2 point) {
        const Engine::Device& device = Runtime().GetDevice();
        return point.X >= 0 && point.Y >= 0 &&
               point.X <= static_cast<float>(device.ScreenWidth()) &&
               point.Y <= static_cast<float>(device.ScreenHeight());
    }

    // The world rectangle a sprite covers, from its object's position and scale.
    struct WorldBox {
        Engine::Vector2 Low, High;
    };
    WorldBox SpriteBox(const std::string& path) {
        Engine::GameObject* object = Object(path);
        auto* renderer = object ? object->GetComponent<Engine::SpriteRenderer>() : nullptr;
        if (!renderer || !renderer->GetSprite()) {
            ADD_FAILURE() << path << " shows no sprite";
            return {};
        }
        const Engine::Sprite& sprite = *renderer->GetSprite();
        const Engine::Vector3 at = object->GetTransform().Position();
        const Engine::Vector3 scale = object->GetTransform().LossyScale();
        const float width = sprite.Rect().Width / sprite.PixelsPerUnit() * scale.X;
        const float height = sprite.Rect().Height / sprite.PixelsPerUnit() * scale.Y;
        const Engine::Vector2 low = {at.X - sprite.Pivot().X * width,
                                     at.Y - sprite.Pivot().Y * height};
        return {low, {low.X + width, low.Y + height}};
    }

    // The device profiles, and a 4:3 tablet and a 21:9 phone: the narrowest and the widest
    // screens the stage is made for.
    // The scene started afresh on `device`, a second in; its camera.
    Engine::Camera* StartOn(const std::string& device, const std::string& scene) {
        Device = device;
        Restart();
        StartAt(scene);
        Play(1);
        return Engine::Camera::Main();
    }

    std::vector<std::string> EveryScreenShape() {
        Shapes.Write("tablet-4x3.json", R"({
            "model": "Generic 4:3 tablet", "memoryMB": 4096, "screenWidth": 2048,
            "screenHeight": 1536, "dpi": 264, "platform": "Android", "internet": "LocalArea"
        })");
        Shapes.Write("phone-21x9.json", R"({
            "model": "Generic 21:9 phone", "memoryMB": 4096, "screenWidth": 2520,
            "screenHeight": 1080, "dpi": 400, "platform": "Android", "internet": "LocalArea"
        })");
        return {"phone",
                "low-memory-phone",
                "phone-20x9",
                "tablet-10",
                "iphone",
                "ipad",
                (Shapes.Path / "tablet-4x3.json").string(),
                (Shapes.Path / "phone-21x9.json").string()};
    }

    std::string Device;
    EngineTests::TempFolder Shapes;
};

// Each chapter as a player meets it: the stage reports play, a costume dragged from the tray
// lands on the slot under the pointer and plays its loop, and a locked icon asks for a
// rewarded ad.
TEST_F(GameplaySceneTest, EveryChapterPlaysFromItsTray) {
    for (const auto& recipe : ChapterRecipes()) {
        const std::string scene = recipe["scene"];
        const std::string mode = recipe["mode"];
        SCOPED_TRACE(scene);
        Restart();
        StartGame();
        ASSERT_TRUE(Driver().LoadScene(scene));
        Play(1);
        EXPECT_THAT(Events(), Contains("GamePlay_" + mode));

        // The tray's grid found every icon where its home is.
        for (size_t k = 0; k < recipe["characters"].size(); ++k) {
            Engine::GameObject* icon = Object("Canvas/Tray/Icon" + std::to_string(k));
            ASSERT_NE(icon, nullptr);
            auto* drag = icon->GetComponent<GlimmoEncore::DragAndDropButton2D>();
            EXPECT_EQ(icon->GetTransform().LocalPosition, drag->originalPosition) << k;
        }

        Driver().Drag({UiPoint("Canvas/Tray/Icon0"), SlotPoint(1)}, 0.3);
        GlimmoEncore::GlimmoDabu* slot = Slot(1);
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->isEquipped);
        EXPECT_EQ(slot->_assignedIndex, 0);
        EXPECT_FALSE(Slot(0)->isEquipped);
        // The loop's first event starts the character's own loop on the slot.
        Driver().Step();
        Engine::AudioSource* audio = slot->_audioSource.Get();
        ASSERT_NE(audio, nullptr);
        ASSERT_NE(audio->Clip(), nullptr);
        EXPECT_EQ(audio->Clip()->Name(), recipe["characters"][0]["id"].get<std::string>() + "_A");
        EXPECT_TRUE(audio->IsPlaying());
        // The stage keeps one loop clock, as long as the chapter's loops, and the dance
        // follows it.
        auto* clock = Object("Stage")->GetComponent<GlimmoEncore::GlimmoLoopClock>();
        ASSERT_NE(clock, nullptr);
        EXPECT_TRUE(clock->joinInPhase);
        EXPECT_EQ(clock->LoopFrames(), audio->Clip()->Frames());
        EXPECT_TRUE(slot->_animator->FollowsClock());

        auto* locked =
            Object("Canvas/Tray/Icon3")->GetComponent<GlimmoEncore::DragAndDropButton2D>();
        ASSERT_NE(locked, nullptr);
        EXPECT_FALSE(locked->CanDrag);
        const size_t before = RewardedRequests();
        Press("Canvas/Tray/Icon3");
        EXPECT_EQ(RewardedRequests(), before + 1);
        EXPECT_TRUE(locked->CanDrag);
    }
}

// Six characters at once, at the slots' volume, stay below the level where the mixer's limiter
// starts to bend the peaks: the limiter is a safety net, not part of the sound.
TEST_F(GameplaySceneTest, AFullStageLeavesHeadroom) {
    for (const auto& recipe : ChapterRecipes()) {
        const std::string scene = recipe["scene"];
        SCOPED_TRACE(scene);
        Restart();
        StartGame();
        auto peak = std::make_shared<float>(0.0f);
        ASSERT_TRUE(
            Runtime().GetAudio().StartOfflineRendering(std::make_shared<Engine::AudioCallbackSink>(
                [peak](std::span<const float> samples, int64_t) {
                    for (float sample : samples) {
                        *peak = std::max(*peak, std::abs(sample));
                    }
                })));
        ASSERT_TRUE(Driver().LoadScene(scene));
        Play(1);
        for (int k = 3; k < 6; ++k) {
            Press("Canvas/Tray/Icon" + std::to_string(k));
            Play(0.2);  // the rewarded ad is closed at once
        }
        for (int k = 0; k < 6; ++k) {
            Driver().Drag({UiPoint("Canvas/Tray/Icon" + std::to_string(k)), SlotPoint(k)}, 0.2);
            EXPECT_TRUE(Slot(k)->isEquipped) << k;
        }
        // Two passes of the loop.
        Play(2 * recipe["beats"].get<double>() * 60 / recipe["tempo"].get<double>());
        EXPECT_GT(*peak, 0.1f);
        EXPECT_LT(*peak, Engine::Mixer::LimiterThreshold);
    }
}

// On every device profile, and on the narrowest and widest shapes the game meets, the whole
// stage and the whole tray are on the screen, and the backdrop and floor fill it.
TEST_F(GameplaySceneTest, TheStageFitsEveryDevice) {
    const std::string scene = ChapterRecipes().front()["scene"];
    for (const std::string& device : EveryScreenShape()) {
        SCOPED_TRACE(device);
        Engine::Camera* camera = StartOn(device, scene);
        ASSERT_NE(camera, nullptr);
        const Engine::Vector2 screen = camera->ScreenSize();
        const Engine::Vector3 low = camera->ScreenToWorldPoint({0, 0, 0});
        const Engine::Vector3 high = camera->ScreenToWorldPoint({screen.X, screen.Y, 0});
        const float feetY = Object("Stage/Slot0")->GetTransform().Position().Y;
        const WorldBox backdrop = SpriteBox("Background");
        const WorldBox floor = SpriteBox("Background/Floor");
        EXPECT_LE(backdrop.Low.X, low.X);
        EXPECT_GE(backdrop.High.X, high.X);
        EXPECT_GE(backdrop.High.Y, high.Y);
        EXPECT_LE(backdrop.Low.Y, feetY);
        EXPECT_LE(floor.Low.X, low.X);
        EXPECT_GE(floor.High.X, high.X);
        EXPECT_LE(floor.Low.Y, low.Y);
        EXPECT_NEAR(floor.High.Y, feetY, 0.01);
        // The art tool paints each world's horizon where it takes the feet line to be.
        const double horizon =
            backdrop.High.Y - GlimmoArt::BackdropHorizon / GlimmoArt::BackdropPixelsPerUnit;
        EXPECT_NEAR(horizon, feetY, 0.01) << "the backdrop's horizon is off the slots' feet";
        for (int k = 0; k < 6; ++k) {
            auto* body =
                Object("Stage/Slot" + std::to_string(k))->GetComponent<Engine::BoxCollider2D>();
            const Engine::Vector3 feet = body->GetGameObject().GetTransform().Position();
            for (float side : {-0.5f, 0.5f}) {
                Engine::Vector3 corner = {feet.X + side * body->Size().X, feet.Y + body->Size().Y,
                                          0};
                Engine::Vector3 point = camera->WorldToScreenPoint(corner);
                EXPECT_TRUE(OnScreen({point.X, point.Y})) << "slot " << k << " at " << point.X;
            }
        }
        for (int k = 0; k < 11; ++k) {
            auto* rect = Object("Canvas/Tray/Icon" + std::to_string(k))
                             ->GetComponent<Engine::RectTransform>();
            for (const Engine::Vector3& corner : rect->GetWorldCorners()) {
                EXPECT_TRUE(OnScreen({corner.X, corner.Y})) << "icon " << k << " at " << corner.X;
            }
        }
    }
}

// A slot's settings panel opens over its own slot's head, whatever the screen's shape, the
// canvas's scale or the camera's widening (the iPad's as well), and stays on the screen.
TEST_F(GameplaySceneTest, EachSlotsPanelOpensOverItsSlot) {
    const std::string scene = ChapterRecipes().front()["scene"];
    for (const std::string& device : EveryScreenShape()) {
        SCOPED_TRACE(device);
        Engine::Camera* camera = StartOn(device, scene);
        ASSERT_NE(camera, nullptr);
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE("slot " + std::to_string(k));
            Engine::GameObject* slot = Object("Stage/Slot" + std::to_string(k));
            Engine::GameObject* panel = Object("Canvas/Panels/Panel" + std::to_string(k));
            ASSERT_TRUE(slot && panel);
            panel->SetActive(true);
            Driver().Step();
            const Engine::Vector3 feet = slot->GetTransform().Position();
            const float head = feet.Y + slot->GetComponent<Engine::BoxCollider2D>()->Size().Y;
            const Engine::Vector3 over = camera->WorldToScreenPoint({feet.X, head, 0});
            const auto corners = panel->GetComponent<Engine::RectTransform>()->GetWorldCorners();
            EXPECT_NEAR((corners[0].X + corners[3].X) / 2, over.X, 1.0f);
            EXPECT_GT(corners[0].Y, over.Y);
            for (const Engine::Vector3& corner : corners) {
                EXPECT_TRUE(OnScreen({corner.X, corner.Y})) << corner.X << ", " << corner.Y;
            }
            panel->SetActive(false);
        }
    }
}

// The stage tool's data asset, as the game loads it, holds every character of the recipe in
// tray order, with the sprite, controller and loops the other generators make.
TEST_F(GameplaySceneTest, EachChaptersCharacterDataFollowsItsRecipe) {
    for (const auto& recipe : ChapterRecipes()) {
        const std::string mode = recipe["mode"];
        SCOPED_TRACE(mode);
        auto data = Runtime().GetResources().Load<GlimmoEncore::GlimmoData>("GlimmoData_" + mode);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(GlimmoEncore::ModeName(data->mode), mode);
        const auto& characters = recipe["characters"];
        ASSERT_EQ(data->_charactersDataMode1.size(), characters.size());
        for (size_t i = 0; i < characters.size(); ++i) {
            const std::string id = characters[i]["id"];
            SCOPED_TRACE(id);
            const GlimmoEncore::GlimmoDataContainer& entry = data->_charactersDataMode1[i];
            ASSERT_NE(entry.character_Sprite, nullptr);
            ASSERT_NE(entry._runtTimeAnimator, nullptr);
            ASSERT_NE(entry.sound, nullptr);
            EXPECT_EQ(entry.character_Sprite->Name(), id);
            EXPECT_EQ(entry._runtTimeAnimator->Name(), id);
            EXPECT_NE(entry._runtTimeAnimator->FindState("Loop1"), nullptr);
            EXPECT_NE(entry._runtTimeAnimator->FindState("Idle"), nullptr);
            EXPECT_EQ(entry.sound->Name(), id + "_A");
            if (characters[i]["sound2"].get<bool>()) {
                ASSERT_NE(entry.sound2, nullptr);
                EXPECT_EQ(entry.sound2->Name(), id + "_B");
            } else {
                EXPECT_EQ(entry.sound2, nullptr);
            }
        }
    }
    EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace StageTests
