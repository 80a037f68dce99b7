#include "CostumePainter.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Paint.h"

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

// Sunglasses with a straight brow bar and lenses that catch the neon.
void Shades(cairo_t* cr, const CharacterLook& look) {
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
    RoundedRectangle(cr, -reach, top - 6, 2 * reach, 16, 8);
    FillAndOutline(cr, look.CostumeColour, look.Outline, 5);
}

// A soft flat cap tilted over one ear, with its little stalk.
void Beret(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = body.Top() - body.Height() * 0.16;
    double half = body.HalfWidthAt(base) + 26;
    SavedState saved(cr);
    cairo_translate(cr, -half * 0.1, base);
    cairo_rotate(cr, 0.14 + pose.Sway * 0.05);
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
    FillAndOutline(cr, look.CostumeColour.Darker(0.22), look.Outline, Line);
}

// A striped scarf wound under the mouth, one end hanging down and swinging.
void Scarf(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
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
    for (int i = -4; i <= 4; ++i) {
        cairo_move_to(cr, i * 44 - 10, y - 30);
        cairo_line_to(cr, i * 44 + 14, y + 36);
    }
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_path_destroy(band);
}

// One band of tinted glass across both eyes: the eyes show through it.
void Visor(cairo_t* cr, const CharacterLook& look) {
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
    cairo_append_path(cr, glass);
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 14);
    cairo_stroke_preserve(cr);
    SetSource(cr, look.CostumeTrim);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_path_destroy(glass);
}

// A tall crest of spikes, fanned out and tipped in the trim colour.
void Mohawk(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double top = body.Top();
    constexpr int Spikes = 5;
    for (int i = 0; i < Spikes; ++i) {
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
        cairo_append_path(cr, spike);
        cairo_clip(cr);
        cairo_rectangle(cr, -30, length * 0.68, 60, length);
        SetSource(cr, look.CostumeTrim);
        cairo_fill(cr);
        cairo_path_destroy(spike);
    }
}

// A dotted headband above the eyes; its knot's ends sway behind the head.
void BandanaBand(cairo_t* cr, const CharacterLook& look) {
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
    for (int i = -4; i <= 4; ++i) {
        Circle(cr, i * 38 + (i % 2 == 0 ? 0 : 10), y - 8 + (i % 2 == 0 ? 6 : -6), 6);
    }
    cairo_fill(cr);
}

void BandanaKnot(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double y = BrowLine(body) + 6;
    double x = -body.HalfWidthAt(y) + 4;
    for (double drop : {0.0, 1.0}) {
        double tipX = x - 70 - drop * 10, tipY = y - 30 - drop * 46 + pose.Sway * 16;
        cairo_move_to(cr, x + 16, y + 14);
        cairo_curve_to(cr, x - 20, y + 10 - drop * 10, tipX + 26, tipY + 24, tipX, tipY);
        cairo_curve_to(cr, tipX + 32, tipY - 6, x - 10, y - 24 - drop * 10, x + 16, y - 18);
        cairo_close_path(cr);
        FillAndOutline(cr, look.CostumeColour.Darker(0.12), look.Outline, Line);
    }
    Circle(cr, x - 4, y, 18);
    FillAndOutline(cr, look.CostumeColour.Darker(0.05), look.Outline, Line);
}

// A wide straw hat with a ribbon in the costume's colour.
void Sunhat(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = body.Top() - 30;
    Colour straw{0.96, 0.84, 0.55, 1};
    Colour strawLine = straw.Mix(look.Outline, 0.6);
    SavedState saved(cr);
    cairo_translate(cr, 0, base);
    cairo_rotate(cr, -0.07 + pose.Sway * 0.04);
    // Wide enough to shade the shoulders, even on a head that narrows to a point.
    double brim = std::max(body.HalfWidthAt(base) + 72, body.Width() * 0.52);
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
    cairo_move_to(cr, -crown, 6);
    cairo_curve_to(cr, -crown * 0.98, 38, crown * 0.98, 38, crown, 6);
    cairo_line_to(cr, crown * 0.92, 26);
    cairo_curve_to(cr, crown * 0.7, 52, -crown * 0.7, 52, -crown * 0.92, 26);
    cairo_close_path(cr);
    FillAndOutline(cr, look.CostumeColour, look.Outline, 5);
}

// Round goggles with thick rims and a strap around the head.
void Goggles(cairo_t* cr, const CharacterLook& look) {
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
        cairo_stroke_preserve(cr);
        SetSource(cr, rim);
        cairo_set_line_width(cr, 14);
        cairo_stroke(cr);
        for (int bolt = 0; bolt < 4; ++bolt) {
            double a = Pi / 4 + bolt * Pi / 2;
            Circle(cr, x + std::cos(a) * r, y + std::sin(a) * r, 3.5);
        }
        SetSource(cr, look.Outline);
        cairo_fill(cr);
        cairo_arc(cr, x, y, r * 0.62, Pi * 0.6, Pi * 0.9);
        SetSource(cr, Colour{1, 1, 1, 0.75});
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

// A round metal helmet with rivets, side bolts and a little fin.
void Helmet(cairo_t* cr, const CharacterLook& look) {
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
    FillAndOutline(cr, metal.Darker(0.2), look.Outline, Line);
    SetSource(cr, look.Outline);
    for (int i = -3; i <= 3; ++i) {
        Circle(cr, i * a / 3.6, base + 1, 4.5);
    }
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        Circle(cr, side * (body.HalfWidthAt(body.EyeY()) + 4), body.EyeY() + 10, 20);
        FillAndOutline(cr, metal, look.Outline, Line);
        Circle(cr, side * (body.HalfWidthAt(body.EyeY()) + 4), body.EyeY() + 10, 7);
        SetSource(cr, look.CostumeTrim);
        cairo_fill(cr);
    }
}

// A floppy sleeping cap that droops to one side, its bobble swinging.
void Nightcap(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double base = BrowLine(body) + 8;
    double a = body.HalfWidthAt(base) + 10;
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
        for (const auto& star : Stars) {
            Twinkle(cr, star[0] * a, base + star[1] * (body.Top() + 90 - base), 14,
                    look.CostumeTrim);
        }
    }
    cairo_path_destroy(cap);
    RoundedRectangle(cr, -a - 8, base - 16, 2 * a + 16, 38, 19);
    FillAndOutline(cr, Colour{0.99, 0.98, 0.95, 1}, look.Outline, Line);
    Circle(cr, tipX + 6, tipY - 8, 24);
    FillAndOutline(cr, Colour{0.99, 0.98, 0.95, 1}, look.Outline, Line);
}

// A glowing golden ring floating above the head.
void Halo(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    double y = body.Top() + 46 + pose.Sway * 6;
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

// Fluffy muffs over the ears on a thin band.
void Earmuffs(cairo_t* cr, const CharacterLook& look) {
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
        SetSource(cr, look.Outline);
        cairo_set_line_width(cr, 2 * Line);
        cairo_stroke_preserve(cr);
        SetSource(cr, fluff);
        cairo_fill(cr);
        Circle(cr, cx - 10, cy + 12, 12);
        SetSource(cr, Colour{1, 1, 1, 0.6});
        cairo_fill(cr);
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
        case Costume::Bandana:
            BandanaKnot(cr, look, pose);
            break;
        default:
            break;
    }
}

void PaintCostumeUnderFace(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    if (look.Piece == Costume::Mask) {
        MaskBand(cr, look);
    } else if (look.Piece == Costume::Bandana) {
        BandanaBand(cr, look);
    } else if (look.Piece == Costume::Scarf) {
        Scarf(cr, look, pose);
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
        case Costume::Shades:
            Shades(cr, look);
            break;
        case Costume::Beret:
            Beret(cr, look, pose);
            break;
        case Costume::Visor:
            Visor(cr, look);
            break;
        case Costume::Mohawk:
            Mohawk(cr, look, pose);
            break;
        case Costume::Sunhat:
            Sunhat(cr, look, pose);
            break;
        case Costume::Goggles:
            Goggles(cr, look);
            break;
        case Costume::Helmet:
            Helmet(cr, look);
            break;
        case Costume::Nightcap:
            Nightcap(cr, look, pose);
            break;
        case Costume::Halo:
            Halo(cr, look, pose);
            break;
        case Costume::Earmuffs:
            Earmuffs(cr, look);
            break;
        case Costume::Mask:
        case Costume::Antenna:
        case Costume::Horns:
        case Costume::Scarf:
        case Costume::Bandana:
            break;
    }
}

}  // namespace GlimmoArt
