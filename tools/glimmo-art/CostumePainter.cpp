#include "CostumePainter.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"

namespace GlimmoArt {

namespace {

constexpr double Line = 7;

// A vertical shade across a piece: lighter on top.
void FillShaded(cairo_t* cr, const Colour& colour, double yLow, double yHigh,
                const Colour& outline) {
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, yHigh, 0, yLow);
    AddStop(shade, 0, colour.Lighter(0.22));
    AddStop(shade, 1, colour.Darker(0.12));
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetSource(cr, outline);
    cairo_set_line_width(cr, Line);
    cairo_stroke(cr);
}

// The line above the eyes where a hat's dome starts.
double BrowLine(const BodyGeometry& body) {
    return std::max(body.EyeY() + body.EyeR() * 1.12 + 12, body.Top() - body.Height() * 0.27);
}

// A dome over the head from the brow line up to rise above the top.
void Dome(cairo_t* cr, const BodyGeometry& body, double base, double rise, double spread) {
    double a = body.HalfWidthAt(base) + spread;
    double top = body.Top() + rise;
    cairo_move_to(cr, -a, base);
    cairo_curve_to(cr, -a, top - (top - base) * 0.1, -a * 0.55, top, 0, top);
    cairo_curve_to(cr, a * 0.55, top, a, top - (top - base) * 0.1, a, base);
    cairo_close_path(cr);
}

void Headphones(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double y = body.EyeY() + body.EyeR() * 0.2;
    double half = body.HalfWidthAt(y);
    {
        SavedState saved(cr);
        cairo_translate(cr, 0, y);
        cairo_scale(cr, half + 8, body.Top() - y + 26);
        cairo_arc(cr, 0, 0, 1, 0.08, Pi - 0.08);
    }
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 28);
    cairo_stroke_preserve(cr);
    SetSource(cr, look.CostumeColour.Darker(0.15));
    cairo_set_line_width(cr, 15);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        RoundedRectangle(cr, side * (half + 4) - 30, y - 58, 60, 104, 26);
        FillShaded(cr, look.CostumeColour, y - 58, y + 46, look.Outline);
        Ellipse(cr, side * (half + 4) + side * 4, y - 6, 14, 30);
        SetSource(cr, look.CostumeTrim);
        cairo_fill(cr);
    }
}

void Cap(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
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
    cairo_rotate(cr, -0.08 + pose.Sway * 0.04);
    Ellipse(cr, 0, 0, body.Width() * 0.36, 19);
    FillAndOutline(cr, look.CostumeColour.Darker(0.22), look.Outline, Line);
}

void Glasses(cairo_t* cr, const CharacterLook& look) {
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
        RoundedRectangle(cr, x - w / 2, y - h / 2, w, h, r * 0.7);
        cairo_clip(cr);
        cairo_move_to(cr, x - w * 0.3, y - h * 0.05);
        cairo_line_to(cr, x + w * 0.05, y + h * 0.4);
        SetSource(cr, Colour{1, 1, 1, 0.7});
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    double gap = body.EyeDX() - w / 2;
    cairo_move_to(cr, -gap, y + h * 0.15);
    cairo_curve_to(cr, -gap * 0.3, y + h * 0.32, gap * 0.3, y + h * 0.32, gap, y + h * 0.15);
    SetSource(cr, look.CostumeColour);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
}

void Beanie(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = BrowLine(body);
    double top = body.Top() + 46;
    Dome(cr, body, base, 46, 10);
    cairo_path_t* dome = cairo_copy_path(cr);
    FillShaded(cr, look.CostumeColour, base, top, look.Outline);
    {
        // Knitted ribs.
        SavedState saved(cr);
        cairo_append_path(cr, dome);
        cairo_clip(cr);
        SetSource(cr, look.CostumeColour.Darker(0.2));
        cairo_set_line_width(cr, 5);
        for (int i = -5; i <= 5; ++i) {
            cairo_move_to(cr, i * 26, base);
            cairo_line_to(cr, i * 18, top);
            cairo_stroke(cr);
        }
    }
    cairo_path_destroy(dome);
    double a = body.HalfWidthAt(base) + 16;
    RoundedRectangle(cr, -a, base - 10, 2 * a, 40, 18);
    FillAndOutline(cr, look.CostumeTrim, look.Outline, Line);
    Circle(cr, pose.Sway * 14, top + 22, 30);
    FillShaded(cr, look.CostumeTrim, top - 8, top + 52, look.Outline);
}

void Hair(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double top = body.Top();
    Colour hair = look.CostumeColour;
    // Three tufts sweeping up to one side, flicking with the dance.
    constexpr double Tufts[3][4] = {
        {-0.2, 0.35, 0.22, 62}, {0.0, 0.55, 0.32, 92}, {0.2, 0.7, 0.24, 70}};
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

void TopHat(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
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
    FillShaded(cr, felt, 6, 124, look.Outline);
    cairo_rectangle(cr, -crown * 0.98, 14, crown * 1.96, 26);
    FillAndOutline(cr, look.CostumeTrim, look.Outline, 5);
    Ellipse(cr, 0, 4, brim, 17);
    FillAndOutline(cr, felt.Darker(0.1), look.Outline, Line);
}

void Bow(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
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
    FillAndOutline(cr, look.CostumeColour.Darker(0.15), look.Outline, Line);
}

void Flower(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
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
        double a = Pi / 2 + i * 2 * Pi / 5;
        Circle(cr, std::cos(a) * 30, std::sin(a) * 30, 25);
        FillShaded(cr, look.CostumeColour, -55, 55, look.Outline);
    }
    Circle(cr, 0, 0, 19);
    FillAndOutline(cr, Colour{1, 0.85, 0.3, 1}, look.Outline, 6);
}

void MaskBand(cairo_t* cr, const CharacterLook& look) {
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

void MaskTails(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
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
        FillAndOutline(cr, look.CostumeColour.Darker(0.12), look.Outline, Line);
    }
}

void Antennae(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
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
        cairo_pattern_destroy(glow);
        Circle(cr, tx, ty, 21);
        FillShaded(cr, look.CostumeColour, ty - 21, ty + 21, look.Outline);
        Circle(cr, tx - 7, ty + 7, 6);
        SetSource(cr, Colour{1, 1, 1, 0.8});
        cairo_fill(cr);
    }
}

void Crown(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = body.Top() - 26;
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
    RoundedRectangle(cr, -half - 6, -8, 2 * half + 12, 34, 10);
    FillAndOutline(cr, gold.Darker(0.08), goldLine, Line);
    for (int i = -1; i <= 1; ++i) {
        Ellipse(cr, i * half * 0.6, 9, 11, 9);
        FillAndOutline(cr, look.CostumeColour, goldLine, 4);
    }
}

void Horns(cairo_t* cr, const CharacterLook& look) {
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

}  // namespace

void PaintCostumeBack(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    switch (look.Piece) {
        case Costume::Antenna:
            Antennae(cr, look, pose);
            break;
        case Costume::Horns:
            Horns(cr, look);
            break;
        case Costume::Mask:
            MaskTails(cr, look, pose);
            break;
        default:
            break;
    }
}

void PaintCostumeUnderFace(cairo_t* cr, const CharacterLook& look, const Pose&) {
    if (look.Piece == Costume::Mask) {
        MaskBand(cr, look);
    }
}

void PaintCostumeFront(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    switch (look.Piece) {
        case Costume::Headphones:
            Headphones(cr, look);
            break;
        case Costume::Cap:
            Cap(cr, look, pose);
            break;
        case Costume::Glasses:
            Glasses(cr, look);
            break;
        case Costume::Beanie:
            Beanie(cr, look, pose);
            break;
        case Costume::Hair:
            Hair(cr, look, pose);
            break;
        case Costume::Hat:
            TopHat(cr, look, pose);
            break;
        case Costume::Bow:
            Bow(cr, look, pose);
            break;
        case Costume::Flower:
            Flower(cr, look, pose);
            break;
        case Costume::Crown:
            Crown(cr, look, pose);
            break;
        case Costume::Mask:
        case Costume::Antenna:
        case Costume::Horns:
            break;
    }
}

}  // namespace GlimmoArt
