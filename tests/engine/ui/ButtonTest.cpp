/*
 * Checks when a button's click actions run and how the button tints its graphic, using simulated
 * taps on a headless UI. Listeners and the Counter component append to the shared journal, and
 * TakeJournal empties it on each read, so an assertion sees just what happened since the last one.
 * The tint tests change a state, step the engine and compare the graphic's tint with the button's
 * colours.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/object/Messages.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace EngineTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A component content binds click actions to.
class Counter final : public Engine::Component {
    // Content names the component by this string, as the Menu scene below does.
    ENGINE_TYPE("Tests.Counter")
public:
    void Add(int32_t amount) {
        EngineFixture::Journal().push_back("Add " + std::to_string(amount));
    }
    void Ping() { EngineFixture::Journal().push_back("Ping"); }
    // Content can call just the methods entered here, by these names. The binding gives its
    // argument as text, and "3" must reach Add as the integer 3.
    void DeclareMessages(Engine::MessageTable& table) override {
        table.Add("Add", &Counter::Add);
        table.Add("Ping", &Counter::Ping);
    }
};

class ButtonTest : public UiFixture {
protected:
    // Has to happen before a scene that uses Counter is loaded; the fixture calls it for each
    // engine it starts.
    void RegisterTypes(Engine::TypeRegistry& types) override { types.AddComponent<Counter>(); }

    // The button covers 200 by 100 pixels from the origin, which is why the tests tap at points
    // such as (50, 50). The image is both what the pointer hits and what the button tints.
    Engine::Button& MakeButton(Engine::GameObject& parent) {
        auto& object = MakeImage(parent, "Button", 0, 0, 200, 100);
        auto& button = object.AddComponent<Engine::Button>();
        button.SetTargetGraphic(object.GetComponent<Engine::Image>());
        return button;
    }
};

TEST_F(ButtonTest, ClickRunsListenersInOrderUntilRemoved) {
    auto& button = MakeButton(MakeCanvas("Canvas"));
    button.OnClick().AddListener([] { Journal().push_back("first"); });
    button.OnClick().AddListener([] { Journal().push_back("second"); });
    Driver().Tap(50, 50);
    EXPECT_THAT(TakeJournal(), ElementsAre("first", "second"));
    button.OnClick().RemoveAllListeners();
    Driver().Tap(50, 50);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(ButtonTest, ContentBindingsCallMethodsByNameWithTheirArgument) {
    // Zero anchors and pivot with a size of 200 by 100 put Play at the origin, under the tap at
    // (10, 10). Its bindings cover a method with an argument, one without and one that does not
    // exist; their target, Logic, comes later in the scene than the button itself.
    Content.Write("scenes/Menu.scene.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [
            {"name": "Play", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                 "pivot": [0, 0], "sizeDelta": [200, 100], "anchoredPosition": [0, 0]},
                {"type": "Image"},
                {"type": "Button", "targetGraphic": "Canvas/Play",
                 "onClick": [{"target": "Canvas/Logic", "method": "Add", "argument": "3"},
                             {"target": "Canvas/Logic", "method": "Ping"},
                             {"target": "Canvas/Logic", "method": "Missing"}]}]},
            {"name": "Logic", "components": [{"type": "Tests.Counter"}]}]}]})");
    ASSERT_TRUE(Driver().LoadScene("Menu"));
    auto* button = World().FindObject("Canvas/Play")->GetComponent<Engine::Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->TargetGraphic(),
              World().FindObject("Canvas/Play")->GetComponent<Engine::Image>());
    button->OnClick().AddListener([] { Journal().push_back("listener"); });
    Driver().Tap(10, 10);
    // Content's bindings run in the order written and before listeners added by code. The missing
    // method comes before the listener, so it must be skipped with a warning and not end the
    // click.
    EXPECT_THAT(TakeJournal(), ElementsAre("Add 3", "Ping", "listener"));
    EXPECT_EQ(Driver().Log().Count(Engine::LogLevel::Warning), 1u) << "the missing method";
    // Code's listeners go; content's bindings stay.
    button->OnClick().RemoveAllListeners();
    Driver().Tap(10, 10);
    EXPECT_THAT(TakeJournal(), ElementsAre("Add 3", "Ping"));
}

TEST_F(ButtonTest, IgnoresClicksWhenItOrAGroupAboveIsNotInteractable) {
    struct Case {
        bool ButtonInteractable;
        bool GroupInteractable;
        bool Clicks;
    };
    // A click needs both flags: either one being false is enough to block it.
    for (Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        auto& canvas = MakeCanvas("Canvas");
        auto& group = canvas.AddComponent<Engine::CanvasGroup>();
        auto& button = MakeButton(canvas);
        button.OnClick().AddListener([] { Journal().push_back("click"); });
        button.SetInteractable(c.ButtonInteractable);
        group.SetInteractable(c.GroupInteractable);
        Driver().Tap(50, 50);
        EXPECT_EQ(TakeJournal().size(), c.Clicks ? 1u : 0u)
            << c.ButtonInteractable << " " << c.GroupInteractable;
        // The pointer is up again after the tap, so a button that clicked is back to its normal
        // colour and a blocked one shows the disabled colour.
        Engine::Color tint = button.TargetGraphic()->Tint();
        EXPECT_EQ(tint, c.Clicks ? button.Colors().NormalColor : button.Colors().DisabledColor);
        // The next case builds its button in the same place, so this canvas must be gone first or
        // the two would compete for the same tap.
        World().Destroy(canvas);
        Driver().Step();
    }
}

TEST_F(ButtonTest, TintsItsGraphicWhilePressedAndKeepsTheGraphicsOwnColour) {
    auto& button = MakeButton(MakeCanvas("Canvas"));
    auto& image = *button.GetComponent<Engine::Image>();
    image.SetColor({0.5f, 0.5f, 0.5f, 0});  // an invisible hit area
    button.Colors().PressedColor = {0.5f, 0.5f, 0.5f, 1};
    Driver().PointerDown(10, 10);
    Driver().Step();
    EXPECT_TRUE(button.IsPressed());
    // The drawn colour is the graphic's own colour times the tint: 0.5 x 0.5 = 0.25, and alpha 0 x
    // 1 = 0, so an invisible hit area stays invisible while pressed.
    EXPECT_EQ(image.DrawColor(), (Engine::Color{0.25f, 0.25f, 0.25f, 0}));
    Driver().PointerUp(10, 10);
    Driver().Step();
    EXPECT_FALSE(button.IsPressed());
    // Had the button written its tint into the graphic's own colour, the original 0.5 would be
    // lost by now.
    EXPECT_EQ(image.DrawColor(), (Engine::Color{0.5f, 0.5f, 0.5f, 0}));
}

// The tint follows what it depends on by the next frame, without the button polling it.
TEST_F(ButtonTest, TheTintFollowsGroupsAboveAndMovesInTheHierarchyAtTheNextFrame) {
    auto& canvas = MakeCanvas("Canvas");
    auto& panel = MakeRect(canvas, "Panel", 0, 0, 400, 400);
    auto& outside = MakeRect(canvas, "Outside", 0, 0, 400, 400);
    auto& group = panel.AddComponent<Engine::CanvasGroup>();
    auto& button = MakeButton(panel);
    Engine::Graphic& graphic = *button.TargetGraphic();
    const Engine::Color normal = button.Colors().NormalColor;
    const Engine::Color disabled = button.Colors().DisabledColor;
    // Change labels a failure, Apply makes the change, and Tint is what the graphic must show
    // afterwards.
    struct Step {
        const char* Change;
        std::function<void()> Apply;
        Engine::Color Tint;
    };
    // The rows build on each other, so their order matters. The group stays not interactable from
    // the first row until "group interactable"; in between, the tint turns normal just while the
    // group is disabled or the button sits outside it.
    const std::vector<Step> steps = {
        {"group not interactable", [&] { group.SetInteractable(false); }, disabled},
        {"group disabled", [&] { group.SetEnabled(false); }, normal},
        {"group enabled again", [&] { group.SetEnabled(true); }, disabled},
        {"button moved out of the group", [&] { button.GetGameObject().SetParent(&outside); },
         normal},
        {"button moved back under it", [&] { button.GetGameObject().SetParent(&panel); }, disabled},
        {"group interactable", [&] { group.SetInteractable(true); }, normal},
        {"a second group on the button's own object",
         [&] { button.GetGameObject().AddComponent<Engine::CanvasGroup>().SetInteractable(false); },
         disabled},
        {"button reactivated under them",
         [&] {
             // Coming back to life must not reset the tint to normal, as the second group still
             // forbids clicks.
             button.GetGameObject().SetActive(false);
             button.GetGameObject().SetActive(true);
         },
         disabled},
        {"the second group destroyed",
         [&] { World().Destroy(*button.GetComponent<Engine::CanvasGroup>()); }, normal},
    };
    // Settles the starting tint, so that the first row is a real change from normal to disabled.
    Driver().Step();
    EXPECT_EQ(graphic.Tint(), normal);
    for (const Step& step : steps) {
        step.Apply();
        Driver().Step();
        Driver().Step();
        EXPECT_EQ(graphic.Tint(), step.Tint) << step.Change;
    }
    // Pressed, then the group above forbids it while held: disabled wins.
    Driver().PointerDown(10, 10);
    Driver().Step();
    EXPECT_EQ(graphic.Tint(), button.Colors().PressedColor);
    // The second group is gone by now, so this call alone decides the result. The pointer is still
    // down, which would otherwise keep the pressed colour.
    group.SetInteractable(false);
    Driver().Step();
    EXPECT_EQ(graphic.Tint(), disabled);
}

}  // namespace
}  // namespace EngineTests
