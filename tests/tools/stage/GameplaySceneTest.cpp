#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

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
#include "engine/ui/RectTransform.h"
#include "game/data/GlimmoData.h"
#include "game/icons/DragAndDropButton2D.h"
#include "game/icons/Glimmo.h"
#include "game/stage/GlimmoDabu.h"
#include "game/stage/GlimmoLoopClock.h"
#include "tests/tools/stage/StageContentFixture.h"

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

    std::string Device;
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

// On every device profile the whole stage and the whole tray are on the screen.
TEST_F(GameplaySceneTest, TheStageFitsEveryDevice) {
    const std::string scene = ChapterRecipes().front()["scene"];
    for (const char* device :
         {"phone", "low-memory-phone", "phone-20x9", "tablet-10", "iphone", "ipad"}) {
        SCOPED_TRACE(device);
        Device = device;
        Restart();
        StartAt(scene);
        Play(1);
        Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        for (int k = 0; k < 6; ++k) {
            auto* body =
                Object("Stage/Slot" + std::to_string(k))->GetComponent<Engine::BoxCollider2D>();
            const Engine::Vector3 feet = body->GetGameObject().GetTransform().Position();
            for (float side : {-0.5f, 0.5f}) {
                Engine::Vector3 corner = {feet.X + side * body->Size().X, feet.Y + body->Size().Y,
                                          0};
                Engine::Vector3 screen = camera->WorldToScreenPoint(corner);
                EXPECT_TRUE(OnScreen({screen.X, screen.Y})) << "slot " << k << " at " << screen.X;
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
