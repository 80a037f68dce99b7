#pragma once

namespace Engine {

struct PointerEventData;

// Interfaces a component implements to receive pointer events from the event system. Events go
// to the first object, from the one under the pointer up through its parents, that has an
// active and enabled component with the handler.

class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;

protected:
    virtual ~IPointerDownHandler() = default;
};

// Goes to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;

protected:
    virtual ~IPointerUpHandler() = default;
};

// A press and release over the same handler, without a drag between them.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;

protected:
    virtual ~IPointerClickHandler() = default;
};

class IBeginDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;

protected:
    virtual ~IBeginDragHandler() = default;
};

class IDragHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;

protected:
    virtual ~IDragHandler() = default;
};

class IEndDragHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;

protected:
    virtual ~IEndDragHandler() = default;
};

}  // namespace Engine
