#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/core/Singleton.h"
#include "tests/game/support/GameFixture.h"

namespace GameTests {
namespace {

class Only final : public GlimmoEncore::Singleton<Only> {
    ENGINE_TYPE("Tests.Only")
};

class SingletonTest : public GameFixture {};

TEST_F(SingletonTest, TheFirstInstanceRegistersAndALookupNeverCreatesOne) {
    EXPECT_FALSE(Only::Instance());
    // The message as it always was, then what was asked for and where.
    const std::vector<std::string> errors = Driver().Log().Texts(Engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "No instance of singleton found in the scene.");
    EXPECT_EQ(errors[1],
              "  (the Tests.Only asked for in the scene \"" + World().ActiveScene().Name() + "\")");

    auto& first = Engine::CreateGameObject("First").AddComponent<Only>();
    auto& second = Engine::CreateGameObject("Second").AddComponent<Only>();
    EXPECT_EQ(Only::Instance().Get(), &first);
    // Once the registered one is gone, the lookup finds the next live one.
    World().Destroy(first.GetGameObject());
    Driver().Step();
    EXPECT_EQ(Only::Instance().Get(), &second);
}

}  // namespace
}  // namespace GameTests
