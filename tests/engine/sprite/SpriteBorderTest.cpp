/*
 * Checks how a sprite's optional border is read from its JSON file. Load writes the file into the
 * test's content folder and then loads it by name through the runtime's resources, so the file is
 * parsed as game content would be. A border that fits the 64 by 32 rect must come back unchanged.
 * One that does not must leave the sprite usable, with an empty border and a warning in the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/sprite/Sprite.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using Engine::SpriteBorder;

class SpriteBorderTest : public EngineFixture {
protected:
    // The border is raw JSON pasted in as it stands, so a case can pass a malformed list; an empty
    // string leaves the key out altogether.
    std::shared_ptr<Engine::Sprite> Load(const std::string& name, const std::string& border) {
        Content.Write("sprites/" + name + ".sprite.json",
                      R"({"image": "ui.png", "rect": {"x": 8, "y": 0, "width": 64, "height": 32})" +
                          (border.empty() ? "" : R"(, "border": )" + border) + "}");
        return Runtime().GetResources().Load<Engine::Sprite>(name);
    }
};

TEST_F(SpriteBorderTest, ABorderIsReadLeftBottomRightTop) {
    auto sprite = Load("card", "[10, 4, 20, 8]");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Border(), (SpriteBorder{10, 4, 20, 8}));
    // Borders that meet in the middle leave no centre, which is still a border.
    EXPECT_EQ(Load("pill", "[32, 16, 32, 16]")->Border(), (SpriteBorder{32, 16, 32, 16}));
    auto plain = Load("plain", "");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->Border().Empty());
    EXPECT_TRUE(Driver().Log().Lines().empty());
}

TEST_F(SpriteBorderTest, ABorderThatDoesNotFitIsReportedAndTheSpriteShowsWithoutOne) {
    // Against the 64 by 32 rect, 40 + 30 = 70 is too wide and 20 + 13 = 33 too tall, by one pixel.
    // The other two fail on the count and the sign of their numbers.
    const std::pair<const char*, const char*> cases[] = {
        {"wide", "[40, 0, 30, 0]"},
        {"tall", "[0, 20, 0, 13]"},
        {"short", "[10, 10, 10]"},
        {"negative", "[-1, 0, 0, 0]"},
    };
    for (const auto& [name, border] : cases) {
        // Without this, the warning of an earlier case could satisfy the "border" check of a later
        // one.
        Driver().Log().Clear();
        auto sprite = Load(name, border);
        ASSERT_TRUE(sprite) << name;
        EXPECT_TRUE(sprite->Border().Empty()) << name;
        EXPECT_TRUE(
            Driver().Log().Contains(Engine::LogLevel::Warning, std::string(name) + ".sprite.json"))
            << name;
        EXPECT_TRUE(Driver().Log().Contains("border")) << name;
    }
}

}  // namespace
}  // namespace EngineTests
