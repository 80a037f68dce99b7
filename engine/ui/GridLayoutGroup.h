#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/reflect/EnumInfo.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

// Space kept free inside a layout group's edges, in pixels of its rectangle.
struct RectOffset {
    int32_t Left = 0, Right = 0, Top = 0, Bottom = 0;

    void Reflect(Reflector& reflector);
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

template <>
struct EnumInfo<GridCorner> {
    static std::span<const EnumEntry> Entries();
};
template <>
struct EnumInfo<GridAxis> {
    static std::span<const EnumEntry> Entries();
};
template <>
struct EnumInfo<GridConstraint> {
    static std::span<const EnumEntry> Entries();
};

// Places its active children (those with a rectangle) into equal cells, in sibling order,
// filling rows from the start corner (or columns, on the vertical axis). It lays them out when
// enabled and again every frame after Update; disabled, it leaves them where they are, so code
// may move them freely (a dragged icon).
//
// Content fields: "cellSize", "spacing", "padding" {"left", "right", "top", "bottom"},
// "startCorner", "startAxis", "childAlignment", "constraint" ("Flexible",
// "FixedColumnCount", "FixedRowCount"), "constraintCount".
class GridLayoutGroup final : public Component {
    ENGINE_TYPE("Engine.GridLayoutGroup")
public:
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size) { _cellSize = size; }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing) { _spacing = spacing; }
    RectOffset& Padding() { return _padding; }
    GridCorner StartCorner() const { return _startCorner; }
    void SetStartCorner(GridCorner corner) { _startCorner = corner; }
    GridAxis StartAxis() const { return _startAxis; }
    void SetStartAxis(GridAxis axis) { _startAxis = axis; }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment) { _childAlignment = alignment; }
    GridConstraint Constraint() const { return _constraint; }
    void SetConstraint(GridConstraint constraint) { _constraint = constraint; }
    int32_t ConstraintCount() const { return _constraintCount; }
    // At least 1.
    void SetConstraintCount(int32_t count) { _constraintCount = count < 1 ? 1 : count; }

    // Places the children now.
    void Layout();

    void Reflect(Reflector& reflector) override;

protected:
    void OnEnable() override { Layout(); }
    void LateUpdate() override { Layout(); }

private:
    struct Grid {
        int Columns = 1;
        int Rows = 1;
    };

    Grid CountCells(const Rect& area, int children) const;
    float StartOffset(float available, float required, int axis) const;

    Vector2 _cellSize{100, 100};
    Vector2 _spacing{};
    RectOffset _padding;
    GridCorner _startCorner = GridCorner::UpperLeft;
    GridAxis _startAxis = GridAxis::Horizontal;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    GridConstraint _constraint = GridConstraint::Flexible;
    int32_t _constraintCount = 2;
};

}  // namespace Engine
