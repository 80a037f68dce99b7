/*
 * Checks that component queries by class, base class or interface return the right components, as
 * correctly adjusted pointers and in a stable order. The test types combine the component base
 * with further interfaces, so one component has different addresses depending on the type it is
 * seen as. The second test asks the same kind of question up, down and across the object tree.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An interface that sits after the component base, so its part is at an offset.
struct ITagged {
    virtual ~ITagged() = default;
    int Tag = 7;
};

// ITagged is the second base, so a Tagged* and an ITagged* to the same component hold different
// addresses.
class Tagged : public Engine::Component, public ITagged {
    ENGINE_TYPE("Tests.Tagged")
};

// Declares no type of its own: it shares its parent's name, but adds a second interface and
// so a different layout.
class TaggedHandler final : public Tagged, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEventData&) override {}
    double Padding = 0;
};

class ComponentQueryTest : public EngineFixture {};

TEST_F(ComponentQueryTest, ClassesBasesAndInterfacesAreFoundWhereverTheirPartSits) {
    auto& object = World().CreateObject("Thing");
    auto& image = object.AddComponent<Engine::Image>();
    auto& tagged = object.AddComponent<Tagged>();
    auto& handler = object.AddComponent<TaggedHandler>();
    auto& button = object.AddComponent<Engine::Button>();
    // Each query twice: the first works the answer out, the second reads it back.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(object.GetComponent<Engine::Image>(), &image);
        EXPECT_EQ(object.GetComponent<Engine::Graphic>(), &image);
        EXPECT_EQ(object.GetComponent<Engine::Text>(), nullptr);
        // Every component matches this type, so the answer is the one added first.
        EXPECT_EQ(object.GetComponent<Engine::Component>(), &image);
        EXPECT_EQ(object.GetComponent<TaggedHandler>(), &handler);
        EXPECT_EQ(object.GetComponent<Engine::Button>(), &button);
        EXPECT_THAT(object.GetComponents<Tagged>(), ElementsAre(&tagged, &handler));
        // The static_casts move the expected pointers to the ITagged part, as the query must.
        EXPECT_THAT(object.GetComponents<ITagged>(),
                    ElementsAre(static_cast<ITagged*>(&tagged), static_cast<ITagged*>(&handler)));
        // Reads through the returned pointer: with a wrong offset this would look at other memory
        // instead of the 7 set in ITagged.
        EXPECT_EQ(object.GetComponents<ITagged>()[1]->Tag, 7);
        // The handler comes before the button because it was added first.
        EXPECT_THAT(object.GetComponents<Engine::IPointerClickHandler>(),
                    ElementsAre(static_cast<Engine::IPointerClickHandler*>(&handler),
                                static_cast<Engine::IPointerClickHandler*>(&button)));
        EXPECT_THAT(object.GetComponents<Engine::CanvasGroup>(), IsEmpty());
        const Engine::Component& constTagged = handler;
        EXPECT_EQ(constTagged.As<ITagged>(), static_cast<const ITagged*>(&handler));
    }
}

TEST_F(ComponentQueryTest, ParentsChildrenAndTheWorldAnswerInHierarchyOrder) {
    auto& root = World().CreateObject("Root");
    auto& middle = World().CreateObject("Middle", &root);
    auto& leaf = World().CreateObject("Leaf", &middle);
    auto& rootGroup = root.AddComponent<Engine::CanvasGroup>();
    auto& leafImage = leaf.AddComponent<Engine::Image>();
    auto& middleTagged = middle.AddComponent<Tagged>();
    EXPECT_EQ(leaf.GetComponentInParent<Engine::CanvasGroup>(), &rootGroup);
    // Root has no ITagged, so the search stops at the middle object, one step up from the leaf.
    EXPECT_EQ(leaf.GetComponentInParent<ITagged>(), static_cast<ITagged*>(&middleTagged));
    EXPECT_EQ(root.GetComponentInChildren<Engine::Graphic>(), &leafImage);
    // The leaf below has an Image, but a search towards the parents doesn't look down, and neither
    // Middle nor Root has a Graphic.
    EXPECT_EQ(middle.GetComponentInParent<Engine::Graphic>(), nullptr);
    auto& other = World().CreateObject("Other").AddComponent<Engine::Image>();
    // The leaf lies two levels deep under Root, yet comes before Other, because Root's whole tree
    // is walked first.
    EXPECT_THAT(World().FindObjectsOfType<Engine::Graphic>(), ElementsAre(&leafImage, &other));
    std::vector<Engine::Graphic*> visited;
    leaf.ForEachComponent<Engine::Graphic>([&](Engine::Graphic& g) { visited.push_back(&g); });
    EXPECT_THAT(visited, ElementsAre(&leafImage));
}

}  // namespace
}  // namespace EngineTests
