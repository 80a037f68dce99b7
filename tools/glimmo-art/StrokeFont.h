#pragma once

#include <string_view>

#include <cairo.h>

namespace GlimmoArt {

// A small rounded lettering of strokes (stroked with round caps it gives round, bold letters
// that need no font installed): the letters of the game's name and of "AD".
class StrokeFont {
public:
    // The stroke width that suits the letters, as a share of the capital height.
    static constexpr double Weight = 0.22;

    // Whether the letter can be drawn.
    static bool Has(char letter);
    // The letter's advance, in capital heights.
    static double Advance(char letter);
    // The width of a line of text with spacing (in capital heights) between letters.
    static double Width(std::string_view text, double spacing);
    // Appends the letter's strokes to the path, its baseline's left end at (x, baseline), y down.
    static void LetterPath(cairo_t* cr, char letter, double x, double baseline, double cap);
};

}  // namespace GlimmoArt
