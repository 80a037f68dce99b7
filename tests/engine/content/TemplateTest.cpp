/*
 * Stores a template and a scene as JSON, starts the engine on them, and builds objects from the
 * template in the loaded world. One test checks that copies share nothing and that their
 * references point inside themselves; the other checks that bad content gives null and a logged
 * error without disturbing the world. Template loading and instantiation are separate steps, and
 * each can fail by itself.
 */
#include "engine/content/Template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/object/World.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace ContentTests {
namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Template;
using Engine::Vector3;
using Json = nlohmann::ordered_json;

class TemplateTest : public ContentFixture {
protected:
    // The files must be on disk before Start and LoadScene. The template's component refers to a
    // child and to a component on a grandchild, so both kinds of reference have to be resolved
    // within each copy.
    void SetUp() override {
        _folder.WriteJson("templates/Crate.template.json", Json::parse(R"({
            "name": "Crate", "position": [5, 0, 0],
            "components": [{"type": "Tests.Holder", "count": 3,
                            "target": "Crate/Lid", "marked": "Crate/Lid/Hinge"}],
            "children": [{"name": "Lid", "children": [
                {"name": "Hinge", "components": [{"type": "Tests.Marker"}]}]}]})"));
        _folder.WriteJson("scenes/Shop.scene.json",
                          Json::parse(R"({"objects": [{"name": "Shelf"}]})"));
        Start();
        ASSERT_TRUE(_driver->LoadScene("Shop")) << Errors();
    }
};

TEST_F(TemplateTest, EachCopyIsIndependentAndRefersIntoItself) {
    auto crate = _driver->GetRuntime().GetResources().Load<Template>("Crate");
    ASSERT_NE(crate, nullptr) << Errors();
    GameObject* shelf = _driver->GetWorld().FindObject("Shelf");

    // With no position given the copy keeps the template's own, (5, 0, 0), and has no parent; the
    // second call overrides both.
    GameObject* first = Engine::Instantiate(*crate);
    GameObject* second = Engine::Instantiate(*crate, Vector3{1, 2, 3}, shelf);
    ASSERT_TRUE(first && second) << Errors();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->GetTransform().LocalPosition, (Vector3{5, 0, 0}));
    EXPECT_EQ(second->GetTransform().LocalPosition, (Vector3{1, 2, 3}));
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_EQ(second->Parent(), shelf);

    for (GameObject* copy : {first, second}) {
        auto* holder = copy->GetComponent<Holder>();
        ASSERT_NE(holder, nullptr);
        // Both copies have a child called Lid, so only comparing pointers with this copy's own
        // child shows that the reference did not land in the other one.
        EXPECT_EQ(holder->Target.Get(), copy->Find("Lid"));
        EXPECT_EQ(holder->Marked.Get(), copy->Find("Lid/Hinge")->GetComponent<Marker>());
        EXPECT_EQ(holder->SeenInAwake["count"], 3) << "fields are set before Awake";
        EXPECT_EQ(holder->SeenInAwake["marked"], copy->Path() + "/Lid/Hinge");
    }

    // Changing or destroying one copy leaves the other alone.
    first->GetComponent<Holder>()->Count = 9;
    Engine::Destroy(*first);
    // The world is stepped after the destruction, so the second copy is checked once a frame has
    // run without the first.
    _driver->Step();
    auto* remaining = second->GetComponent<Holder>();
    EXPECT_EQ(remaining->Count, 3);
    EXPECT_EQ(remaining->Target.Get(), second->Find("Lid"));
    EXPECT_EQ(_driver->Log().Count(LogLevel::Error), 0u) << Errors();
}

TEST_F(TemplateTest, BadContentIsLoggedAndGivesNone) {
    auto file = _folder.WriteJson("templates/Broken.template.json",
                                  Json::parse(R"({"name": "Broken", "components": [
                                      {"type": "Tests.Holder", "target": "Elsewhere"}]})"));
    // Written as raw text because WriteJson takes parsed JSON, which could not hold this cut-off
    // object.
    _folder.Write("templates/Garbled.template.json", "{\"name\": ");
    auto& resources = _driver->GetRuntime().GetResources();

    auto broken = resources.Load<Template>("Broken");
    // The file is well-formed, so loading succeeds; the dangling reference only comes to light
    // when the template is instantiated.
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(Engine::Instantiate(*broken), nullptr);
    EXPECT_EQ(Engine::Instantiate(*broken, Vector3{1, 1, 1}), nullptr);
    EXPECT_TRUE(_driver->Log().Contains(
        LogLevel::Error,
        file.string() + ": Broken: Tests.Holder.target: dangling reference to 'Elsewhere'"))
        << Errors();
    EXPECT_TRUE(_driver->Log().Contains(LogLevel::Error, "'Broken' could not be instantiated"));
    // A failed instantiation must not leave a half-built object behind in the world.
    EXPECT_EQ(_driver->GetWorld().FindObject("Broken"), nullptr);

    EXPECT_EQ(resources.Load<Template>("Garbled"), nullptr);
    EXPECT_TRUE(_driver->Log().Contains(LogLevel::Error, "Garbled.template.json is not valid JSON"))
        << Errors();
    EXPECT_EQ(resources.Load<Template>("Absent"), nullptr);

    // The world must still step, and the scene's own object must outlive the failures.
    _driver->Step();
    EXPECT_NE(_driver->GetWorld().FindObject("Shelf"), nullptr);
}

}  // namespace
}  // namespace ContentTests
