#include "engine/render/NineSlice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

// Three spans along one axis, as coordinates of their four edges.
using SliceEdges = std::array<float, 4>;

// The source's edges along one axis, from its low end (left, or the bottom): the two borders
// and what lies between.
SliceEdges SourceEdges(float start, float length, float low, float high) {
    return {start, start + low, start + length - high, start + length};
}

// The target's edges along one axis, from its low end (left, or the top), given how wide its
// two border spans are. An axis whose source has no middle has none in the target either: its
// borders share the target between them.
SliceEdges TargetEdges(float start, float length, float low, float high, bool sourceHasMiddle) {
    if (!sourceHasMiddle && low + high > 0) {
        low = length * low / (low + high);
        high = length - low;
    }
    return {std::round(start), std::round(start + low), std::round(start + length - high),
            std::round(start + length)};
}

// How much the corners shrink so the two borders of each axis fit in the target.
float FitFactor(float width, float height, float left, float right, float top, float bottom) {
    float fit = 1;
    if (left + right > width) {
        fit = std::min(fit, width / (left + right));
    }
    if (top + bottom > height) {
        fit = std::min(fit, height / (top + bottom));
    }
    return std::max(fit, 0.0f);
}

// Borders that together reach past the source are cut back in proportion, so the slices never
// run backwards.
void FitBorderToSource(SpriteBorder& border, const DrawRect& source) {
    border.Left = std::max(border.Left, 0.0f);
    border.Right = std::max(border.Right, 0.0f);
    border.Bottom = std::max(border.Bottom, 0.0f);
    border.Top = std::max(border.Top, 0.0f);
    if (const float across = border.Left + border.Right; across > source.Width) {
        border.Left *= source.Width / across;
        border.Right = source.Width - border.Left;
    }
    if (const float up = border.Bottom + border.Top; up > source.Height) {
        border.Bottom *= source.Height / up;
        border.Top = source.Height - border.Bottom;
    }
}

}  // namespace

void AddNineSlice(DrawList& list, const std::filesystem::path& file, DrawRect source,
                  SpriteBorder border, DrawRect target, Color tint, float borderScale, bool flipX,
                  bool flipY) {
    FitBorderToSource(border, source);
    const float scale = std::max(borderScale, 0.0f);
    // What lands on the target's left and top: the picture's own sides, or the opposite ones
    // when it is mirrored.
    float left = (flipX ? border.Right : border.Left) * scale;
    float right = (flipX ? border.Left : border.Right) * scale;
    float top = (flipY ? border.Bottom : border.Top) * scale;
    float bottom = (flipY ? border.Top : border.Bottom) * scale;
    const float fit = FitFactor(target.Width, target.Height, left, right, top, bottom);
    left *= fit;
    right *= fit;
    top *= fit;
    bottom *= fit;

    const SliceEdges sourceX = SourceEdges(source.X, source.Width, border.Left, border.Right);
    const SliceEdges sourceY = SourceEdges(source.Y, source.Height, border.Bottom, border.Top);
    const SliceEdges targetX =
        TargetEdges(target.X, target.Width, left, right, sourceX[2] > sourceX[1]);
    const SliceEdges targetY =
        TargetEdges(target.Y, target.Height, top, bottom, sourceY[2] > sourceY[1]);

    for (int row = 0; row < 3; ++row) {
        // Target rows run from the top; source rows from the bottom.
        const int sourceRow = flipY ? row : 2 - row;
        for (int column = 0; column < 3; ++column) {
            const int sourceColumn = flipX ? 2 - column : column;
            const DrawRect piece{targetX[column], targetY[row],
                                 targetX[column + 1] - targetX[column],
                                 targetY[row + 1] - targetY[row]};
            const DrawRect from{sourceX[sourceColumn], sourceY[sourceRow],
                                sourceX[sourceColumn + 1] - sourceX[sourceColumn],
                                sourceY[sourceRow + 1] - sourceY[sourceRow]};
            // An empty source would read as the whole picture.
            if (piece.Width <= 0 || piece.Height <= 0 || from.Width <= 0 || from.Height <= 0) {
                continue;
            }
            DrawCommand& command = list.Add(DrawKind::Image, piece, tint);
            command.ImageFile = file;
            command.Source = from;
            command.FlipX = flipX;
            command.FlipY = flipY;
        }
    }
}

}  // namespace Engine
