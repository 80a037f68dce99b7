/*
 * Writes small JSON sprite descriptions into the fixture's content folder, loads them by bare name
 * through the runtime's resources, and checks either the metadata or the logged complaint. A
 * rejected description gives an empty result and a log line naming its file; an absent one gives
 * an empty result and no line.
 */
#include <gtest/gtest.h>

#include "engine/sprite/Sprite.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

class SpriteTest : public EngineFixture {};

TEST_F(SpriteTest, ADescriptionGivesTheSpritesMetadata) {
    Content.Write("sprites/hero.sprite.json",
                  R"({"image": "heroes.png", "rect": {"x": 256, "y": 0, "width": 128, "height": 64},
                      "pivot": [0.5, 0], "pixelsPerUnit": 64})");
    auto sprite = Runtime().GetResources().Load<Engine::Sprite>("hero");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Image(), "heroes.png");
    EXPECT_EQ(sprite->ImageFile(), Content.Path / "sprites" / "heroes.png");
    EXPECT_EQ(sprite->Rect().X, 256);
    EXPECT_EQ(sprite->Pivot(), (Engine::Vector2{0.5f, 0}));
    // World size is the rect divided by pixelsPerUnit: 128 / 64 = 2 wide, 64 / 64 = 1 high.
    EXPECT_EQ(sprite->WorldSize(), (Engine::Vector2{2, 1}));
    EXPECT_EQ(Runtime().GetResources().Load<Engine::Sprite>("hero"), sprite);
}

TEST_F(SpriteTest, BadDescriptionsAreNamedAndLoadAsNone) {
    const std::pair<const char*, const char*> cases[] = {
        {"noimage", R"({"rect": {"width": 1, "height": 1}})"},
        {"escape", R"({"image": "../../secret.png", "rect": {"width": 1, "height": 1}})"},
        {"empty", R"({"image": "a.png", "rect": {"width": 0, "height": 1}})"},
        {"flat", R"({"image": "a.png", "rect": {"width": 1, "height": 1}, "pixelsPerUnit": 0})"},
        {"typo", R"({"image": "a.png", "rect": {"width": 1, "height": 1}, "pivott": [0, 0]})"},
        {"broken", R"({"image": )"},
    };
    for (const auto& [name, text] : cases) {
        Content.Write(std::string("sprites/") + name + ".sprite.json", text);
        EXPECT_FALSE(Runtime().GetResources().Load<Engine::Sprite>(name)) << name;
        // Every case has its own file name, so a line logged for an earlier case cannot satisfy
        // this check.
        EXPECT_TRUE(Driver().Log().Contains(std::string(name) + ".sprite.json")) << name;
    }
    // The bad cases left their lines in the log, which would defeat the emptiness check below.
    Driver().Log().Clear();
    EXPECT_FALSE(Runtime().GetResources().Load<Engine::Sprite>("absent"));
    EXPECT_TRUE(Driver().Log().Lines().empty()) << "a missing sprite is the caller's to report";
}

}  // namespace
}  // namespace EngineTests
