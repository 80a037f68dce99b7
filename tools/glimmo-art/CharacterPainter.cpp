/*
 * Draws a character from its look and pose, back to front, in a space whose origin is the ground
 * under the feet and whose y axis points up. PaintCharacter sets up that space, paints the shadow
 * on the ground, then applies the pose's lift, lean and stretch once, so the helpers can work in
 * the body's resting coordinates. The helpers take their positions from BodyGeometry and pass
 * nothing to each other but the cairo context, so the order of calls decides what covers what.
 * PaintSilhouette uses the same space for a plain figure without a pose.
 */
#include "CharacterPainter.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "CostumePainter.h"
#include "Paint.h"

namespace GlimmoArt {

namespace {

// In character units, so it scales with the figure.
constexpr double OutlineWidth = 8;

// Feet sit 24% of the body's width from the middle, up to 72: a width of 200 gives 48, and from
// 300 on the cap holds.
double FootX(const BodyGeometry& body) {
    return std::min(body.Width() * 0.24, 72.0);
}

void PaintShadow(cairo_t* cr, const BodyGeometry& body, double lift) {
    // The higher the body, the smaller and fainter its shadow. A lift of 32 without hover gives
    // 0.8; the cap at 60 keeps the factor from falling below 0.625.
    double shrink = 1 - std::min(lift + body.Hover(), 60.0) / 160;
    Ellipse(cr, 0, 2, body.Width() * 0.42 * shrink, 15 * shrink);
    SetSource(cr, Colour{0, 0, 0, 0.28 * shrink});
    cairo_fill(cr);
}

// An arm hangs from the shoulder at angle radians from straight down (side -1 left, 1 right).
void PaintArm(cairo_t* cr, const CharacterLook& look, double side, double angle) {
    const BodyGeometry& body = look.Body;
    double sy = body.ShoulderY();
    // Set in to 80% of the half width, so that the body, painted later, hides where the arm joins.
    double sx = side * body.HalfWidthAt(sy) * 0.8;
    double length = 92;
    // At angle 0 the hand is 92 straight below the shoulder. At 2.5 the cosine is about -0.8,
    // which puts it some 74 above and 55 out to the side.
    double hx = sx + side * std::sin(angle) * length;
    double hy = sy - std::cos(angle) * length;
    // A little elbow bend keeps the arm soft.
    double mx = (sx + hx) / 2 + side * 10, my = (sy + hy) / 2 - 6;
    // Stroking consumes the path, so the limb is built anew for each pass. The whole arm and hand
    // are painted in the outline colour first, 8 wider on each side, then again in the body's
    // colour; that leaves a rim around both and no line at the wrist.
    auto limb = [&] {
        cairo_move_to(cr, sx, sy);
        cairo_curve_to(cr, mx, my, mx, my, hx, hy);
    };
    limb();
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 36 + 2 * OutlineWidth);
    cairo_stroke(cr);
    Circle(cr, hx, hy, 24 + OutlineWidth);
    cairo_fill(cr);
    limb();
    SetSource(cr, look.BodyColour.Darker(0.06));
    cairo_set_line_width(cr, 36);
    cairo_stroke(cr);
    Circle(cr, hx, hy, 24);
    cairo_fill(cr);
}

void PaintFeet(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    double x = FootX(look.Body);
    for (double side : {-1.0, 1.0}) {
        double raise = side < 0 ? pose.FootLeft : pose.FootRight;
        // At rest the foot spans from -6 to 42, so it dips a little below the ground line.
        Ellipse(cr, side * x, 18 + raise, 46, 24);
        FillAndOutline(cr, look.BodyColour.Darker(0.22), look.Outline, OutlineWidth);
    }
}

void PaintBodyFill(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    // The inner circle lies up and to the left of the outer one, which puts the light there.
    // Anything beyond the outer circle keeps the last, darkest stop, as cairo pads gradients by
    // default.
    cairo_pattern_t* shade = cairo_pattern_create_radial(
        -body.Width() * 0.2, body.Bottom() + body.Height() * 0.72, body.Width() * 0.05,
        -body.Width() * 0.05, body.Bottom() + body.Height() * 0.5, body.Height() * 0.75);
    AddStop(shade, 0, look.BodyColour.Lighter(0.32));
    AddStop(shade, 0.5, look.BodyColour);
    AddStop(shade, 1, look.BodyColour.Darker(0.28));
    body.Path(cr);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    // The context holds its own reference while the pattern is its source, so ours can be dropped.
    cairo_pattern_destroy(shade);
}

void PaintGloss(cairo_t* cr, const BodyGeometry& body) {
    SavedState saved(cr);
    cairo_translate(cr, -body.Width() * 0.26, body.Bottom() + body.Height() * 0.8);
    // With y up, a positive angle raises the right end of the gloss.
    cairo_rotate(cr, 0.55);
    Ellipse(cr, 0, 0, body.Width() * 0.09, body.Width() * 0.045);
    SetSource(cr, Colour{1, 1, 1, 0.45});
    cairo_fill(cr);
}

// Drum rims and lacing across the lower body.
void PaintDrumBand(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double y0 = body.Bottom() + body.Height() * 0.09, y1 = body.Bottom() + body.Height() * 0.3;
    double w = body.Width();
    // Twice the body's width on purpose: the band relies on PaintRoleDetail's clip to cut it to
    // the body's outline.
    cairo_rectangle(cr, -w, y0, 2 * w, y1 - y0);
    SetSource(cr, look.Belly);
    cairo_fill(cr);
    constexpr int Zigs = 7;
    cairo_move_to(cr, -w / 2, y0 + 6);
    for (int i = 0; i < Zigs; ++i) {
        // Each zig climbs for half its width and falls for the other half. For a width of 210 the
        // lace starts at -105, peaks at -90 and is down again at -75.
        double x = -w / 2 + w * (i + 0.5) / Zigs;
        cairo_line_to(cr, x, y1 - 6);
        cairo_line_to(cr, -w / 2 + w * (i + 1.0) / Zigs, y0 + 6);
    }
    SetSource(cr, look.CostumeColour.Darker(0.1));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 12);
    for (double y : {y0, y1}) {
        cairo_move_to(cr, -w, y);
        cairo_line_to(cr, w, y);
        cairo_stroke(cr);
    }
}

// A belt of piano keys.
void PaintKeys(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double y0 = body.Bottom() + body.Height() * 0.1, y1 = body.Bottom() + body.Height() * 0.3;
    double w = body.Width();
    cairo_rectangle(cr, -w, y0, 2 * w, y1 - y0);
    SetSource(cr, Colour{0.98, 0.97, 0.95, 1});
    cairo_fill(cr);
    constexpr int Keys = 7;
    double key = w / Keys;
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 4);
    for (int i = 1; i < Keys; ++i) {
        cairo_move_to(cr, -w / 2 + i * key, y0);
        cairo_line_to(cr, -w / 2 + i * key, y1);
        cairo_stroke(cr);
    }
    for (int i = 1; i < Keys; ++i) {
        if (i == 3) {
            continue;  // the gap between the groups of black keys
        }
        RoundedRectangle(cr, -w / 2 + i * key - key * 0.28, y0 + (y1 - y0) * 0.4, key * 0.56,
                         (y1 - y0) * 0.6, 4);
        SetSource(cr, look.Ink);
        cairo_fill(cr);
    }
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, 8);
    // The sides lie outside the clip, so just the upper and lower edges show.
    cairo_rectangle(cr, -w, y0, 2 * w, y1 - y0);
    cairo_stroke(cr);
}

void PaintBelly(cairo_t* cr, const CharacterLook& look, double heightShare) {
    const BodyGeometry& body = look.Body;
    // A share of 0.4 puts the centre at 0.22 of the body's height with a radius of 0.248, so the
    // ellipse reaches below the body and the clip trims it.
    Ellipse(cr, 0, body.Bottom() + body.Height() * heightShare * 0.55, body.Width() * 0.3,
            body.Height() * heightShare * 0.62);
    SetSource(cr, look.Belly.WithAlpha(0.85));
    cairo_fill(cr);
}

void PaintNote(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double x = 0, y = body.Bottom() + body.Height() * 0.16;
    SetSource(cr, look.CostumeColour.Darker(0.15));
    {
        // The tilt is for the note's head alone; the stem must be drawn after it is undone.
        SavedState saved(cr);
        cairo_translate(cr, x - 12, y);
        cairo_rotate(cr, 0.35);
        Ellipse(cr, 0, 0, 20, 14);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, x + 5, y + 4);
    cairo_line_to(cr, x + 5, y + 62);
    cairo_curve_to(cr, x + 18, y + 50, x + 32, y + 46, x + 28, y + 24);
    cairo_stroke(cr);
}

void PaintSpeaker(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    PaintBelly(cr, look, 0.42);
    double y = body.Bottom() + body.Height() * 0.2;
    Circle(cr, 0, y, 40);
    FillAndOutline(cr, look.BodyColour.Darker(0.35), look.Outline, 6);
    Circle(cr, 0, y, 15);
    SetSource(cr, look.Belly);
    cairo_fill(cr);
}

void PaintRoleDetail(cairo_t* cr, const CharacterLook& look) {
    // The clip can only be lifted by restoring the state, so it holds for whichever detail is
    // painted and ends with this function.
    SavedState saved(cr);
    look.Body.Path(cr);
    cairo_clip(cr);
    switch (look.Family) {
        case Role::Beats:
            PaintDrumBand(cr, look);
            break;
        case Role::Bass:
            PaintSpeaker(cr, look);
            break;
        case Role::Harmony:
            PaintKeys(cr, look);
            break;
        case Role::Melody:
            PaintBelly(cr, look, 0.4);
            PaintNote(cr, look);
            break;
        case Role::Voices:
            PaintBelly(cr, look, 0.45);
            break;
        case Role::Effects:
            PaintBelly(cr, look, 0.4);
            break;
    }
}

void PaintEye(cairo_t* cr, const CharacterLook& look, const Pose& pose, double x) {
    const BodyGeometry& body = look.Body;
    double y = body.EyeY(), r = body.EyeR();
    cairo_set_line_width(cr, 9);
    SetSource(cr, look.Ink);
    // A blink overrides any squint. The arc runs clockwise through the bottom of its circle, so
    // the closed lid curves downward. An arc would be joined by a line to any point left in the
    // path, so the path must be empty here, as the fill in PaintCheeks leaves it.
    if (pose.Blink) {
        cairo_arc_negative(cr, x, y + r * 0.35, r * 0.75, -0.35, -Pi + 0.35);
        cairo_stroke(cr);
        return;
    }
    if (pose.Squint >= 0.5) {
        // Happy arcs: ^ ^
        cairo_arc(cr, x, y - r * 0.35, r * 0.72, 0.45, Pi - 0.45);
        cairo_stroke(cr);
        return;
    }
    Ellipse(cr, x, y, r, r * 1.12);
    FillAndOutline(cr, White, look.Ink, 6);
    // At full sideways look the coloured disc reaches 0.26 + 0.6 = 0.86 of the eye's radius, so it
    // stays within the white.
    double px = x + pose.LookX * r * 0.26, py = y + pose.LookY * r * 0.22 - r * 0.06;
    Circle(cr, px, py, r * 0.6);
    SetSource(cr, look.BodyColour.Darker(0.45));
    cairo_fill(cr);
    Circle(cr, px, py, r * 0.4);
    SetSource(cr, look.Ink);
    cairo_fill(cr);
    Circle(cr, px + r * 0.22, py + r * 0.24, r * 0.2);
    SetSource(cr, White);
    cairo_fill(cr);
    Circle(cr, px - r * 0.2, py - r * 0.22, r * 0.09);
    cairo_fill(cr);
    if (pose.Squint > 0) {
        // The upper lid comes down as the eye relaxes.
        SavedState saved(cr);
        // 3 wider all round, to take in the outer half of the eye's 6 wide outline.
        Ellipse(cr, x, y, r + 3, r * 1.12 + 3);
        cairo_clip(cr);
        // Only squints below 0.5 get here. The open eye is 2.24 r tall, so 0.25 puts the lid at
        // 0.616 r above the centre, and just under 0.5 it nears 0.112 r.
        double lid = y + r * 1.12 - 2.24 * r * pose.Squint * 0.9;
        cairo_rectangle(cr, x - r - 6, lid, 2 * r + 12, 2 * r);
        SetSource(cr, look.BodyColour);
        cairo_fill(cr);
        cairo_move_to(cr, x - r, lid);
        cairo_line_to(cr, x + r, lid);
        SetSource(cr, look.Ink);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
}

void PaintCheeks(cairo_t* cr, const CharacterLook& look) {
    const BodyGeometry& body = look.Body;
    double r = body.EyeR();
    for (double side : {-1.0, 1.0}) {
        Ellipse(cr, side * (body.EyeDX() + r * 0.6), body.EyeY() - r * 1.2, r * 0.42, r * 0.26);
        SetSource(cr, look.Cheek);
        cairo_fill(cr);
    }
}

void PaintMouth(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    const BodyGeometry& body = look.Body;
    bool round = look.Family == Role::Voices || look.Family == Role::Effects;
    double w = body.Width() * (look.Family == Role::Voices ? 0.24 : 0.2);
    double y = body.MouthY();
    double open = pose.Mouth;
    // A nearly closed mouth is a plain smile for every role; the round or wide shape below matters
    // only once it opens.
    if (open < 0.1) {
        cairo_arc_negative(cr, 0, y + w * 0.3, w * 0.5, -0.5, -Pi + 0.5);
        SetSource(cr, look.Ink);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        return;
    }
    // A body 200 wide with the mouth half open gives 200 * 0.105 = 21, or about 24 for the round
    // kind.
    double depth = body.Width() * (0.05 + 0.11 * open) * (round ? 1.15 : 1);
    cairo_new_path(cr);
    if (round) {
        Ellipse(cr, 0, y - depth / 2 + 4, w * 0.3 * (0.75 + 0.45 * open), depth / 2 + 4);
    } else {
        cairo_move_to(cr, -w / 2, y);
        cairo_curve_to(cr, -w / 4, y + 6, w / 4, y + 6, w / 2, y);
        cairo_curve_to(cr, w * 0.45, y - depth * 1.25, -w * 0.45, y - depth * 1.25, -w / 2, y);
        cairo_close_path(cr);
    }
    // The fill consumes the path, yet the same shape is needed again to clip the tongue and to
    // draw the rim.
    cairo_path_t* mouth = cairo_copy_path(cr);
    SetSource(cr, Colour{0.42, 0.1, 0.2, 1});
    cairo_fill(cr);
    {
        SavedState saved(cr);
        cairo_append_path(cr, mouth);
        cairo_clip(cr);
        // Centred near the mouth's lower edge, so the clip leaves the tongue's upper part showing.
        Ellipse(cr, 0, y - depth * 1.05, w * 0.3, depth * 0.45);
        SetSource(cr, Colour{1, 0.5, 0.6, 1});
        cairo_fill(cr);
    }
    cairo_append_path(cr, mouth);
    SetSource(cr, look.Ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_path_destroy(mouth);
}

// Four-pointed twinkles around the effects family, growing and fading with the dance.
void PaintSparkles(cairo_t* cr, const CharacterLook& look, int step) {
    const BodyGeometry& body = look.Body;
    constexpr double Spots[3][2] = {{-0.62, 0.95}, {0.64, 0.8}, {-0.68, 0.38}};
    for (int i = 0; i < 3; ++i) {
        // Each twinkle runs three steps ahead of the previous one in an eight-step cycle. At step
        // 0 the phases are 0, 0.375 and 0.75, for sizes of 12, about 32 and about 28.
        double phase = std::fmod((step + i * 3) / 8.0, 1.0);
        double size = 12 + 22 * std::sin(Pi * phase);
        Twinkle(cr, Spots[i][0] * body.Width(), body.Bottom() + Spots[i][1] * body.Height(), size,
                Colour{1, 1, 0.85, 0.95});
    }
}

void PaintAura(cairo_t* cr, const BodyGeometry& body, const Colour& colour) {
    double cy = body.Bottom() + body.Height() * 0.5;
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(0, cy, body.Width() * 0.3, 0, cy, body.Width() * 0.78);
    AddStop(glow, 0, colour.WithAlpha(0.45));
    AddStop(glow, 1, colour.WithAlpha(0));
    // The circle has the radius at which the gradient reaches zero alpha, so the glow has no
    // visible edge.
    Circle(cr, 0, cy, body.Width() * 0.78);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// Character space: origin on the ground under the feet, y up, at scale.
void EnterCharacterSpace(cairo_t* cr, double x, double groundY, double scale) {
    cairo_translate(cr, x, groundY);
    // The negative factor flips y: the canvas counts downward, while the painters here count up
    // from the ground.
    cairo_scale(cr, scale, -scale);
}

}  // namespace

void PaintCharacter(cairo_t* cr, const CharacterLook& look, const Pose& pose, double x,
                    double groundY, double scale) {
    SavedState saved(cr);
    EnterCharacterSpace(cr, x, groundY, scale);
    const BodyGeometry& body = look.Body;
    // Painted before the lift and lean are applied, so the shadow stays flat on the ground while
    // the body hops.
    PaintShadow(cr, body, pose.Lift);
    cairo_translate(cr, 0, pose.Lift);
    // A positive angle turns to the left with y up, hence the minus for a lean to the right.
    // Turning and stretching both work about the origin, so the feet stay put while the body bends
    // and squashes.
    cairo_rotate(cr, -pose.Lean);
    cairo_scale(cr, pose.ScaleX, pose.ScaleY);
    if (look.Family == Role::Effects) {
        PaintAura(cr, body, look.BodyColour.Lighter(0.4));
    }
    PaintCostumeBack(cr, look, pose);
    // Arms and feet come before the body, which hides their inner ends.
    PaintArm(cr, look, -1, pose.ArmLeft);
    PaintArm(cr, look, 1, pose.ArmRight);
    if (body.HasFeet()) {
        PaintFeet(cr, look, pose);
    }
    PaintBodyFill(cr, look);
    PaintRoleDetail(cr, look);
    PaintGloss(cr, body);
    // Stroked after the fill and the role's detail, so the outline covers the edge where the
    // detail was clipped.
    body.Path(cr);
    SetSource(cr, look.Outline);
    cairo_set_line_width(cr, OutlineWidth);
    cairo_stroke(cr);
    PaintCostumeUnderFace(cr, look, pose);
    PaintCheeks(cr, look);
    for (double side : {-1.0, 1.0}) {
        PaintEye(cr, look, pose, side * body.EyeDX());
    }
    PaintMouth(cr, look, pose);
    PaintCostumeFront(cr, look, pose);
    // An idle pose has step -1 and gets no sparkles, though it keeps the aura.
    if (look.Family == Role::Effects && pose.Step >= 0) {
        PaintSparkles(cr, look, pose.Step);
    }
}

void PaintSilhouette(cairo_t* cr, const BodyGeometry& body, const Colour& fill, const Colour& rim,
                     double rimWidth, double x, double groundY, double scale) {
    SavedState saved(cr);
    EnterCharacterSpace(cr, x, groundY, scale);
    // The figure's pieces (the feet tucked under the body), each filled (grow 0) or outlined
    // grow pixels beyond its edge.
    auto figure = [&](double grow) {
        if (body.HasFeet()) {
            for (double side : {-1.0, 1.0}) {
                Ellipse(cr, side * FootX(body) * 0.9, 22, 50 + grow, 26 + grow);
            }
            if (grow > 0) {
                cairo_set_line_width(cr, 2 * grow);
                cairo_stroke_preserve(cr);
            }
            cairo_fill(cr);
        }
        body.Path(cr);
        if (grow > 0) {
            // A stroke is centred on the edge, so twice grow puts grow pixels outside. It has to
            // preserve the path for the fill that follows.
            cairo_set_line_width(cr, 2 * grow);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    };
    // Drawn opaque into a group and laid down once, so overlapping pieces do not darken a
    // translucent fill.
    if (rimWidth > 0) {
        cairo_push_group(cr);
        SetSource(cr, rim.WithAlpha(1));
        figure(rimWidth);
        // Clearing the plain figure out of the grown one leaves a ring, so the rim's colour does
        // not show through a translucent fill. The operator is part of the state the group saved,
        // so it is back to normal after the pop.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        figure(0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, rim.A);
    }
    cairo_push_group(cr);
    // Popping the rim's group replaced the source, so the fill colour is set inside its own group.
    SetSource(cr, fill.WithAlpha(1));
    figure(0);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, fill.A);
}

}  // namespace GlimmoArt
