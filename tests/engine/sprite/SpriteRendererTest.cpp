/*
 * Checks that sprite renderers and animators take their settings from scene content. Each test
 * writes JSON into the content folder, loads the scene through the driver and then reads the
 * components back, or the complaints that loading left behind. The controller file is written
 * before the scene that names it is loaded.
 */
#include "engine/sprite/SpriteRenderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/anim/AnimTestSupport.h"

namespace AnimTests {
namespace {

using ::testing::HasSubstr;

class SpriteRendererTest : public AnimFixture {};

TEST_F(SpriteRendererTest, ContentSetsTheSpriteTintOrderAndTheAnimatorsController) {
    // The default state is the second in the list, so the later check on the current state shows
    // that it is picked by name and not by position.
    WriteController("Walk", Json::parse(R"({"defaultState": "Walk", "states": [
        {"name": "Stand", "frameRate": 1, "frames": ["A"]},
        {"name": "Walk", "loop": true, "frameRate": 2, "frames": ["C", "D"]}]})"));
    // The two objects spell the renderer's type with and without its "Engine." prefix, and both
    // must resolve. Walker gives no colour, which must come out as white.
    Content.Write("scenes/Stage.scene.json", R"({"objects": [
        {"name": "Still", "components": [
            {"type": "SpriteRenderer", "sprite": "B", "color": [1, 0.5, 0.25, 0.5],
             "sortingOrder": -2}]},
        {"name": "Walker", "components": [
            {"type": "Engine.SpriteRenderer", "sprite": "A"},
            {"type": "Animator", "controller": "Walk"}]}]})");
    ASSERT_TRUE(Driver().LoadScene("Stage")) << Complaints();
    Engine::GameObject* still = World().FindObject("Still");
    Engine::GameObject* walker = World().FindObject("Walker");
    ASSERT_TRUE(still && walker);
    auto* renderer = still->GetComponent<Engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetSprite(), SpriteNamed("B"));
    EXPECT_EQ(renderer->GetColor(), (Engine::Color{1, 0.5f, 0.25f, 0.5f}));
    EXPECT_EQ(renderer->SortingOrder(), -2);
    EXPECT_EQ(walker->GetComponent<Engine::SpriteRenderer>()->GetColor(), Engine::Color::White());

    auto* animator = walker->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->Controller(), Controller("Walk"));
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(Shown(*walker), "A") << "nothing is written before the first advance";
    // At 2 frames a second, 0.75 s is one and a half frames into Walk, so its second frame, D, is
    // showing. Still has no animator and must keep B.
    Driver().Step(0.75);
    EXPECT_EQ(Shown(*walker), "D");
    EXPECT_EQ(Shown(*still), "B");
    EXPECT_EQ(Complaints(), "");
}

TEST_F(SpriteRendererTest, AnUnknownSpriteIsAContentError) {
    Content.Write("scenes/Stage.scene.json", R"({"objects": [
        {"name": "Still", "components": [{"type": "SpriteRenderer", "sprite": "Nowhere"}]}]})");
    // The result of the load is not asserted; what counts is that the complaint names the missing
    // sprite, so that an author can find it.
    Driver().LoadScene("Stage");
    EXPECT_THAT(Complaints(), HasSubstr("Nowhere"));
}

}  // namespace
}  // namespace AnimTests
