/*
 * Builds cairo paths for a small set of letters from straight lines and arcs, and tells how wide
 * they are. Advance decides which letters exist, and Has and Width rest on it, so a new letter
 * needs both an advance there and strokes in LetterPath. LetterPath turns letter units into page
 * coordinates through a Pen and appends to the context's current path; line width, round caps and
 * the stroke itself are left to the caller, as is moving x on from letter to letter.
 */
#include "StrokeFont.h"

#include <cmath>

#include "Canvas.h"

namespace GlimmoArt {

namespace {

// Draws in letter units: x right, y up from the baseline, the capital height 1.
class Pen {
public:
    Pen(cairo_t* cr, double x, double baseline, double cap)
        : _cr(cr), _x(x), _baseline(baseline), _cap(cap) {}

    void Line(std::initializer_list<std::pair<double, double>> points) {
        bool first = true;
        for (const auto& [x, y] : points) {
            // The first point moves and the others draw, so each call starts a subpath of its own.
            // A list of one point just places the current point, ready for a joined Arc.
            first ? cairo_move_to(_cr, X(x), Y(y)) : cairo_line_to(_cr, X(x), Y(y));
            first = false;
        }
    }
    // An arc from angle "from" to "to" in degrees, counter-clockwise as letters are drawn (y up),
    // or clockwise when to < from.
    void Arc(double cx, double cy, double r, double from, double to, bool join = false) {
        // In the page's y-down space a letter's counter-clockwise turn runs clockwise.
        double a0 = -from * Pi / 180, a1 = -to * Pi / 180;
        // Cairo links an existing current point to an arc's start with a straight line. A fresh
        // subpath prevents that; join keeps the link so the arc continues the stroke before it.
        if (!join) {
            cairo_new_sub_path(_cr);
        }
        if (to >= from) {
            cairo_arc_negative(_cr, X(cx), Y(cy), r * _cap, a0, a1);
        } else {
            cairo_arc(_cr, X(cx), Y(cy), r * _cap, a0, a1);
        }
    }
    void LineTo(double x, double y) { cairo_line_to(_cr, X(x), Y(y)); }
    // A segment of no length: cairo paints it as a round dot when the line cap is round, and with
    // butt caps nothing shows.
    void Dot(double x, double y) {
        cairo_move_to(_cr, X(x), Y(y));
        cairo_line_to(_cr, X(x), Y(y));
    }

private:
    double X(double x) const { return _x + x * _cap; }
    // Letters grow upwards while the page's y grows downwards, hence the minus: with baseline 100
    // and cap 50, y = 1 lands at 50.
    double Y(double y) const { return _baseline - y * _cap; }

    // Borrowed from the caller; the pen neither references nor destroys it.
    cairo_t* _cr;
    double _x, _baseline, _cap;
};

constexpr double XHeight = 0.64;

}  // namespace

// An advance of 0 marks an unknown letter. The space has an advance, so it counts as present
// although LetterPath adds no strokes for it.
bool StrokeFont::Has(char letter) {
    return Advance(letter) > 0;
}

double StrokeFont::Advance(char letter) {
    switch (letter) {
        case 'G':
            return 1.0;
        case 'E':
            return 0.78;
        case 'A':
            return 0.96;
        case 'D':
            return 0.92;
        case 'l':
            return 0.22;
        case 'i':
            return 0.22;
        case 'm':
            return 1.04;
        case 'n':
            return 0.62;
        case 'o':
            return 0.7;
        case 'c':
            return 0.62;
        case 'r':
            return 0.5;
        case 'e':
            return 0.7;
        case ' ':
            return 0.4;
        default:
            return 0;
    }
}

// Spacing goes between letters and not after the last: "AD" with spacing 0.1 gives 0.96 + 0.1 +
// 0.92 = 1.98. An unknown letter adds no advance but still gets its spacing, and empty text gives
// 0.
double StrokeFont::Width(std::string_view text, double spacing) {
    double width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += Advance(text[i]) + (i + 1 < text.size() ? spacing : 0);
    }
    return width;
}

void StrokeFont::LetterPath(cairo_t* cr, char letter, double x, double baseline, double cap) {
    Pen pen(cr, x, baseline, cap);
    double r = XHeight / 2;
    switch (letter) {
        case 'G':
            // The arc ends at 360 degrees, the bowl's rightmost point (0.96, 0.5), from where the
            // bar runs inwards.
            pen.Arc(0.5, 0.5, 0.46, 38, 360);
            pen.LineTo(0.58, 0.5);
            break;
        case 'E':
            pen.Line({{0.72, 1}, {0.06, 1}, {0.06, 0}, {0.72, 0}});
            pen.Line({{0.06, 0.52}, {0.58, 0.52}});
            break;
        case 'A':
            pen.Line({{0.04, 0}, {0.48, 1}, {0.92, 0}});
            pen.Line({{0.22, 0.36}, {0.74, 0.36}});
            break;
        case 'D':
            // The points run so that they end at the top, (0.36, 1), just where the joined arc
            // begins; it then turns clockwise back to (0.36, 0).
            pen.Line({{0.36, 0}, {0.06, 0}, {0.06, 1}, {0.36, 1}});
            pen.Arc(0.36, 0.5, 0.5, 90, -90, true);
            break;
        case 'l':
            pen.Line({{0.11, 0}, {0.11, 1.04}});
            break;
        case 'i':
            pen.Line({{0.11, 0}, {0.11, XHeight}});
            pen.Dot(0.11, 0.98);
            break;
        case 'm':
            pen.Line({{0.06, 0}, {0.06, XHeight}});
            // Goes back up the stem to the arch's left end, 0.29 - 0.23 = 0.06. The arch passes
            // clockwise over the top to x = 0.52, where the leg drops and the second arch starts.
            pen.Line({{0.06, 0.38}});
            pen.Arc(0.29, 0.38, 0.23, 180, 0, true);
            pen.LineTo(0.52, 0);
            pen.Line({{0.52, 0.38}});
            pen.Arc(0.75, 0.38, 0.23, 180, 0, true);
            pen.LineTo(0.98, 0);
            break;
        case 'n':
            pen.Line({{0.06, 0}, {0.06, XHeight}});
            pen.Line({{0.06, 0.36}});
            pen.Arc(0.31, 0.36, 0.25, 180, 0, true);
            pen.LineTo(0.56, 0);
            break;
        case 'o':
            pen.Arc(0.35, r, r, 0, 360);
            // Closing joins the ring's two ends instead of leaving a cap on each.
            cairo_close_path(cr);
            break;
        case 'c':
            pen.Arc(0.34, r, r, 42, 318);
            break;
        case 'r':
            pen.Line({{0.06, 0}, {0.06, XHeight}});
            pen.Line({{0.06, 0.34}});
            pen.Arc(0.3, 0.34, 0.24, 180, 64, true);
            break;
        case 'e':
            // The bar ends at 0.66 = 0.35 + 0.31, the arc's starting point, so bar and bowl are
            // one unbroken stroke.
            pen.Line({{0.04, r}, {0.66, r}});
            pen.Arc(0.35, r, 0.31, 0, 318, true);
            break;
        default:
            break;
    }
}

}  // namespace GlimmoArt
