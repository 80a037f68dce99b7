/*
 * Builds each piece from cairo paths placed by the body's own measurements, so the same numbers
 * serve heads of different shapes. A function picks an anchor height such as the brow line, the
 * eyes or the top of the head, takes a width from the body and adds fixed offsets. Shapes are
 * layered back to front and later ones hide the raw ends of earlier ones, so the order of calls is
 * part of the drawing. Where a pose is taken, only its Sway is read, to tilt a piece or shift its
 * loose parts.
 */
#include "HeadwearPainter.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "CostumeShapes.h"
#include "Paint.h"

namespace GlimmoArt {

// The band is the upper part of an ellipse spanning the head at ear height, its peak 26 above the
// top of the head. The cups are painted after it because they hide its open ends.
void PaintHeadphones(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double y = body.EyeY() + body.EyeR() * 0.2;
    double half = body.HalfWidthAt(y);
    {
        // Only the path is built under the stretched matrix. Cairo does not keep the path in the
        // saved state, so the arc survives the restore and is then stroked with a pen of even
        // width; stroking inside this block would scale the pen as well.
        SavedState saved(cr);
        cairo_translate(cr, 0, y);
        cairo_scale(cr, half + 8, body.Top() - y + 26);
        cairo_arc(cr, 0, 0, 1, 0.08, Pi - 0.08);
    }
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 28);
    // The path is kept for a second, narrower stroke: 28 under 15 leaves an outline of 6.5 on each
    // side of the band.
    cairo_stroke_preserve(cr);
    SetSource(cr, look.CostumeColour.Darker(0.15));
    cairo_set_line_width(cr, 15);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        // The cup is 60 wide, so taking off 30 centres it on the band's end. With a half-width of
        // 100 the right cup runs from 74 to 134 and the left from -134 to -74.
        RoundedRectangle(cr, side * (half + 4) - 30, y - 58, 60, 104, 26);
        FillShaded(cr, look.CostumeColour, y - 58, y + 46, look.Outline);
        Ellipse(cr, side * (half + 4) + side * 4, y - 6, 14, 30);
        SetSource(cr, look.CostumeTrim);
        cairo_fill(cr);
    }
}

// The rise of 34 passed to Dome comes back as the upper end of the shading, and the seam and
// button sit just around that height, so these numbers have to change together.
void PaintCap(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = BrowLine(body);
    Dome(cr, body, base, 34, 8);
    FillShaded(cr, look.CostumeColour, base, body.Top() + 34, look.Outline);
    // The seam and the button on top.
    cairo_move_to(cr, 0, base + 4);
    cairo_line_to(cr, 0, body.Top() + 30);
    SetSource(cr, look.CostumeColour.Darker(0.3));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    Circle(cr, 0, body.Top() + 36, 11);
    FillAndOutline(cr, look.CostumeTrim, look.Outline, 5);
    // The brim points to one side, swinging a little with the dance.
    SavedState saved(cr);
    cairo_translate(cr, body.HalfWidthAt(base) * 0.55, base + 2);
    // With y up a negative angle dips the right-hand end of the brim. It is -0.08 at rest, and a
    // Sway of 1 eases it to -0.04.
    cairo_rotate(cr, -0.08 + pose.Sway * 0.04);
    Ellipse(cr, 0, 0, body.Width() * 0.36, 19);
    FillAndOutline(cr, look.CostumeColour.Darker(0.22), look.Outline, CostumeLine);
}

// Dome first, then ribs, cuff and bobble: the cuff reaches from 10 below the base to 30 above it
// and so covers the lower ends of the ribs.
void PaintBeanie(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = BrowLine(body);
    double top = body.Top() + 46;
    Dome(cr, body, base, 46, 10);
    // Copied before the fill so that the same outline can serve as the clip for the ribs. The copy
    // belongs to this function and has to be destroyed here.
    cairo_path_t* dome = cairo_copy_path(cr);
    FillShaded(cr, look.CostumeColour, base, top, look.Outline);
    {
        // Knitted ribs.
        SavedState saved(cr);
        // The clip lasts until this block's state is restored. Without the block it would also cut
        // the cuff and the bobble, which reach outside the dome.
        cairo_append_path(cr, dome);
        cairo_clip(cr);
        SetSource(cr, look.CostumeColour.Darker(0.2));
        cairo_set_line_width(cr, 5);
        for (int i = -5; i <= 5; ++i) {
            // The ribs draw together towards the top: the outermost start 130 from the middle at
            // the base and end 90 from it.
            cairo_move_to(cr, i * 26, base);
            cairo_line_to(cr, i * 18, top);
            cairo_stroke(cr);
        }
    }
    cairo_path_destroy(dome);
    double a = body.HalfWidthAt(base) + 16;
    RoundedRectangle(cr, -a, base - 10, 2 * a, 40, 18);
    FillAndOutline(cr, look.CostumeTrim, look.Outline, CostumeLine);
    // Sway slides the bobble sideways only. Its centre is at top + 22 with radius 30, which gives
    // the shading range of top - 8 to top + 52.
    Circle(cr, pose.Sway * 14, top + 22, 30);
    FillShaded(cr, look.CostumeTrim, top - 8, top + 52, look.Outline);
}

// The roots stay fixed on the head while the tips move by 17.5 for each unit of Sway. Tufts are
// painted in table order, so each may overlap the one before.
void PaintHair(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double top = body.Top();
    Colour hair = look.CostumeColour;
    // Three tufts sweeping up to one side, flicking with the dance.
    constexpr double Tufts[3][4] = {
        {-0.2, 0.35, 0.22, 62}, {0.0, 0.55, 0.32, 92}, {0.2, 0.7, 0.24, 70}};
    // The columns are root position and lean, then width and height; position and width are shares
    // of the body's width, and the height is in units above the head. At rest the first tuft is
    // rooted at top - 26 and its tip lies 24.5 to the right of its root, at top + 62.
    for (const auto& tuft : Tufts) {
        double bx = tuft[0] * body.Width();
        double by = top - 20 - std::abs(tuft[0]) * 30;
        double width = tuft[2] * body.Width();
        double tipX = bx + (tuft[1] + pose.Sway * 0.25) * 70, tipY = top + tuft[3];
        cairo_move_to(cr, bx - width / 2, by);
        cairo_curve_to(cr, bx - width / 2, by + tuft[3] * 0.7, tipX - 30, tipY, tipX, tipY);
        cairo_curve_to(cr, tipX - 10, tipY - 30, bx + width / 2, by + tuft[3] * 0.4, bx + width / 2,
                       by);
        cairo_close_path(cr);
        FillShaded(cr, hair, by, tipY, look.Outline);
    }
}

// Everything is drawn about a point 10 below the top of the head, so the whole hat tilts as one.
// The brim comes last to cover the lower edge of the crown.
void PaintTopHat(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = body.Top() - 10;
    SavedState saved(cr);
    cairo_translate(cr, 0, base);
    cairo_rotate(cr, 0.12 + pose.Sway * 0.05);
    double brim = body.HalfWidthAt(base - 30) * 0.78 + 30;
    double crown = body.Width() * 0.25;
    Colour felt = look.CostumeColour.Darker(0.15);
    cairo_move_to(cr, -crown, 6);
    cairo_line_to(cr, -crown * 0.9, 118);
    cairo_curve_to(cr, -crown * 0.5, 126, crown * 0.5, 126, crown * 0.9, 118);
    cairo_line_to(cr, crown, 6);
    cairo_close_path(cr);
    // The curved rim starts at 118 with control points at 126, so it peaks at 0.25 * 118 + 0.75 *
    // 126 = 124, where the shading ends.
    FillShaded(cr, felt, 6, 124, look.Outline);
    cairo_rectangle(cr, -crown * 0.98, 14, crown * 1.96, 26);
    FillAndOutline(cr, look.CostumeTrim, look.Outline, 5);
    Ellipse(cr, 0, 4, brim, 17);
    FillAndOutline(cr, felt.Darker(0.1), look.Outline, CostumeLine);
}

// Sits right of the middle, where the flower sits left. Multiplying x by side mirrors one loop
// into the other, and the knot is painted last over the point where they meet.
void PaintBow(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double y = body.Top() - body.Height() * 0.07;
    SavedState saved(cr);
    cairo_translate(cr, body.HalfWidthAt(y) * 0.55, y + 6);
    cairo_rotate(cr, -0.35 + pose.Sway * 0.08);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, side * 30, 52, side * 78, 44, side * 74, 0);
        cairo_curve_to(cr, side * 78, -44, side * 30, -52, 0, 0);
        cairo_close_path(cr);
        FillShaded(cr, look.CostumeColour, -44, 44, look.Outline);
        for (double dy : {-16.0, 18.0}) {
            Circle(cr, side * 48, dy, 7);
            SetSource(cr, Colour{1, 1, 1, 0.75});
            cairo_fill(cr);
        }
    }
    RoundedRectangle(cr, -17, -20, 34, 40, 12);
    FillAndOutline(cr, look.CostumeColour.Darker(0.15), look.Outline, CostumeLine);
}

// Painted from back to front as leaf, petals and middle, all turning together about the flower's
// centre.
void PaintFlower(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double y = body.Top() - body.Height() * 0.06;
    SavedState saved(cr);
    cairo_translate(cr, -body.HalfWidthAt(y) * 0.6, y + 4);
    cairo_rotate(cr, pose.Sway * 0.12);
    // A leaf behind the petals.
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 30, -20, 70, -10, 84, -30);
    cairo_curve_to(cr, 60, -56, 18, -44, 0, 0);
    FillAndOutline(cr, Colour{0.36, 0.72, 0.38, 1}, look.Outline, 6);
    for (int i = 0; i < 5; ++i) {
        // Starting at a quarter turn puts the first petal straight up, with the others 72 degrees
        // apart. Centres 30 out with radius 25 reach 55, hence the shared shading range of -55 to
        // 55, and leave a gap of radius 5 that the middle disc of 19 closes.
        double a = Pi / 2 + i * 2 * Pi / 5;
        Circle(cr, std::cos(a) * 30, std::sin(a) * 30, 25);
        FillShaded(cr, look.CostumeColour, -55, 55, look.Outline);
    }
    Circle(cr, 0, 0, 19);
    FillAndOutline(cr, Colour{1, 0.85, 0.3, 1}, look.Outline, 6);
}

// Sway is added without the side factor, so both tips move the same way instead of spreading
// apart. The roots do not move.
void PaintAntennae(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double top = body.Top();
    for (double side : {-1.0, 1.0}) {
        double bx = side * body.Width() * 0.14, by = top - 30;
        double tx = side * body.Width() * 0.3 + pose.Sway * 20, ty = top + 92;
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx, by + 60, tx - side * 20, ty - 50, tx, ty);
        SetSource(cr, look.Outline);
        cairo_set_line_width(cr, 13);
        cairo_stroke(cr);
        cairo_pattern_t* glow = cairo_pattern_create_radial(tx, ty, 4, tx, ty, 44);
        AddStop(glow, 0, look.CostumeColour.WithAlpha(0.7));
        AddStop(glow, 1, look.CostumeColour.WithAlpha(0));
        Circle(cr, tx, ty, 44);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        // The context holds its own reference to the pattern while it is the source, so this
        // releases only the one created here.
        cairo_pattern_destroy(glow);
        Circle(cr, tx, ty, 21);
        FillShaded(cr, look.CostumeColour, ty - 21, ty + 21, look.Outline);
        Circle(cr, tx - 7, ty + 7, 6);
        SetSource(cr, Colour{1, 1, 1, 0.8});
        cairo_fill(cr);
    }
}

// Uses its own brown line in place of the look's outline; of the look's colours only the costume
// colour appears, on the gems.
void PaintCrown(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = body.Top() - 26;
    // The smaller value wins: a share of the head's width at this height, or 0.27 of the body's
    // width on heads that are broad there.
    double half = std::min(body.HalfWidthAt(base) * 0.85, body.Width() * 0.27);
    Colour gold{1.0, 0.8, 0.25, 1};
    Colour goldLine{0.55, 0.35, 0.05, 1};
    SavedState saved(cr);
    cairo_translate(cr, 0, base);
    cairo_rotate(cr, -0.06 + pose.Sway * 0.04);
    constexpr int Points = 5;
    double height = 92;
    cairo_move_to(cr, -half, 0);
    for (int i = 0; i <= Points - 1; ++i) {
        // Five points lie at -half, -half/2, 0, half/2 and half, with a valley a quarter of half
        // beyond each but the last. The outer two stand straight above the base corners.
        double x = -half + 2 * half * i / (Points - 1);
        cairo_line_to(cr, x, height);
        if (i < Points - 1) {
            cairo_line_to(cr, x + half / (Points - 1), height * 0.52);
        }
    }
    cairo_line_to(cr, half, 0);
    cairo_close_path(cr);
    FillShaded(cr, gold, 0, height, goldLine);
    for (int i = 0; i < Points; ++i) {
        Circle(cr, -half + 2 * half * i / (Points - 1), height + 6, 10);
        FillAndOutline(cr, gold.Lighter(0.3), goldLine, 5);
    }
    // The band runs from -8 to 26 and hides the crown's flat lower edge. Its middle is at 9, which
    // is where the gems are centred.
    RoundedRectangle(cr, -half - 6, -8, 2 * half + 12, 34, 10);
    FillAndOutline(cr, gold.Darker(0.08), goldLine, CostumeLine);
    for (int i = -1; i <= 1; ++i) {
        Ellipse(cr, i * half * 0.6, 9, 11, 9);
        FillAndOutline(cr, look.CostumeColour, goldLine, 4);
    }
}

// The side factor mirrors one horn into the other: the foot is 68 wide about x, and the tip bends
// outwards to 52 beyond x and 120 above the foot.
void PaintHorns(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double y = body.Top() - body.Height() * 0.14;
    Colour horn = look.CostumeColour.Mix(Colour{1, 0.95, 0.85, 1}, 0.25);
    for (double side : {-1.0, 1.0}) {
        double x = side * body.HalfWidthAt(y) * 0.62;
        cairo_move_to(cr, x - side * 34, y);
        cairo_curve_to(cr, x - side * 30, y + 60, x + side * 10, y + 100, x + side * 52, y + 120);
        cairo_curve_to(cr, x + side * 24, y + 84, x + side * 36, y + 40, x + side * 34, y);
        cairo_close_path(cr);
        FillShaded(cr, horn, y, y + 120, look.Outline);
    }
}

// The stalk is painted first so that the puffed top covers its foot, and the band last so that it
// covers the top's lower edge.
void PaintBeret(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = body.Top() - body.Height() * 0.16;
    double half = body.HalfWidthAt(base) + 26;
    SavedState saved(cr);
    cairo_translate(cr, -half * 0.1, base);
    cairo_rotate(cr, 0.14 + pose.Sway * 0.05);
    // Measured from the shifted origin, this puts the puff's highest point 48 above the head. With
    // a body height of 400 the base is 64 below the top and rise is 112.
    double rise = body.Top() - base + 48;
    cairo_move_to(cr, half * 0.1, rise - 8);
    cairo_line_to(cr, half * 0.14, rise + 18);
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // A puffed top spilling over the band, fuller on the side it leans to.
    cairo_move_to(cr, -half * 0.92, 14);
    cairo_curve_to(cr, -half * 1.3, rise * 0.75, -half * 0.4, rise, half * 0.2, rise);
    cairo_curve_to(cr, half * 0.95, rise, half * 1.4, rise * 0.55, half * 0.96, 14);
    cairo_close_path(cr);
    FillShaded(cr, look.CostumeColour, 10, rise, look.Outline);
    RoundedRectangle(cr, -half * 0.95, -2, half * 1.9, 26, 13);
    FillAndOutline(cr, look.CostumeColour.Darker(0.22), look.Outline, CostumeLine);
}

// Spikes are painted from left to right, each in its own saved state, so the turn and clip of one
// do not carry over to the next.
void PaintMohawk(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double top = body.Top();
    constexpr int Spikes = 5;
    for (int i = 0; i < Spikes; ++i) {
        // Gives -1, -0.5, 0, 0.5 and 1. The lengths follow as 76, 93, 110, 93 and 76, and the
        // outer roots sit 14 lower than the middle one.
        double u = (i - (Spikes - 1) / 2.0) / ((Spikes - 1) / 2.0);  // -1 … 1
        double tilt = u * 0.55 + pose.Sway * 0.06;
        double length = 110 - std::abs(u) * 34;
        SavedState saved(cr);
        cairo_translate(cr, u * body.Width() * 0.1, top - 22 - std::abs(u) * 14);
        cairo_rotate(cr, -tilt);
        cairo_move_to(cr, -22, 0);
        cairo_curve_to(cr, -18, length * 0.6, -6, length, 0, length);
        cairo_curve_to(cr, 6, length, 18, length * 0.6, 22, 0);
        cairo_close_path(cr);
        cairo_path_t* spike = cairo_copy_path(cr);
        FillShaded(cr, look.CostumeColour, 0, length, look.Outline);
        SavedState clipped(cr);
        // The copy holds coordinates of the turned space, so it has to be added back under the
        // same rotation. The clip then lets a plain rectangle colour just the spike's upper part.
        cairo_append_path(cr, spike);
        cairo_clip(cr);
        cairo_rectangle(cr, -30, length * 0.68, 60, length);
        SetSource(cr, look.CostumeTrim);
        cairo_fill(cr);
        cairo_path_destroy(spike);
    }
}

// The layers are brim, woven rings, crown and ribbon; the crown hides the middle of the brim, and
// the ribbon goes over the crown's foot.
void PaintSunhat(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = body.Top() - 30;
    Colour straw{0.96, 0.84, 0.55, 1};
    Colour strawLine = straw.Mix(look.Outline, 0.6);
    SavedState saved(cr);
    cairo_translate(cr, 0, base);
    cairo_rotate(cr, -0.07 + pose.Sway * 0.04);
    // Wide enough to shade the shoulders, even on a head that narrows to a point.
    double brim = std::max(body.HalfWidthAt(base) + 72, body.Width() * 0.52);
    // Limited both ways: on a body 300 wide with a half-width of 60 here, the crown gets min(90,
    // 80) = 80 and the brim max(132, 156) = 156.
    double crown = std::min(body.Width() * 0.3, body.HalfWidthAt(base) + 20);
    Ellipse(cr, 0, 0, brim, 30);
    cairo_path_t* brimPath = cairo_copy_path(cr);
    FillShaded(cr, straw, -30, 30, strawLine);
    {
        SavedState weave(cr);
        cairo_append_path(cr, brimPath);
        cairo_clip(cr);
        SetSource(cr, straw.Darker(0.18));
        cairo_set_line_width(cr, 3);
        for (double k : {0.55, 0.8}) {
            Ellipse(cr, 0, 0, brim * k, 30 * k);
            cairo_stroke(cr);
        }
    }
    cairo_path_destroy(brimPath);
    cairo_move_to(cr, -crown, 4);
    cairo_curve_to(cr, -crown, 96, crown, 96, crown, 4);
    cairo_close_path(cr);
    FillShaded(cr, straw, 4, 76, strawLine);
    // The ribbon arches like the crown it wraps: at the ends it spans 6 to 26, and in the middle
    // its edges rise to 30 and 45.5.
    cairo_move_to(cr, -crown, 6);
    cairo_curve_to(cr, -crown * 0.98, 38, crown * 0.98, 38, crown, 6);
    cairo_line_to(cr, crown * 0.92, 26);
    cairo_curve_to(cr, crown * 0.7, 52, -crown * 0.7, 52, -crown * 0.92, 26);
    cairo_close_path(cr);
    FillAndOutline(cr, look.CostumeColour, look.Outline, 5);
}

// The fin is painted before the dome, which covers its lowest 20 units. The band then hides the
// dome's lower edge, and the bolts sit at the sides of the head near eye height.
void PaintHelmet(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double base = BrowLine(body) + 4;
    double top = body.Top() + 56;
    Colour metal = look.CostumeColour.Mix(Colour{0.75, 0.78, 0.82, 1}, 0.35);
    RoundedRectangle(cr, -14, top - 20, 28, 58, 12);
    FillShaded(cr, look.CostumeTrim, top - 20, top + 38, look.Outline);
    Dome(cr, body, base, 56, 14);
    FillShaded(cr, metal, base, top, look.Outline);
    double a = body.HalfWidthAt(base) + 14;
    RoundedRectangle(cr, -a - 4, base - 14, 2 * a + 8, 30, 12);
    FillAndOutline(cr, metal.Darker(0.2), look.Outline, CostumeLine);
    SetSource(cr, look.Outline);
    // Seven rivets gather in one path and are filled together. The divisor 3.6 keeps the outermost
    // at 3 / 3.6, about 0.83, of the half-width a, inside the band's ends.
    for (int i = -3; i <= 3; ++i) {
        Circle(cr, i * a / 3.6, base + 1, 4.5);
    }
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        Circle(cr, side * (body.HalfWidthAt(body.EyeY()) + 4), body.EyeY() + 10, 20);
        FillAndOutline(cr, metal, look.Outline, CostumeLine);
        Circle(cr, side * (body.HalfWidthAt(body.EyeY()) + 4), body.EyeY() + 10, 7);
        SetSource(cr, look.CostumeTrim);
        cairo_fill(cr);
    }
}

// The first curve climbs over the head from the left and drops to the tip, and the second returns
// beneath it to the right side of the brow.
void PaintNightcap(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = BrowLine(body) + 8;
    double a = body.HalfWidthAt(base) + 10;
    // The bobble is placed from these same two values, so cloth and bobble stay joined. A positive
    // Sway carries both outwards and up.
    double tipX = a + 46 + pose.Sway * 18, tipY = body.Top() + 36 + pose.Sway * 10;
    cairo_move_to(cr, -a, base);
    cairo_curve_to(cr, -a, body.Top() + 70, a * 0.4, body.Top() + 150, tipX, tipY);
    cairo_curve_to(cr, a * 0.7, body.Top() + 60, a, body.Top() + 10, a, base);
    cairo_close_path(cr);
    cairo_path_t* cap = cairo_copy_path(cr);
    FillShaded(cr, look.CostumeColour, base, body.Top() + 120, look.Outline);
    {
        // Stars sprinkled on the cloth.
        SavedState saved(cr);
        cairo_append_path(cr, cap);
        cairo_clip(cr);
        constexpr double Stars[3][2] = {{-0.45, 0.35}, {0.1, 0.75}, {0.55, 0.3}};
        // Each star is given as shares: x of the half-width a, and y of the way from the base to
        // 90 above the head. The clip trims a star that crosses the edge of the cloth.
        for (const auto& star : Stars) {
            Twinkle(cr, star[0] * a, base + star[1] * (body.Top() + 90 - base), 14,
                    look.CostumeTrim);
        }
    }
    cairo_path_destroy(cap);
    RoundedRectangle(cr, -a - 8, base - 16, 2 * a + 16, 38, 19);
    FillAndOutline(cr, Colour{0.99, 0.98, 0.95, 1}, look.Outline, CostumeLine);
    Circle(cr, tipX + 6, tipY - 8, 24);
    FillAndOutline(cr, Colour{0.99, 0.98, 0.95, 1}, look.Outline, CostumeLine);
}

// Sway moves the ring up and down without tilting it. One path takes three strokes of 26, 15 and
// 4, giving an outline of 5.5 on both sides and a bright line along the middle.
void PaintHalo(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double y = body.Top() + 46 + pose.Sway * 6;
    // The cap of 100 takes over once the body is wider than 312.5; a width of 400 would otherwise
    // give 128.
    double rx = std::min(body.Width() * 0.32, 100.0), ry = 24;
    Colour gold{1.0, 0.86, 0.4, 1};
    Glow(cr, 0, y, rx * 1.35, gold.WithAlpha(0.45));
    Ellipse(cr, 0, y, rx, ry);
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 26);
    cairo_stroke_preserve(cr);
    SetSource(cr, gold);
    cairo_set_line_width(cr, 15);
    cairo_stroke_preserve(cr);
    SetSource(cr, gold.Lighter(0.6));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// The band is built like that of the headphones, stretched for the path but stroked with an even
// pen, and is painted before the muffs.
void PaintEarmuffs(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double y = body.EyeY() + body.EyeR() * 0.4;
    double half = body.HalfWidthAt(y);
    {
        SavedState saved(cr);
        cairo_translate(cr, 0, y);
        cairo_scale(cr, half + 4, body.Top() - y + 16);
        cairo_arc(cr, 0, 0, 1, 0.1, Pi - 0.1);
    }
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 18);
    cairo_stroke_preserve(cr);
    SetSource(cr, look.CostumeTrim);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    Colour fluff = look.CostumeColour.Lighter(0.15);
    for (double side : {-1.0, 1.0}) {
        double cx = side * (half + 26), cy = y - 8;
        // A ring of puffs around a round middle.
        cairo_new_path(cr);
        constexpr int Puffs = 9;
        for (int i = 0; i < Puffs; ++i) {
            double a = 2 * Pi * i / Puffs;
            Circle(cr, cx + std::cos(a) * 34, cy + std::sin(a) * 34, 20);
        }
        Circle(cr, cx, cy, 38);
        // The puffs overlap, so all of them are stroked first and then filled over. The fill hides
        // the lines inside the shape and the inner half of the outer one, leaving a single outline
        // of CostumeLine around the whole muff.
        SetSource(cr, look.Outline);
        cairo_set_line_width(cr, 2 * CostumeLine);
        cairo_stroke_preserve(cr);
        SetSource(cr, fluff);
        cairo_fill(cr);
        Circle(cr, cx - 10, cy + 12, 12);
        SetSource(cr, Colour{1, 1, 1, 0.6});
        cairo_fill(cr);
    }
}

}  // namespace GlimmoArt
