#pragma once

#include <string_view>

namespace GlimmoApp {

// The painter cannot measure glyphs (what draws finds the font), so it sizes boxes from each
// glyph's kind (narrow, lower case, capital, wide, space ...) and a table of advances a little
// wider than the faces' own: generous enough that a box it sizes holds what the renderer wraps.
namespace TextEstimate {

// Which table: DejaVu Sans for body text, or the display face, whose table also covers DejaVu
// Sans Bold that stands in for it where it is not installed.
enum class Face { Body, Display };

// Baseline to baseline, as a share of the font size, with room for descenders.
inline constexpr float LineHeight = 1.3f;

// Glyphs in UTF-8 text (code points, not bytes).
int Glyphs(std::string_view text);
// Width of one unwrapped line of `text`.
float Width(std::string_view text, float fontSize, Face face = Face::Body);
// Lines the text takes when its words wrap to `width`; explicit line breaks start new lines;
// a word longer than a line is broken across lines, as the renderer does. Empty text: 0.
int Lines(std::string_view text, float fontSize, float width, Face face = Face::Body);
// Height of those lines.
float Height(std::string_view text, float fontSize, float width, Face face = Face::Body);
// The largest size up to `fontSize` at which `text` fits on one line `width` wide.
float FitOneLine(std::string_view text, float fontSize, float width, Face face = Face::Body);

}  // namespace TextEstimate

}  // namespace GlimmoApp
