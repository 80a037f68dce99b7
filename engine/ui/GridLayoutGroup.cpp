/*
 * Places an object's active children in a grid of equal cells inside its rectangle. Layout
 * collects the children, CountCells decides the number of columns and rows, and StartOffset finds
 * where the aligned block begins. Each child's index then becomes a column and row, mirrored for
 * the start corner, and finally a rectangle handed to PlaceInParent. Offsets are measured from the
 * left and down from the top until that last step.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/reflect/Reflector.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

// Static storage keeps the span valid after the call; each number has to agree with its
// enumerator's value.
std::span<const EnumEntry> EnumInfo<GridCorner>::Entries() {
    static constexpr EnumEntry entries[] = {
        {"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}};
    return entries;
}

std::span<const EnumEntry> EnumInfo<GridAxis>::Entries() {
    static constexpr EnumEntry entries[] = {{"Horizontal", 0}, {"Vertical", 1}};
    return entries;
}

std::span<const EnumEntry> EnumInfo<GridConstraint>::Entries() {
    static constexpr EnumEntry entries[] = {
        {"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}};
    return entries;
}

void RectOffset::Reflect(Reflector& reflector) {
    reflector.Field("left", Left);
    reflector.Field("right", Right);
    reflector.Field("top", Top);
    reflector.Field("bottom", Bottom);
}

void GridLayoutGroup::Reflect(Reflector& reflector) {
    reflector.Field("cellSize", _cellSize);
    reflector.Field("spacing", _spacing);
    reflector.Field("padding", _padding);
    reflector.Field("startCorner", _startCorner);
    reflector.Field("startAxis", _startAxis);
    reflector.Field("childAlignment", _childAlignment);
    reflector.Field("constraint", _constraint);
    reflector.Field("constraintCount", _constraintCount);
    // Raised after the field has been through the reflector, because CountCells divides by this
    // count and a zero from content would break it.
    _constraintCount = std::max(_constraintCount, 1);
}

// A fixed constraint sets one dimension and derives the other from the number of children; the
// flexible one takes both from the space inside the padding. Both dimensions are at least 1.
GridLayoutGroup::Grid GridLayoutGroup::CountCells(const Rect& area, int children) const {
    auto fit = [](float space, float cell, float gap) {
        if (cell + gap <= 0) {
            return INT_MAX;
        }
        // The small slack keeps an exact fit from losing a cell to rounding.
        return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    // Rounds up so that a part-filled line still counts: 7 children by 3 is (7 + 2) / 3 = 3 lines.
    auto divideUp = [](int count, int by) { return (count + by - 1) / by; };
    Grid grid;
    switch (_constraint) {
        case GridConstraint::FixedColumnCount:
            grid.Columns = _constraintCount;
            grid.Rows = std::max(1, divideUp(children, grid.Columns));
            break;
        case GridConstraint::FixedRowCount:
            grid.Rows = _constraintCount;
            grid.Columns = std::max(1, divideUp(children, grid.Rows));
            break;
        case GridConstraint::Flexible:
            grid.Columns = fit(area.Width - static_cast<float>(_padding.Left + _padding.Right),
                               _cellSize.X, _spacing.X);
            grid.Rows = fit(area.Height - static_cast<float>(_padding.Top + _padding.Bottom),
                            _cellSize.Y, _spacing.Y);
            break;
    }
    // Only as many rows and columns as the children fill.
    if (_startAxis == GridAxis::Horizontal) {
        int perRow = grid.Columns;
        // Two children in a space five columns wide leave two columns, so alignment works on the
        // filled block and not on empty cells.
        grid.Columns = std::clamp(grid.Columns, 1, std::max(1, children));
        grid.Rows = std::clamp(grid.Rows, 1, std::max(1, divideUp(children, perRow)));
    } else {
        int perColumn = grid.Rows;
        grid.Rows = std::clamp(grid.Rows, 1, std::max(1, children));
        grid.Columns = std::clamp(grid.Columns, 1, std::max(1, divideUp(children, perColumn)));
    }
    return grid;
}

// From the left edge (axis 0) or down from the top edge (axis 1) to the first cell.
float GridLayoutGroup::StartOffset(float available, float required, int axis) const {
    float padding = static_cast<float>(axis == 0 ? _padding.Left + _padding.Right
                                                 : _padding.Top + _padding.Bottom);
    // With 500 available, 320 required and padding of 10 on both sides, the surplus is 160; a
    // fraction of 0.5 gives 10 + 80 = 90. When the grid is too big the surplus is negative, and
    // any fraction above zero moves the start back towards or past the edge.
    float surplus = available - (required + padding);
    float alignment =
        axis == 0 ? HorizontalFraction(_childAlignment) : VerticalFraction(_childAlignment);
    return static_cast<float>(axis == 0 ? _padding.Left : _padding.Top) + surplus * alignment;
}

void GridLayoutGroup::Layout() {
    auto* own = GetComponent<RectTransform>();
    if (!own) {
        return;
    }
    GameObject& object = GetGameObject();
    std::vector<RectTransform*> children;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = *object.GetChild(i);
        // Inactive children and those without a RectTransform take no cell, so the children after
        // them close the gap.
        if (child.ActiveSelf()) {
            if (auto* rect = child.GetComponent<RectTransform>()) {
                children.push_back(rect);
            }
        }
    }
    if (children.empty()) {
        return;
    }
    Rect area = own->GetRect();
    int count = static_cast<int>(children.size());
    Grid grid = CountCells(area, count);
    int perLine = _startAxis == GridAxis::Horizontal ? grid.Columns : grid.Rows;
    // Gaps lie only between cells: three columns of 100 with gaps of 10 need 320.
    Vector2 required{static_cast<float>(grid.Columns) * _cellSize.X +
                         static_cast<float>(grid.Columns - 1) * _spacing.X,
                     static_cast<float>(grid.Rows) * _cellSize.Y +
                         static_cast<float>(grid.Rows - 1) * _spacing.Y};
    float left = StartOffset(area.Width, required.X, 0);
    float top = StartOffset(area.Height, required.Y, 1);
    bool fromRight =
        _startCorner == GridCorner::UpperRight || _startCorner == GridCorner::LowerRight;
    bool fromBottom =
        _startCorner == GridCorner::LowerLeft || _startCorner == GridCorner::LowerRight;
    for (int i = 0; i < count; ++i) {
        int column = _startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int row = _startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        if (fromRight) {
            // Mirroring changes the column but not the filling order: of three columns, 0 becomes
            // 2, so a part-filled last row hugs the right side.
            column = grid.Columns - 1 - column;
        }
        if (fromBottom) {
            row = grid.Rows - 1 - row;
        }
        float cellLeft = left + static_cast<float>(column) * (_cellSize.X + _spacing.X);
        float cellTop = top + static_cast<float>(row) * (_cellSize.Y + _spacing.Y);
        // The rectangle's Y is its bottom edge and grows upwards, while cellTop counts down from
        // the top. In an area at Y 0 with height 300, a cell 50 high with cellTop 10 gets Y = 300
        // - 10 - 50 = 240.
        Rect cell{area.X + cellLeft, area.Y + area.Height - cellTop - _cellSize.Y, _cellSize.X,
                  _cellSize.Y};
        children[static_cast<size_t>(i)]->PlaceInParent(cell);
    }
}

}  // namespace Engine
