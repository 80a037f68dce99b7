/*
 * Builds the object trees that UI tests work on and records the pointer events they receive. A
 * test makes a canvas, hangs rectangles or images below it and can attach a probe, which writes
 * each event it gets as a line in the fixture's journal. The probes share that journal, so labels
 * tell the objects apart and the order of the lines is the order of delivery.
 */
#pragma once

#include <string>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/support/EngineFixture.h"

namespace EngineTests {

// Journals every pointer event it gets as "label.Event(x,y)".
class PointerProbe : public Engine::Component,
                     public Engine::IPointerDownHandler,
                     public Engine::IPointerUpHandler,
                     public Engine::IPointerClickHandler,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
    ENGINE_TYPE("Tests.PointerProbe")
public:
    std::string Label = "probe";

    void OnPointerDown(Engine::PointerEventData& data) override { Note("Down", data); }
    void OnPointerUp(Engine::PointerEventData& data) override { Note("Up", data); }
    void OnPointerClick(Engine::PointerEventData& data) override { Note("Click", data); }
    void OnBeginDrag(Engine::PointerEventData& data) override { Note("BeginDrag", data); }
    void OnDrag(Engine::PointerEventData& data) override { Note("Drag", data); }
    void OnEndDrag(Engine::PointerEventData& data) override { Note("EndDrag", data); }

private:
    // The casts drop the fraction, so 540.9 is written as 540 and tests can compare plain text
    // such as "panel.Down(960,540)".
    void Note(const std::string& event, const Engine::PointerEventData& data) {
        EngineFixture::Journal().push_back(Label + "." + event + "(" +
                                           std::to_string(static_cast<int>(data.Position.X)) + "," +
                                           std::to_string(static_cast<int>(data.Position.Y)) + ")");
    }
};

// Objects on an overlay canvas placed by their screen rectangles, which on the default
// 1920 x 1080 screen with scale 1 are their world rectangles too.
class UiFixture : public EngineFixture {
protected:
    // The canvas keeps its default render mode, an overlay over the whole screen. A test that
    // wants a world-space canvas switches the mode afterwards and then sets size, scale and
    // position itself.
    Engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        Engine::GameObject& object = World().CreateObject(name);
        object.AddComponent<Engine::RectTransform>();
        object.AddComponent<Engine::Canvas>().SetSortingOrder(sortingOrder);
        return object;
    }

    // A rectangle whose bottom-left corner is at (x, y) of its parent's bottom-left corner.
    Engine::GameObject& MakeRect(Engine::GameObject& parent, const std::string& name, float x,
                                 float y, float width, float height) {
        Engine::GameObject& object = World().CreateObject(name, &parent);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        // With anchors and pivot at (0, 0) the anchored position is the distance between the two
        // bottom-left corners and the size delta is the plain size. A 200 x 100 rectangle at (100,
        // 50) reaches (300, 150) in its parent, before any canvas scale.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({width, height});
        // Set after the anchors and the pivot, since it is measured from the one to the other.
        rect.SetAnchoredPosition({x, y});
        return object;
    }

    Engine::GameObject& MakeImage(Engine::GameObject& parent, const std::string& name, float x,
                                  float y, float width, float height) {
        Engine::GameObject& object = MakeRect(parent, name, x, y, width, height);
        object.AddComponent<Engine::Image>();
        return object;
    }

    PointerProbe& Probe(Engine::GameObject& object, const std::string& label) {
        auto& probe = object.AddComponent<PointerProbe>();
        probe.Label = label;
        return probe;
    }
};

}  // namespace EngineTests
