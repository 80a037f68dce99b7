#include <gtest/gtest.h>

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
    EXPECT_TRUE(Driver().Log().Contains(Engine::LogLevel::Error,
                                        "No instance of singleton found in the scene."));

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
