// The generated art as the engine sees it: every sprite and controller the game's content names
// loads from the generated folder, the dances keep time with the loops, and every sprite's
// rectangle lies inside its image.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sprite/Sprite.h"

namespace ArtTests {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path SourceContent = GLIMMO_SOURCE_CONTENT_DIR;
const fs::path GeneratedContent = GLIMMO_GENERATED_CONTENT_DIR;

struct Chapter {
    std::string Mode;
    double LoopSeconds = 0;
    std::vector<std::string> Characters;
};

std::vector<Chapter> Chapters() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(SourceContent / "recipes" / "chapters")) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Chapter> chapters;
    for (const fs::path& file : files) {
        Json recipe = Json::parse(std::ifstream(file));
        Chapter chapter;
        chapter.Mode = recipe["mode"];
        chapter.LoopSeconds = recipe["beats"].get<double>() * 60 / recipe["tempo"].get<double>();
        for (const Json& character : recipe["characters"]) {
            chapter.Characters.push_back(character["id"]);
        }
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

// Width and height from a PNG's header; none when the file is not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    unsigned char header[24] = {};
    stream.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!stream || !std::equal(signature, signature + 8, header) ||
        std::string(reinterpret_cast<char*>(header + 12), 4) != "IHDR") {
        return std::nullopt;
    }
    auto word = [&](int at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
               uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]};
    };
    return std::pair{word(16), word(20)};
}

class ArtContentTest : public ::testing::Test {
protected:
    ArtContentTest() { _log.AddSink(_capture); }

    std::shared_ptr<Engine::Sprite> Sprite(const std::string& name) {
        auto sprite = _resources.Load<Engine::Sprite>(name);
        EXPECT_NE(sprite, nullptr) << "sprite " << name << Problems();
        return sprite;
    }
    std::shared_ptr<Engine::AnimatorController> Controller(const std::string& name) {
        auto controller = _resources.Load<Engine::AnimatorController>(name);
        EXPECT_NE(controller, nullptr) << "controller " << name << Problems();
        return controller;
    }
    std::string Problems() const {
        std::string text;
        for (const auto& line : _capture->Lines()) {
            text += "\n" + line.Text;
        }
        return text;
    }
    static void ExpectSpriteOnEveryFrame(const Engine::AnimatorState& state) {
        for (size_t i = 0; i < state.Frames.size(); ++i) {
            EXPECT_NE(state.Frames[i].Sprite, nullptr) << state.Name << " frame " << i;
        }
    }

    Engine::TypeRegistry _types;
    Engine::Logger _log;
    std::shared_ptr<Engine::CaptureLogSink> _capture = std::make_shared<Engine::CaptureLogSink>();
    Engine::Resources _resources{SourceContent, _types, _log, {GeneratedContent}};
};

TEST_F(ArtContentTest, EveryCharacterHasItsPicturesAndADanceInStepWithItsLoop) {
    for (const Chapter& chapter : Chapters()) {
        for (const std::string& id : chapter.Characters) {
            SCOPED_TRACE(id);
            if (auto still = Sprite(id)) {
                EXPECT_NEAR(still->WorldSize().X, 2.2, 0.05);
                EXPECT_NEAR(still->WorldSize().Y, 2.75, 0.05);
                EXPECT_EQ(still->Pivot().X, 0.5f);
                EXPECT_EQ(still->Pivot().Y, 0.0f);
            }
            if (auto icon = Sprite(id + "_Icon")) {
                EXPECT_EQ(icon->Rect().Width, icon->Rect().Height);
            }
            auto controller = Controller(id);
            if (!controller) {
                continue;
            }
            EXPECT_EQ(controller->DefaultState().Name, "Loop1");
            const Engine::AnimatorState* loop = controller->FindState("Loop1");
            ASSERT_NE(loop, nullptr);
            EXPECT_TRUE(loop->Loop);
            EXPECT_TRUE(loop->FollowsClock) << "every character dances to the stage's clock";
            EXPECT_NEAR(loop->Length, 2 * chapter.LoopSeconds, 1e-9);
            ExpectSpriteOnEveryFrame(*loop);
            ASSERT_EQ(loop->Events.size(), 2u);
            EXPECT_EQ(loop->Events[0].Time, 0);
            EXPECT_EQ(loop->Events[0].Function, "PlaySound_1");
            EXPECT_NEAR(loop->Events[1].Time, chapter.LoopSeconds, 1e-9);
            EXPECT_EQ(loop->Events[1].Function, "PlaySound_2");
            // The dance's steps are spread evenly over the loop.
            double step = loop->Length / static_cast<double>(loop->Frames.size());
            for (size_t i = 0; i < loop->Frames.size(); ++i) {
                EXPECT_NEAR(loop->Frames[i].Start, i * step, 1e-6) << "frame " << i;
            }
            const Engine::AnimatorState* idle = controller->FindState("Idle");
            ASSERT_NE(idle, nullptr);
            EXPECT_TRUE(idle->Loop);
            EXPECT_LE(idle->Frames.size(), 2u);
            ExpectSpriteOnEveryFrame(*idle);
            EXPECT_TRUE(idle->Events.empty());
        }
    }
    EXPECT_EQ(_capture->Count(Engine::LogLevel::Error), 0u) << Problems();
}

TEST_F(ArtContentTest, EveryChapterHasItsBackdropFloorAndCard) {
    struct Expected {
        std::string Prefix;
        float Width, Height, PixelsPerUnit, PivotY;
    };
    // Wide and tall enough for every screen shape's view (21:9 and the iPad's 13 units).
    const Expected pictures[] = {{"Background_", 2560, 1040, 108, 0.5f},
                                 {"Floor_", 2560, 456, 108, 1.0f},
                                 {"Card_", 320, 440, 100, 0.5f}};
    for (const Chapter& chapter : Chapters()) {
        for (const Expected& picture : pictures) {
            SCOPED_TRACE(picture.Prefix + chapter.Mode);
            auto sprite = Sprite(picture.Prefix + chapter.Mode);
            if (!sprite) {
                continue;
            }
            EXPECT_EQ(sprite->Rect().Width, picture.Width);
            EXPECT_EQ(sprite->Rect().Height, picture.Height);
            EXPECT_EQ(sprite->PixelsPerUnit(), picture.PixelsPerUnit);
            EXPECT_EQ(sprite->Pivot().Y, picture.PivotY);
        }
    }
}

TEST_F(ArtContentTest, TheSharedSpritesAllLoad) {
    std::vector<std::string> names = {"Silhouette",
                                      "Selected",
                                      "Panel",
                                      "Button",
                                      "Circle",
                                      "Tile",
                                      "Bar",
                                      "Shade",
                                      "Title",
                                      "Splash",
                                      "MenuBackground",
                                      "video-icon",
                                      "icon-play",
                                      "icon-settings",
                                      "icon-close",
                                      "icon-home",
                                      "icon-chapters",
                                      "icon-reset",
                                      "icon-mute",
                                      "icon-speaker",
                                      "icon-solo",
                                      "icon-unmute-all",
                                      "icon-star",
                                      "icon-shield",
                                      "icon-moon",
                                      "icon-sun",
                                      "icon-palette",
                                      "icon-check",
                                      "icon-timer",
                                      "icon-ad"};
    for (const std::string& name : names) {
        Sprite(name);
    }
    auto silhouette = Sprite("Silhouette");
    auto selected = Sprite("Selected");
    if (silhouette && selected) {
        // The previewed slot swaps in for the empty one, so they must line up.
        EXPECT_EQ(silhouette->Rect().Width, selected->Rect().Width);
        EXPECT_EQ(silhouette->Rect().Height, selected->Rect().Height);
        // Feet on the pivot, as a character's.
        EXPECT_GT(silhouette->Pivot().Y, 0.0f);
        EXPECT_EQ(silhouette->Pivot().Y, selected->Pivot().Y);
    }
}

TEST_F(ArtContentTest, TheSlotsEntrancesEndOnTheSilhouetteAndThenLetTheSlotsSpriteShow) {
    auto controller = Controller("Slot");
    auto silhouette = Sprite("Silhouette");
    ASSERT_TRUE(controller && silhouette);
    EXPECT_EQ(controller->DefaultState().Name, "Appear");
    for (const char* name : {"Appear", "Appear2"}) {
        SCOPED_TRACE(name);
        const Engine::AnimatorState* state = controller->FindState(name);
        ASSERT_NE(state, nullptr);
        EXPECT_FALSE(state->Loop);
        EXPECT_NEAR(state->Length, 0.5, 0.15);
        ASSERT_GE(state->Frames.size(), 3u);
        EXPECT_EQ(state->Frames.back().Sprite, nullptr);
        EXPECT_EQ(state->Frames[state->Frames.size() - 2].Sprite, silhouette);
        for (size_t i = 0; i + 1 < state->Frames.size(); ++i) {
            EXPECT_NE(state->Frames[i].Sprite, nullptr) << "frame " << i;
        }
    }
}

TEST_F(ArtContentTest, TheSpinnerTurnsOnceASecondOverEightFrames) {
    auto controller = Controller("Spinner");
    ASSERT_NE(controller, nullptr);
    const Engine::AnimatorState* spin = controller->FindState("Spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->Loop);
    EXPECT_EQ(spin->Frames.size(), 8u);
    EXPECT_NEAR(spin->Length, 1, 1e-9);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(spin->Frames[static_cast<size_t>(i)].Sprite,
                  Sprite("Spinner_" + std::to_string(i)));
    }
}

TEST(ArtSheetsTest, EverySpritesRectangleLiesInsideItsImage) {
    size_t sprites = 0;
    for (const auto& entry : fs::directory_iterator(GeneratedContent / "sprites")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".sprite.json")) {
            continue;
        }
        ++sprites;
        SCOPED_TRACE(name);
        Json description = Json::parse(std::ifstream(entry.path()));
        auto size = PngSize(entry.path().parent_path() / description["image"].get<std::string>());
        ASSERT_TRUE(size) << "no PNG image " << description["image"];
        const Json& rect = description["rect"];
        double x = rect["x"], y = rect["y"], width = rect["width"], height = rect["height"];
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_GT(width, 0);
        EXPECT_GT(height, 0);
        EXPECT_LE(x + width, size->first);
        EXPECT_LE(y + height, size->second);
    }
    EXPECT_GT(sprites, 0u);
}

}  // namespace
}  // namespace ArtTests
