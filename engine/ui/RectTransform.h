#pragma once

#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/Rect.h"

namespace Engine {

// The rectangle of a UI object, laid out against its parent's rectangle by anchors and a pivot.
//
// The object's Transform is the source of truth for position: the anchored position is derived
// from its local position and the parent rectangle, so code that moves the Transform (a drag
// setting the world position) keeps every view consistent. With the parent rectangle's size P
// and bottom-left corner M (= -parentPivot * P):
//   localPosition.xy = M + P * (anchorMin + (anchorMax - anchorMin) * pivot) + anchoredPosition
//   size             = P * (anchorMax - anchorMin) + sizeDelta
// An object whose parent has no rectangle lays out against an empty rectangle at the origin.
// Changing anchors or the pivot keeps the anchored position (the object moves with it).
//
// Content fields: "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition". A content
// anchored position is applied to the Transform when the component awakes.
class RectTransform final : public Component {
    ENGINE_TYPE("Engine.RectTransform")
public:
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta) { _sizeDelta = sizeDelta; }
    // Sets the size delta that gives the rectangle this actual size under its anchors.
    void SetSize(Vector2 size);

    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    // The anchored position with the Transform's local z.
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 position);

    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    Vector3 LocalScale() const;
    void SetLocalScale(Vector3 scale);

    // The rectangle in the object's own space: its pivot at the origin.
    Rect GetRect() const;
    // The rectangle in world space, through every parent's position and scale: bottom-left,
    // top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The parent's rectangle in the parent's space, or an empty one at its origin.
    Rect ParentRect() const;

    // Makes the rectangle cover `area` of the parent's space (a layout cell), under its
    // current anchors and pivot.
    void PlaceInParent(const Rect& area);

    // A point in world space, in this rectangle's own space (as GetRect).
    Vector2 WorldToLocal(Vector3 world) const;

    void Reflect(Reflector& reflector) override;

protected:
    void Awake() override;

private:
    // Where anchoredPosition (0, 0) puts the pivot, in the parent's space.
    Vector2 AnchorReference() const;
    Vector2 LocalXY() const;
    void SetLocalXY(Vector2 position);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    // Content's anchored position, read before the object has its parent; applied on Awake
    // unless code placed the rectangle first (a layout group awake before its children).
    std::optional<Vector2> _contentAnchoredPosition;
    bool _awake = false;
};

}  // namespace Engine
