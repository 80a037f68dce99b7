/*
 * Pins down which 2D collider answers a point query or a raycast, and in what order overlapping
 * ones are listed. Small builders place boxes and circles in the world, and name-based lookups
 * turn query results into strings that are easy to compare. Later tests change transforms, sorting
 * orders, enabled flags or the hierarchy between queries, so each answer has to reflect the state
 * at that moment. The last test builds its shapes from scene content instead.
 */
#include "engine/physics/Physics2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/sprite/SpriteRenderer.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using Engine::BoxCollider2D;
using Engine::CircleCollider2D;
using Engine::Collider2D;
using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using ::testing::ElementsAre;

class Physics2DTest : public EngineFixture {
protected:
    Engine::Physics2D& Physics() { return Runtime().GetPhysics2D(); }

    // The position is local, so under a parent the box lands where the parent's position and scale
    // put it. The size is likewise unscaled. The object's own scale is left alone, and the offset
    // is for the caller to set through the returned reference.
    BoxCollider2D& Box(const std::string& name, Vector3 position, Vector2 size,
                       GameObject* parent = nullptr) {
        GameObject& object = World().CreateObject(name, parent);
        object.GetTransform().LocalPosition = position;
        auto& box = object.AddComponent<BoxCollider2D>();
        box.SetSize(size);
        return box;
    }
    CircleCollider2D& Circle(const std::string& name, Vector3 position, float radius,
                             GameObject* parent = nullptr) {
        GameObject& object = World().CreateObject(name, parent);
        object.GetTransform().LocalPosition = position;
        auto& circle = object.AddComponent<CircleCollider2D>();
        circle.SetRadius(radius);
        return circle;
    }
    // The name of the top-most object at the point, "" for none.
    std::string At(Vector2 point) {
        Collider2D* found = Physics().OverlapPoint(point);
        return found ? found->GetGameObject().Name() : "";
    }
    // Keeps the order the query returns, top-most first. Tests match it with ElementsAre, which
    // checks order as well as content.
    std::vector<std::string> AllAt(Vector2 point) {
        std::vector<std::string> names;
        for (Collider2D* collider : Physics().OverlapPointAll(point)) {
            names.push_back(collider->GetGameObject().Name());
        }
        return names;
    }
};

TEST_F(Physics2DTest, PointsInBoxesAndCirclesWithEdgesInside) {
    Box("Box", {0, 0, 0}, {2, 1});                              // x -1 … 1, y -0.5 … 0.5
    Circle("Circle", {1.5f, 0, 0}, 0.5f).SetOffset({0.5f, 0});  // centre (2, 0)
    Box("Back", {0, 0, 5}, {10, 10}).GetGameObject().SetTag("Backdrop");  // farther away
    // The point (2.5, 0.01) is just over 0.5 from the circle's centre at (2, 0), so it falls
    // through to Back. Back reaches only x = 5, which leaves (6, 0) empty.
    struct Case {
        Vector2 Point;
        std::string Expected;
    } cases[] = {
        {{0, 0}, "Box"},         {{1, 0.5f}, "Box"},     // a corner is inside
        {{2, 0}, "Circle"},      {{2.5f, 0}, "Circle"},  // on the circle's edge
        {{2.5f, 0.01f}, "Back"}, {{-1.01f, 0}, "Back"}, {{6, 0}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(c.Point), c.Expected) << c.Point.X << ", " << c.Point.Y;
    }
    EXPECT_THAT(AllAt({0.5f, 0}), ElementsAre("Box", "Back"));
    EXPECT_TRUE(AllAt({6, 0}).empty());
}

TEST_F(Physics2DTest, ShapesFollowThePositionAndScaleOfTheirParents) {
    GameObject& stage = World().CreateObject("Stage");
    stage.GetTransform().LocalPosition = {10, 0, 0};
    stage.GetTransform().LocalScale = {2, 3, 1};
    auto& box = Box("Box", {1, 0, 0}, {1, 1}, &stage);  // centre (12, 0), 2 × 3
    box.SetOffset({0.5f, 0});                           // centre (13, 0)
    Circle("Circle", {-2, 0, 0}, 0.5f, &stage);         // centre (6, 0), radius 1.5 (the larger)
    // The box covers x 12 to 14 and y -1.5 to 1.5, so (14, 1.5) is its corner and (12, 0) its left
    // edge. The circle reaches x = 7.5, because the larger scale factor, 3, applies to its radius
    // in both directions.
    struct Case {
        Vector2 Point;
        std::string Expected;
    } cases[] = {
        {{13, 0}, "Box"}, {{14, 1.5f}, "Box"},   {{12, 0}, "Box"},      {{11.9f, 0}, ""},
        {{14, 1.6f}, ""}, {{6, 1.5f}, "Circle"}, {{7.5f, 0}, "Circle"}, {{7.6f, 0}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(At(c.Point), c.Expected) << c.Point.X << ", " << c.Point.Y;
    }
    // A mirrored parent mirrors the box, which stays a box.
    stage.GetTransform().LocalScale = {-2, 3, 1};
    // The box's centre is now 10 - 2 * 1 - 2 * 0.5 = 7. The circle has moved to x = 14; before the
    // flip it covered 4.5 to 7.5 and would have answered here.
    EXPECT_EQ(At({7, 0}), "Box");
}

TEST_F(Physics2DTest, TopMostIsNearestThenSortingOrderThenLaterInHierarchy) {
    auto& far = Box("Far", {0, 0, 1}, {4, 4});
    auto& near = Box("Near", {0, 0, -1}, {2, 2});
    EXPECT_EQ(At({0, 0}), "Near");
    EXPECT_EQ(At({1.5f, 0}), "Far");

    // At one depth the higher sorting order wins, whatever the hierarchy says.
    near.GetGameObject().GetTransform().LocalPosition.Z = 1;
    // Near was created after Far, so hierarchy order alone would put it on top. Giving it the
    // lower sorting order makes the two rules disagree.
    near.GetGameObject().AddComponent<Engine::SpriteRenderer>().SetSortingOrder(-1);
    far.GetGameObject().AddComponent<Engine::SpriteRenderer>().SetSortingOrder(3);
    EXPECT_EQ(At({0, 0}), "Far");

    // At one depth and order, the later in hierarchy order: a child after its parent, a later
    // sibling after an earlier one's children.
    far.GetGameObject().GetComponent<Engine::SpriteRenderer>()->SetSortingOrder(-1);
    EXPECT_EQ(At({0, 0}), "Near");
    GameObject& parent = far.GetGameObject();
    // The child's local depth of 0 under a parent at depth 1 gives it the same world depth as the
    // others, and the order of -1 matches theirs, so only the hierarchy can decide. Top-most first
    // that is Near (the later sibling), then Child, then its parent Far.
    Box("Child", {0, 0, 0}, {1, 1}, &parent)
        .GetGameObject()
        .AddComponent<Engine::SpriteRenderer>()
        .SetSortingOrder(-1);
    EXPECT_THAT(AllAt({0, 0}), ElementsAre("Near", "Child", "Far"));
    World().DontDestroyOnLoad(parent);  // the persistent scene comes after the loaded ones
    EXPECT_THAT(AllAt({0, 0}), ElementsAre("Child", "Far", "Near"));
}

TEST_F(Physics2DTest, TheAnswerDoesNotDependOnTheOrderCollidersEnabledIn) {
    auto& first = Box("First", {0, 0, 0}, {2, 2});
    auto& second = Circle("Second", {0, 0, 0}, 1);
    EXPECT_EQ(At({0, 0}), "Second");
    // Both are switched off and then on again in reverse, so First is now the last one enabled.
    // Second must still win because it comes later in the hierarchy.
    second.SetEnabled(false);
    first.SetEnabled(false);
    second.SetEnabled(true);
    first.SetEnabled(true);
    EXPECT_EQ(At({0, 0}), "Second");
    // Two colliders on one object: the later component is on top.
    auto& extra = first.GetGameObject().AddComponent<CircleCollider2D>();
    extra.SetRadius(0.25f);
    // Compares pointers because two of the colliders share one object and so one name. The extra
    // circle was added last of all, yet it stays behind Second: the object's place in the
    // hierarchy counts before the component's place on the object.
    EXPECT_EQ(Physics().OverlapPointAll({0, 0}).front(), &second);
    EXPECT_EQ(Physics().OverlapPointAll({0, 0})[1], &extra);
}

TEST_F(Physics2DTest, DisabledInactiveAndDestroyedCollidersAreIgnored) {
    auto& disabled = Box("Disabled", {0, 0, 0}, {1, 1});
    auto& hidden = Box("Hidden", {0, 0, 0}, {1, 1});
    auto& doomed = Box("Doomed", {0, 0, 0}, {1, 1});
    auto& base = Box("Base", {0, 0, 1}, {1, 1});
    disabled.SetEnabled(false);
    hidden.GetGameObject().SetActive(false);
    EXPECT_THAT(AllAt({0, 0}), ElementsAre("Doomed", "Base"));
    Engine::Destroy(doomed.GetGameObject());
    Driver().Step();
    EXPECT_THAT(AllAt({0, 0}), ElementsAre("Base"));
    // Only Base counts here: a disabled collider and one on an inactive object are left out of the
    // total, just like the destroyed one.
    EXPECT_EQ(Physics().ColliderCount(), 1u);
    // Hidden comes back before Disabled but is still listed first, since it was created later and
    // the order of return plays no part.
    hidden.GetGameObject().SetActive(true);
    disabled.SetEnabled(true);
    EXPECT_THAT(AllAt({0, 0}), ElementsAre("Hidden", "Disabled", "Base"));
    (void)base;
}

TEST_F(Physics2DTest, RaycastsMeetTheNearestColliderAlongTheRay) {
    auto& slot = Box("Slot", {0, 0, 0}, {2, 2});
    slot.GetGameObject().SetTag("Dabu");
    Circle("Ball", {6, 0, 0}, 1);

    // No length: the point test, with the tag the game checks.
    Engine::RaycastHit2D tap = Physics().Raycast({0.5f, 0.5f}, {0, 0}, 0);
    ASSERT_TRUE(tap);
    EXPECT_TRUE(tap.CompareTag("Dabu"));
    EXPECT_EQ(tap.GetGameObject(), &slot.GetGameObject());
    EXPECT_EQ(tap.Point, (Vector2{0.5f, 0.5f}));
    EXPECT_FALSE(Physics().Raycast({3, 3}, {1, 0}, 0));
    // Asking a miss for its tag must answer false rather than fail, so callers can chain the check
    // without testing the hit first.
    EXPECT_FALSE(Physics().Raycast({3, 3}, {}, 0).CompareTag("Dabu"));

    // The direction has length 2 on purpose. The ball's edge is at x = 5, so the distance must be
    // 5 - 3 = 2 world units; measured in multiples of the direction it would be 1.
    Engine::RaycastHit2D right = Physics().Raycast({3, 0}, {2, 0});
    ASSERT_TRUE(right);
    EXPECT_EQ(right.GetGameObject()->Name(), "Ball");
    EXPECT_FLOAT_EQ(right.Distance, 2);
    EXPECT_EQ(right.Point, (Vector2{5, 0}));
    EXPECT_EQ(right.Normal, (Vector2{-1, 0}));

    // Leaves x = 3 and meets the slot's right side at x = 1, a distance of 2, with the normal
    // pointing back towards the origin of the ray.
    Engine::RaycastHit2D left = Physics().Raycast({3, 0.5f}, {-1, 0});
    ASSERT_TRUE(left);
    EXPECT_EQ(left.GetGameObject()->Name(), "Slot");
    EXPECT_FLOAT_EQ(left.Distance, 2);
    EXPECT_EQ(left.Normal, (Vector2{1, 0}));

    EXPECT_FALSE(Physics().Raycast({3, 0}, {1, 0}, 1.5f)) << "the ball lies beyond the distance";
    EXPECT_FALSE(Physics().Raycast({3, 0}, {0, 1}));
    // A ray that starts inside a collider hits it at once, at distance 0, instead of finding the
    // far edge.
    Engine::RaycastHit2D inside = Physics().Raycast({6, 0.5f}, {0, 1}, 10);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.Distance, 0);
    EXPECT_EQ(inside.GetGameObject()->Name(), "Ball");
}

TEST_F(Physics2DTest, ContentSetsShapesAndTags) {
    // One type is written by its short name and the other with its "Engine." prefix, and both must
    // load. Slot ends up covering x 4 to 6 and y -2 to 2. Ball is centred at (-4, 1) with radius
    // 2, so it spans y -1 to 3 at x = -4. The points below test those edges from both sides.
    Content.Write("scenes/Stage.scene.json", R"({"objects": [
        {"name": "Slot", "tag": "Dabu", "position": [4, 0, 0], "components": [
            {"type": "BoxCollider2D", "size": [2, 4], "offset": [1, 0]}]},
        {"name": "Ball", "position": [-4, 0, 0], "components": [
            {"type": "Engine.CircleCollider2D", "radius": 2, "offset": [0, 1]}]}]})");
    ASSERT_TRUE(Driver().LoadScene("Stage"));
    EXPECT_EQ(At({6, 2}), "Slot");
    EXPECT_EQ(At({3.9f, 0}), "");
    EXPECT_EQ(At({-4, 3}), "Ball");
    EXPECT_EQ(At({-4, -1.1f}), "");
    EXPECT_TRUE(Physics().Raycast({5, 0}, {}, 0).CompareTag("Dabu"));
}

}  // namespace
}  // namespace EngineTests
