/*
 * Checks which object receives pointer events, and in what order, by sending taps, moves and drags
 * to a headless UI. Probe makes an object write the events it receives to the journal as label,
 * event and position, and most tests compare that whole list, so an extra event fails them as well
 * as a missing one. Separate pointer calls are followed by a step before the journal is read,
 * whereas Tap and Drag need none. Several calls made before one step still arrive one by one, in
 * order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace EngineTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventSystemTest : public UiFixture {};

TEST_F(EventSystemTest, TapGoesToTheLaterOfOverlappingSiblings) {
    auto& canvas = MakeCanvas("Canvas");
    Probe(MakeImage(canvas, "Back", 100, 100, 200, 200), "back");
    Probe(MakeImage(canvas, "Front", 150, 150, 200, 200), "front");
    // Back spans 100 to 300 and Front 150 to 350 on both axes, so (200, 200) lies in both and
    // (120, 120) in Back alone.
    Driver().Tap(200, 200);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("front.Down(200,200)", "front.Up(200,200)", "front.Click(200,200)"));
    Driver().Tap(120, 120);  // only the back one is there
    EXPECT_THAT(TakeJournal(),
                ElementsAre("back.Down(120,120)", "back.Up(120,120)", "back.Click(120,120)"));
    Driver().Tap(1000, 1000);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(EventSystemTest, HigherSortOrderCanvasIsOnTopWhateverItsPlaceInTheScene) {
    // Top is created first, so by scene order alone Bottom would be drawn later and win. Sort
    // order 5 against 0 must outweigh that.
    auto& top = MakeCanvas("Top", 5);
    auto& bottom = MakeCanvas("Bottom", 0);
    Probe(MakeImage(top, "A", 0, 0, 300, 300), "top");
    Probe(MakeImage(bottom, "B", 0, 0, 300, 300), "bottom");
    Driver().Tap(50, 50);
    EXPECT_THAT(TakeJournal(), ElementsAre("top.Down(50,50)", "top.Up(50,50)", "top.Click(50,50)"));
    // Now below the other canvas's 0; the change must count from the very next tap.
    top.GetComponent<Engine::Canvas>()->SetSortingOrder(-1);
    Driver().Tap(50, 50);
    EXPECT_EQ(TakeJournal().front(), "bottom.Down(50,50)");
}

TEST_F(EventSystemTest, GraphicsThatLetPointersThroughAreSkipped) {
    auto& canvas = MakeCanvas("Canvas");
    // Under comes first and so lies lowest. The four objects added over it are the same size, and
    // each lets the pointer through for a different reason.
    Probe(MakeImage(canvas, "Under", 0, 0, 400, 400), "under");
    auto& ignored = MakeImage(canvas, "NoTarget", 0, 0, 400, 400);
    Probe(ignored, "noTarget");
    ignored.GetComponent<Engine::Image>()->SetRaycastTarget(false);
    auto& label = MakeRect(canvas, "Label", 0, 0, 400, 400);
    label.AddComponent<Engine::Text>();  // texts let pointers through by default
    Probe(label, "label");
    auto& group = MakeRect(canvas, "Group", 0, 0, 400, 400);
    // The group's setting covers its children: the image inside is an ordinary target otherwise.
    group.AddComponent<Engine::CanvasGroup>().SetBlocksRaycasts(false);
    Probe(MakeImage(group, "InGroup", 0, 0, 400, 400), "inGroup");
    auto& hidden = MakeImage(canvas, "Inactive", 0, 0, 400, 400);
    Probe(hidden, "inactive");
    hidden.SetActive(false);

    Driver().Tap(10, 10);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("under.Down(10,10)", "under.Up(10,10)", "under.Click(10,10)"));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestParentWithAHandler) {
    auto& canvas = MakeCanvas("Canvas");
    auto& outer = MakeImage(canvas, "Outer", 0, 0, 500, 500);
    Probe(outer, "outer");
    // The icon on top is what the pointer hits, but the events go up to the panel, the nearest
    // object with a handler. They stop there, so the outer probe hears nothing.
    auto& panel = MakeRect(outer, "Panel", 0, 0, 500, 500);
    Probe(panel, "panel");
    MakeImage(panel, "Icon", 10, 10, 50, 50);  // no handler of its own
    Driver().Tap(20, 20);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("panel.Down(20,20)", "panel.Up(20,20)", "panel.Click(20,20)"));
}

TEST_F(EventSystemTest, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
    auto& canvas = MakeCanvas("Canvas");
    Probe(MakeImage(canvas, "A", 0, 0, 100, 100), "a");
    Probe(MakeImage(canvas, "B", 200, 0, 100, 100), "b");
    // The pointer moves 200 px below. Past the usual threshold that would become a drag, which
    // ends without a click anyway and would hide the rule being tested.
    Runtime().GetEventSystem().SetDragThreshold(1000);
    Driver().PointerDown(50, 50);
    Driver().Step();
    Driver().PointerMove(250, 50);
    Driver().PointerUp(250, 50);
    Driver().Step();
    // The release is at B's position but goes to A, which was pressed; B gets nothing and there is
    // no click.
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Down(50,50)", "a.Up(250,50)"));
    // Out and back in again still clicks.
    Driver().PointerDown(50, 50);
    Driver().PointerMove(250, 50);
    Driver().PointerMove(60, 60);
    Driver().PointerUp(60, 60);
    Driver().Step();
    EXPECT_THAT(TakeJournal(), ElementsAre("a.Down(50,50)", "a.Up(60,60)", "a.Click(60,60)"));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdMovesAndEndsWithoutAClick) {
    auto& canvas = MakeCanvas("Canvas");
    Probe(MakeImage(canvas, "Icon", 0, 0, 400, 400), "icon");
    // With a threshold of 10 px, the move to 105 is 5 px from the press and reports nothing. The
    // one to 112 is 12 px away and gives both BeginDrag and the first Drag. The release is over
    // the icon, yet EndDrag follows Up and no click comes.
    Driver().PointerDown(100, 100);
    Driver().PointerMove(105, 100);
    Driver().PointerMove(112, 100);
    Driver().PointerMove(150, 100);
    Driver().PointerUp(150, 100);
    Driver().Step();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("icon.Down(100,100)", "icon.BeginDrag(112,100)", "icon.Drag(112,100)",
                            "icon.Drag(150,100)", "icon.Up(150,100)", "icon.EndDrag(150,100)"));
}

TEST_F(EventSystemTest, DriverDragSpreadsMovesOverTheFramesOfItsDuration) {
    auto& canvas = MakeCanvas("Canvas");
    Probe(MakeImage(canvas, "Icon", 0, 0, 1000, 1000), "icon");
    int64_t before = Runtime().GetTime().FrameCount();
    // 0.05 s at 1/60 s is 3 frames of moves: 40, 80 (past the 10 px threshold), 120.
    Driver().Drag({{0, 0}, {120, 0}}, 0.05);
    // The 3 frames of moves and 2 more that the driver runs around them.
    EXPECT_EQ(Runtime().GetTime().FrameCount() - before, 5);
    EXPECT_THAT(TakeJournal(), ElementsAre("icon.Down(0,0)", "icon.BeginDrag(40,0)",
                                           "icon.Drag(40,0)", "icon.Drag(80,0)", "icon.Drag(120,0)",
                                           "icon.Up(120,0)", "icon.EndDrag(120,0)"));
}

TEST_F(EventSystemTest, SmallMovesStillClickAndTheThresholdIsSettable) {
    auto& canvas = MakeCanvas("Canvas");
    Probe(MakeImage(canvas, "Icon", 0, 0, 400, 400), "icon");
    Driver().Drag({{100, 100}, {110, 100}}, 0.05);  // exactly the threshold: not past it
    EXPECT_THAT(TakeJournal(),
                ElementsAre("icon.Down(100,100)", "icon.Up(110,100)", "icon.Click(110,100)"));
    // With the threshold at 2, a move of 3 px is a drag, where 10 px was still a click before. A
    // duration of 0 still gives one move, to the end point.
    Runtime().GetEventSystem().SetDragThreshold(2);
    Driver().Drag({{100, 100}, {103, 100}}, 0);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("icon.Down(100,100)", "icon.BeginDrag(103,100)", "icon.Drag(103,100)",
                            "icon.Up(103,100)", "icon.EndDrag(103,100)"));
}

// Deactivates or destroys objects from inside the event system's delivery.
class Saboteur final : public Engine::Component, public Engine::IPointerDownHandler {
    ENGINE_TYPE("Tests.Saboteur")
public:
    // Must be set before the first press, since the handler dereferences it unchecked. It may be
    // the saboteur's own object.
    Engine::GameObject* Victim = nullptr;
    bool DestroyInstead = false;
    // The journal entry is written first, because the next lines may take away the very object
    // this component sits on.
    void OnPointerDown(Engine::PointerEventData&) override {
        EngineFixture::Journal().push_back("sabotage");
        if (DestroyInstead) {
            Engine::Destroy(*Victim);
        } else {
            Victim->SetActive(false);
        }
    }
};

TEST_F(EventSystemTest, HandlersThatDeactivateOrDestroyObjectsDoNotBreakDelivery) {
    auto& canvas = MakeCanvas("Canvas");
    auto& button = MakeImage(canvas, "Button", 0, 0, 100, 100);
    auto& saboteur = button.AddComponent<Saboteur>();
    // The handler turns off the object that is receiving the event at that moment.
    saboteur.Victim = &button;
    Probe(button, "later");  // a second down handler on the same object, after the saboteur
    Driver().Tap(50, 50);
    EXPECT_THAT(TakeJournal(), ElementsAre("sabotage")) << "nothing reaches an inactive object";

    button.SetActive(true);
    saboteur.DestroyInstead = true;
    // The object is destroyed while the pointer holds it, and the move of 250 px and the release
    // then arrive for a press whose target no longer exists.
    Driver().PointerDown(50, 50);
    Driver().Step();
    Driver().PointerMove(300, 50);
    Driver().PointerUp(300, 50);
    Driver().Step();
    // Just the first entry is checked, so the test does not settle whether the second handler
    // still hears of the press.
    EXPECT_EQ(TakeJournal().front(), "sabotage");
    EXPECT_EQ(World().FindObject("Canvas/Button"), nullptr);
    // Nothing is left at this spot, and the earlier press must not leak into a new tap.
    Driver().Tap(50, 50);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(EventSystemTest, EachPointerIsTrackedOnItsOwn) {
    auto& canvas = MakeCanvas("Canvas");
    Probe(MakeImage(canvas, "Left", 0, 0, 100, 100), "left");
    Probe(MakeImage(canvas, "Right", 500, 0, 100, 100), "right");
    // The last argument is the pointer's number. Both pointers are down at once, on different
    // objects.
    Driver().PointerDown(50, 50, 0);
    Driver().PointerDown(550, 50, 1);
    Driver().Step();
    // Lifting pointer 0 clicks Left although pointer 1 is still held. Pointer 1 has moved 250 px,
    // so in the same step it begins a drag on Right and later ends without a click.
    Driver().PointerUp(50, 50, 0);
    Driver().PointerMove(800, 50, 1);  // pointer 1 drags on
    Driver().Step();
    Driver().PointerUp(800, 50, 1);
    Driver().Step();
    EXPECT_THAT(TakeJournal(),
                ElementsAre("left.Down(50,50)", "right.Down(550,50)", "left.Up(50,50)",
                            "left.Click(50,50)", "right.BeginDrag(800,50)", "right.Drag(800,50)",
                            "right.Up(800,50)", "right.EndDrag(800,50)"));
}

}  // namespace
}  // namespace EngineTests
