/*
 * Draws the costume pieces worn across the eyes, brow and neck. Positions come from the body's
 * eye, mouth and width measurements in character space, so a piece follows the build of the body,
 * while line widths are mostly fixed. Parts are painted from back to front, so later ones hide the
 * joints of earlier ones. A cairo fill, stroke or clip clears the path unless it is the preserving
 * kind, so a shape needed again is either laid anew or kept as a copy that must be destroyed.
 * Clips sit inside a SavedState scope so that they don't limit later drawing.
 */
#include "FacewearPainter.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "CostumeShapes.h"
#include "Paint.h"

namespace GlimmoArt {

// Each pass draws a temple, then the lens over its inner end, then the shine; the bridge joins the
// lenses last. With EyeR 20 a lens is 50 wide and 44 high.
void PaintGlasses(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double r = body.EyeR(), y = body.EyeY();
    double w = r * 2.5, h = r * 2.2;
    for (double side : {-1.0, 1.0}) {
        double x = side * body.EyeDX();
        // The temples reach back to the sides of the head.
        cairo_move_to(cr, x + side * w / 2, y + h * 0.25);
        cairo_line_to(cr, side * (body.HalfWidthAt(y) + 2), y + h * 0.32);
        SetSource(cr, look.Outline);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
        RoundedRectangle(cr, x - w / 2, y - h / 2, w, h, r * 0.7);
        SetSource(cr, Colour{0.1, 0.09, 0.18, 0.94});
        cairo_fill_preserve(cr);
        SetSource(cr, look.CostumeColour);
        cairo_set_line_width(cr, 11);
        cairo_stroke(cr);
        // A shine across each lens.
        SavedState saved(cr);
        // The stroke above cleared the lens path, so it is laid again as the clip that keeps the
        // shine inside the lens.
        RoundedRectangle(cr, x - w / 2, y - h / 2, w, h, r * 0.7);
        cairo_clip(cr);
        cairo_move_to(cr, x - w * 0.3, y - h * 0.05);
        cairo_line_to(cr, x + w * 0.05, y + h * 0.4);
        SetSource(cr, Colour{1, 1, 1, 0.7});
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    // Half the space between the lenses' inner edges: EyeDX 40 and EyeR 20 give 40 - 25 = 15, so
    // the bridge runs from -15 to 15. This is positive only while EyeDX is more than 1.25 times
    // EyeR.
    double gap = body.EyeDX() - w / 2;
    cairo_move_to(cr, -gap, y + h * 0.15);
    cairo_curve_to(cr, -gap * 0.3, y + h * 0.32, gap * 0.3, y + h * 0.32, gap, y + h * 0.15);
    SetSource(cr, look.CostumeColour);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
}

// The band is drawn past both sides of the body and clipped to the body's path, so its sides
// follow the body and its upright ends stay out of sight. The clip holds to the end of the
// function and trims the outline as well.
void PaintMaskBand(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double r = body.EyeR(), y = body.EyeY();
    SavedState saved(cr);
    body.Path(cr);
    cairo_clip(cr);
    cairo_move_to(cr, -body.Width(), y - r * 1.1);
    cairo_curve_to(cr, -body.Width() * 0.2, y - r * 1.45, body.Width() * 0.2, y - r * 1.45,
                   body.Width(), y - r * 1.1);
    cairo_line_to(cr, body.Width(), y + r * 1.35);
    cairo_curve_to(cr, body.Width() * 0.2, y + r * 1.6, -body.Width() * 0.2, y + r * 1.6,
                   -body.Width(), y + r * 1.35);
    cairo_close_path(cr);
    FillShaded(cr, look.CostumeColour, y - r * 1.45, y + r * 1.6, look.Outline);
}

// Both tails start 6 units inside the body's right edge or deeper, so that the body painted
// afterwards covers their roots. Only the tips move with the pose: at Sway 0 they are at y + 34
// and y - 50, and at Sway 1 both are 22 higher.
void PaintMaskTails(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double y = body.EyeY();
    double x = body.HalfWidthAt(y) - 6;
    for (double lift : {16.0, -22.0}) {
        double tipX = x + 86, tipY = y + lift + pose.Sway * 22 + (lift > 0 ? 18 : -28);
        cairo_move_to(cr, x - 20, y + lift * 0.5 + 14);
        cairo_curve_to(cr, x + 30, y + lift + 20, tipX - 20, tipY + 18, tipX, tipY);
        cairo_curve_to(cr, tipX - 26, tipY - 14, x + 30, y + lift - 12, x - 20,
                       y + lift * 0.5 - 14);
        cairo_close_path(cr);
        FillAndOutline(cr, look.CostumeColour.Darker(0.12), look.Outline, CostumeLine);
    }
}

void PaintShades(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double r = body.EyeR(), y = body.EyeY();
    double top = y + r * 1.15, w = r * 2.7, h = r * 2.05;
    double reach = body.HalfWidthAt(y) + 4;
    cairo_move_to(cr, -reach, top - h * 0.2);
    cairo_line_to(cr, reach, top - h * 0.2);
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        double x = side * body.EyeDX();
        // Wide at the brow, narrowing to a rounded bottom.
        cairo_move_to(cr, x - w / 2, top);
        cairo_line_to(cr, x + w / 2, top);
        cairo_curve_to(cr, x + w / 2, top - h * 0.7, x + w * 0.3, top - h, x, top - h);
        cairo_curve_to(cr, x - w * 0.3, top - h, x - w / 2, top - h * 0.7, x - w / 2, top);
        cairo_close_path(cr);
        // The path is copied before the fill and stroke use it up, then appended again as the clip
        // for the shine. Each pass makes its own copy and destroys it.
        cairo_path_t* lens = cairo_copy_path(cr);
        cairo_pattern_t* tint = cairo_pattern_create_linear(0, top, 0, top - h);
        AddStop(tint, 0, look.CostumeColour.Darker(0.55));
        AddStop(tint, 0.55, Colour{0.08, 0.06, 0.16, 1});
        AddStop(tint, 1, look.CostumeColour.Darker(0.2));
        cairo_set_source(cr, tint);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(tint);
        SetSource(cr, look.Outline);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        SavedState saved(cr);
        cairo_append_path(cr, lens);
        cairo_clip(cr);
        cairo_move_to(cr, x - w * 0.35, top - h * 0.25);
        cairo_line_to(cr, x + w * 0.35, top - h * 0.25);
        SetSource(cr, Colour{1, 1, 1, 0.55});
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        cairo_path_destroy(lens);
    }
    // Spans top - 6 to top + 10, so it overlaps the upper edge of both lenses.
    RoundedRectangle(cr, -reach, top - 6, 2 * reach, 16, 8);
    FillAndOutline(cr, look.CostumeColour, look.Outline, 5);
}

// The tail is drawn before the band, which covers its upper end. Sway moves the lower end most, by
// 28 units at Sway 1, while the upper end stays fixed, so the tail swings from the neck.
void PaintScarf(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double y = body.MouthY() - body.EyeR() * 1.05;
    double half = body.HalfWidthAt(y) + 12;
    double tailX = half * 0.45;
    cairo_move_to(cr, tailX - 26, y);
    cairo_curve_to(cr, tailX - 30 + pose.Sway * 10, y - 70, tailX - 20 + pose.Sway * 22, y - 110,
                   tailX - 16 + pose.Sway * 28, y - 138);
    cairo_line_to(cr, tailX + 32 + pose.Sway * 28, y - 132);
    cairo_curve_to(cr, tailX + 28 + pose.Sway * 20, y - 100, tailX + 30, y - 60, tailX + 28, y);
    cairo_close_path(cr);
    cairo_path_t* tail = cairo_copy_path(cr);
    FillShaded(cr, look.CostumeColour.Darker(0.08), y - 138, y, look.Outline);
    {
        SavedState saved(cr);
        cairo_append_path(cr, tail);
        cairo_clip(cr);
        SetSource(cr, look.CostumeTrim);
        // The stripes cover y - 56 to y - 40 and y - 100 to y - 84. They are wider than the tail
        // so that the clip shapes their ends even when it swings: at Sway 1 the hem spans tailX +
        // 12 to tailX + 60, within the stripes' tailX - 60 to tailX + 80.
        for (double dy : {40.0, 84.0}) {
            cairo_rectangle(cr, tailX - 60, y - dy - 16, 140, 16);
        }
        cairo_fill(cr);
    }
    cairo_path_destroy(tail);
    RoundedRectangle(cr, -half, y - 24, 2 * half, 56, 26);
    cairo_path_t* band = cairo_copy_path(cr);
    FillShaded(cr, look.CostumeColour, y - 24, y + 32, look.Outline);
    SavedState saved(cr);
    cairo_append_path(cr, band);
    cairo_clip(cr);
    SetSource(cr, look.CostumeTrim);
    // Nine slanted stripes, 44 units apart and centred near the middle. They start below the band
    // and end above it, at y - 30 and y + 36 against y - 24 and y + 32, so the clip cuts them
    // flush with its edges.
    for (int i = -4; i <= 4; ++i) {
        cairo_move_to(cr, i * 44 - 10, y - 30);
        cairo_line_to(cr, i * 44 + 14, y + 36);
    }
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_path_destroy(band);
}

// The glass is filled with partly transparent colour, weakest in the middle, so the face painted
// before it shows through. One copied path serves as the clip for the shine and as the line for
// the rim.
void PaintVisor(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double r = body.EyeR(), y = body.EyeY();
    double half = body.HalfWidthAt(y) + 10;
    double h = r * 2.1;
    RoundedRectangle(cr, -half, y - h / 2, 2 * half, h, h / 2);
    cairo_path_t* glass = cairo_copy_path(cr);
    cairo_pattern_t* tint = cairo_pattern_create_linear(-half, 0, half, 0);
    AddStop(tint, 0, look.CostumeColour.WithAlpha(0.65));
    AddStop(tint, 0.5, look.CostumeColour.Lighter(0.3).WithAlpha(0.4));
    AddStop(tint, 1, look.CostumeColour.WithAlpha(0.65));
    cairo_set_source(cr, tint);
    cairo_fill(cr);
    cairo_pattern_destroy(tint);
    {
        SavedState saved(cr);
        cairo_append_path(cr, glass);
        cairo_clip(cr);
        cairo_move_to(cr, -half * 0.7, y + h * 0.28);
        cairo_line_to(cr, half * 0.5, y + h * 0.28);
        SetSource(cr, Colour{1, 1, 1, 0.7});
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    }
    // The path is empty again after the shine, so the copy is appended once more. The 14-wide
    // outline keeps the path for the 6-wide trim, which leaves 4 units of outline showing on each
    // side.
    cairo_append_path(cr, glass);
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 14);
    cairo_stroke_preserve(cr);
    SetSource(cr, look.CostumeTrim);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_path_destroy(glass);
}

// Clipped to the body like the mask band, but set by the brow line. The height must stay the same
// as in PaintBandanaKnot, or the knot no longer meets the band.
void PaintBandanaBand(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double y = BrowLine(body) + 6;
    SavedState saved(cr);
    body.Path(cr);
    cairo_clip(cr);
    cairo_move_to(cr, -body.Width(), y - 26);
    cairo_curve_to(cr, -body.Width() * 0.3, y - 38, body.Width() * 0.3, y - 38, body.Width(),
                   y - 26);
    cairo_line_to(cr, body.Width(), y + 24);
    cairo_curve_to(cr, body.Width() * 0.3, y + 12, -body.Width() * 0.3, y + 12, -body.Width(),
                   y + 24);
    cairo_close_path(cr);
    FillShaded(cr, look.CostumeColour, y - 38, y + 24, look.Outline);
    SetSource(cr, look.CostumeTrim);
    // Odd dots are shifted 10 right and 12 down from the even ones, making a zigzag: dot 0 is at
    // (0, y - 2), dot 1 at (48, y - 14), dot 2 at (76, y - 2). Negative odd numbers also leave a
    // non-zero remainder, so the pattern holds on both sides.
    for (int i = -4; i <= 4; ++i) {
        Circle(cr, i * 38 + (i % 2 == 0 ? 0 : 10), y - 8 + (i % 2 == 0 ? 6 : -6), 6);
    }
    cairo_fill(cr);
}

// Sits at the head's left edge, with two tails that hang outwards and a round knot painted last
// over where they meet. At Sway 0 the tips are at (x - 70, y - 30) and (x - 80, y - 76); Sway
// moves both up or down by the same amount.
void PaintBandanaKnot(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double y = BrowLine(body) + 6;
    double x = -body.HalfWidthAt(y) + 4;
    for (double drop : {0.0, 1.0}) {
        double tipX = x - 70 - drop * 10, tipY = y - 30 - drop * 46 + pose.Sway * 16;
        cairo_move_to(cr, x + 16, y + 14);
        cairo_curve_to(cr, x - 20, y + 10 - drop * 10, tipX + 26, tipY + 24, tipX, tipY);
        cairo_curve_to(cr, tipX + 32, tipY - 6, x - 10, y - 24 - drop * 10, x + 16, y - 18);
        cairo_close_path(cr);
        FillAndOutline(cr, look.CostumeColour.Darker(0.12), look.Outline, CostumeLine);
    }
    Circle(cr, x - 4, y, 18);
    FillAndOutline(cr, look.CostumeColour.Darker(0.05), look.Outline, CostumeLine);
}

// The strap is drawn first and shows faintly through the tinted lenses. The lenses are 1.3 eye
// radii in size and sit 8% further out than the eyes, which leaves more room between the thick
// rims.
void PaintGoggles(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double r = body.EyeR() * 1.3, y = body.EyeY();
    double reach = body.HalfWidthAt(y) + 6;
    RoundedRectangle(cr, -reach, y - 13, 2 * reach, 26, 10);
    FillAndOutline(cr, look.CostumeColour.Darker(0.35), look.Outline, 5);
    Colour rim = Colour{0.72, 0.75, 0.8, 1}.Mix(look.CostumeColour, 0.2);
    for (double side : {-1.0, 1.0}) {
        double x = side * body.EyeDX() * 1.08;
        Circle(cr, x, y, r);
        SetSource(cr, look.CostumeColour.WithAlpha(0.35));
        cairo_fill_preserve(cr);
        SetSource(cr, look.Outline);
        cairo_set_line_width(cr, 24);
        // The same circle is stroked twice, 24 wide and then 14 wide, which leaves 5 units of
        // outline on both sides of the rim.
        cairo_stroke_preserve(cr);
        SetSource(cr, rim);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        for (int bolt = 0; bolt < 4; ++bolt) {
            // The bolts sit at 45, 135, 225 and 315 degrees on the rim's centre line; at 7 units
            // across they fit within its width of 14.
            double a = Pi / 4 + bolt * Pi / 2;
            Circle(cr, x + std::cos(a) * r, y + std::sin(a) * r, 3.5);
        }
        SetSource(cr, look.Outline);
        cairo_fill(cr);
        // With y up, 108 to 162 degrees is the upper left of the lens. The fill before it cleared
        // the path, so the arc starts without a line joining it to the last bolt.
        cairo_arc(cr, x, y, r * 0.62, Pi * 0.6, Pi * 0.9);
        SetSource(cr, Colour{1, 1, 1, 0.75});
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

}  // namespace GlimmoArt
