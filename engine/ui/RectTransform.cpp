/*
 * Derives a UI rectangle from its parent's and stores its position in the object's Transform, so
 * no computed rectangle is cached. Sizes come from ParentRect and GetRect, which call each other
 * up the hierarchy until a parent has no rectangle. Positions go through AnchorReference:
 * AnchoredPosition subtracts it from the local position and SetAnchoredPosition adds it back.
 * Before Awake, a position read from content waits in _contentAnchoredPosition, and the first
 * write through SetLocalXY discards it.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/Reflector.h"

namespace Engine {

namespace {
// Each axis has its own t, and t is not clamped, so a pivot outside 0 to 1 gives a point beyond
// the anchors.
constexpr Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.X + (b.X - a.X) * t.X, a.Y + (b.Y - a.Y) * t.Y};
}
}  // namespace

void RectTransform::Awake() {
    _awake = true;
    // Applied only now because AnchorReference needs the parent's rectangle. SetLocalXY empties
    // the optional on the way, so the position is applied once.
    if (_contentAnchoredPosition) {
        Vector2 position = *_contentAnchoredPosition;
        SetAnchoredPosition(position);
    }
}

void RectTransform::Reflect(Reflector& reflector) {
    reflector.Field("anchorMin", _anchorMin);
    reflector.Field("anchorMax", _anchorMax);
    reflector.Field("pivot", _pivot);
    reflector.Field("sizeDelta", _sizeDelta);
    if (_awake) {
        // Live: read and written through the Transform.
        Vector2 position = AnchoredPosition();
        Vector2 before = position;
        reflector.Field("anchoredPosition", position);
        // Only a changed value is written back, so a reflector that merely reads does not disturb
        // the Transform with the rounding of a subtraction and an addition.
        if (!(position == before)) {
            SetAnchoredPosition(position);
        }
        return;
    }
    // Loading: the parent is not known yet, so keep what content says for Awake. The probe
    // tells an absent field (keep the Transform's position) from an explicit (0, 0).
    constexpr float absent = std::numeric_limits<float>::quiet_NaN();
    Vector2 position = _contentAnchoredPosition.value_or(Vector2{absent, absent});
    reflector.Field("anchoredPosition", position);
    // Both components must be numbers to count; otherwise whatever was kept before stays.
    if (!std::isnan(position.X) && !std::isnan(position.Y)) {
        _contentAnchoredPosition = position;
    }
}

Rect RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    if (!parent) {
        return {};
    }
    const RectTransform* parentRect = parent->GetComponent<RectTransform>();
    return parentRect ? parentRect->GetRect() : Rect{};
}

// With a 400 x 200 parent, anchors (0, 0) to (1, 0.5) and a size delta of (-20, 10), the size is
// (380, 110); a centred pivot then puts the minimum corner at (-190, -55).
Rect RectTransform::GetRect() const {
    Vector2 parentSize = ParentRect().Size();
    Vector2 size = Scale(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
    Vector2 min = -Scale(_pivot, size);
    return {min.X, min.Y, size.X, size.Y};
}

// The pivot picks a point between the two anchors. For a 400 x 200 parent with a centred pivot,
// both anchors at (1, 1) give (200, 100), its upper-right corner.
Vector2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    return parent.Min() + Scale(parent.Size(), Lerp(_anchorMin, _anchorMax, _pivot));
}

Vector2 RectTransform::LocalXY() const {
    const Vector3& local = GetGameObject().GetTransform().LocalPosition;
    return {local.X, local.Y};
}

void RectTransform::SetLocalXY(Vector2 position) {
    // An explicit placement before Awake wins over the content's position, which Awake would
    // otherwise apply on top of it.
    _contentAnchoredPosition.reset();
    Vector3& local = GetGameObject().GetTransform().LocalPosition;
    local.X = position.X;
    local.Y = position.Y;
}

Vector2 RectTransform::AnchoredPosition() const {
    // The Transform does not hold the content's position yet, so the waiting value is the answer.
    if (!_awake && _contentAnchoredPosition) {
        return *_contentAnchoredPosition;
    }
    return LocalXY() - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    SetLocalXY(AnchorReference() + position);
}

Vector3 RectTransform::AnchoredPosition3D() const {
    Vector2 xy = AnchoredPosition();
    return {xy.X, xy.Y, GetGameObject().GetTransform().LocalPosition.Z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 position) {
    SetAnchoredPosition({position.X, position.Y});
    GetGameObject().GetTransform().LocalPosition.Z = position.Z;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    // Must be read before the anchor changes, since it is derived from the anchors. With a parent
    // 400 wide and a pivot of 0.5, raising the minimum anchor from 0 to 0.5 moves the object 100
    // to the right.
    Vector2 kept = AnchoredPosition();
    _anchorMin = anchor;
    SetAnchoredPosition(kept);
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    Vector2 kept = AnchoredPosition();
    _anchorMax = anchor;
    SetAnchoredPosition(kept);
}

// When both anchors coincide the reference point does not depend on the pivot, so the local
// position stays and the rectangle shifts around it.
void RectTransform::SetPivot(Vector2 pivot) {
    Vector2 kept = AnchoredPosition();
    _pivot = pivot;
    SetAnchoredPosition(kept);
}

void RectTransform::SetSize(Vector2 size) {
    // Solves GetRect's size formula for the delta: a width of 380 across a fully stretched 400
    // parent gives -20.
    _sizeDelta = size - Scale(ParentRect().Size(), _anchorMax - _anchorMin);
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Scale(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Scale(_sizeDelta, Vector2::One() - _pivot);
}

// Moves the lower-left corner and leaves the upper-right where it is. With a pivot of 0.5, raising
// the offset from 0 to 10 on a delta of 100 shrinks the delta to 90 and moves the position from 50
// to 55, so OffsetMax remains 100.
void RectTransform::SetOffsetMin(Vector2 offset) {
    Vector2 change = offset - OffsetMin();
    Vector2 position = AnchoredPosition() + Scale(change, Vector2::One() - _pivot);
    _sizeDelta = _sizeDelta - change;
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Vector2 change = offset - OffsetMax();
    // Mirrors SetOffsetMin: the pivot takes its share of the change, which holds the lower-left
    // corner still.
    Vector2 position = AnchoredPosition() + Scale(change, _pivot);
    _sizeDelta = _sizeDelta + change;
    SetAnchoredPosition(position);
}

Vector3 RectTransform::LocalScale() const {
    return GetGameObject().GetTransform().LocalScale;
}

void RectTransform::SetLocalScale(Vector3 scale) {
    GetGameObject().GetTransform().LocalScale = scale;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Transform& transform = GetGameObject().GetTransform();
    Vector3 origin = transform.Position();
    Vector3 scale = transform.LossyScale();
    Rect rect = GetRect();
    // Applies scale and translation only; rotation plays no part. All four corners share the
    // object's Z.
    auto corner = [&](float x, float y) {
        return Vector3{origin.X + x * scale.X, origin.Y + y * scale.Y, origin.Z};
    };
    Vector2 min = rect.Min();
    Vector2 max = rect.Max();
    return {corner(min.X, min.Y), corner(min.X, max.Y), corner(max.X, max.Y), corner(max.X, min.Y)};
}

void RectTransform::PlaceInParent(const Rect& area) {
    SetSize(area.Size());
    // The area is already in the parent's space, so the pivot's place is written directly, without
    // the anchor reference. An area at (-200, 60) sized 100 x 40 with a centred pivot gives (-150,
    // 80).
    SetLocalXY(area.Min() + Scale(_pivot, area.Size()));
}

Vector2 RectTransform::WorldToLocal(Vector3 world) const {
    const Transform& transform = GetGameObject().GetTransform();
    Vector3 origin = transform.Position();
    Vector3 scale = transform.LossyScale();
    // An axis scaled to zero has no inverse, so it maps to 0 instead of dividing by zero.
    auto local = [](float w, float o, float s) { return s != 0 ? (w - o) / s : 0.0f; };
    return {local(world.X, origin.X, scale.X), local(world.Y, origin.Y, scale.Y)};
}

}  // namespace Engine
