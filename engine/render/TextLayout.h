#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

// How wide a run of text is when drawn, in pixels. The canvas measures with the font; tests
// inject their own.
using TextMeasure = std::function<float(std::string_view)>;

// Breaks a text into lines no wider than `width`: at every '\n', and between words wherever the
// next word would not fit. A word wider than the whole width is broken between its characters
// (never inside one UTF-8 sequence). Runs of spaces where a line breaks are dropped; an empty
// paragraph stays an empty line. A width of zero or less wraps nothing but the '\n's.
std::vector<std::string> WrapText(std::string_view text, float width, const TextMeasure& measure);

// Where each line's top-left corner goes when lines of these widths, one `lineHeight` apart,
// are placed inside `box` by the anchor: the block as a whole sits at the anchor's vertical
// fraction of the box, each line at its horizontal fraction. Whole pixels, so text stays crisp.
std::vector<Vector2> PlaceLines(std::span<const float> widths, float lineHeight,
                                const DrawRect& box, TextAnchor anchor);

}  // namespace Engine
