/*
 * Paints a chapter's two stage pictures with cairo: the world behind the stage and the floor.
 * PaintBackdrop picks one of five scenes by theme and PaintFloor one of five patterns, and both
 * work from back to front, since later shapes cover earlier ones. One Scatter per picture, seeded
 * from the chapter's Mode, is handed by reference to the painters that place things at random, so
 * adding, dropping or moving a draw shifts what is placed after it. Heights in the scenes are
 * mostly measured from Horizon, and landmarks from Middle and Sky, with y growing downwards.
 */
#include "Backdrops.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Paint.h"
#include "Scatter.h"

namespace GlimmoArt {

namespace {

constexpr double W = BackdropWidth, H = BackdropHeight;
// Comes to 520 + 4.2 × 108 = 973.6, which leaves 66.4 pixels of the picture below it; Sky below
// comes to 520 − 3.2 × 108 = 174.4.
constexpr double Horizon = BackdropHorizon;
// The middle of the picture and the top of a phone's view: the landmarks (moon, sun) are placed
// from these so that every screen shape sees them where the world was composed to have them.
constexpr double Middle = W / 2;
constexpr double Sky = BackdropFrameTop;

// Strews stars from the top edge down to bottom, which must be above zero because y is divided by
// it. The fade falls from 1 at the top to 0.3 at bottom, so the stars thin out towards the glow of
// the horizon.
void Stars(cairo_t* cr, Scatter& scatter, int count, double bottom, const Colour& colour) {
    for (int i = 0; i < count; ++i) {
        double x = scatter.Between(0, W), y = scatter.Between(0, bottom);
        double r = scatter.Between(1.2, 3.4);
        double fade = 1 - y / bottom * 0.7;
        Circle(cr, x, y, r);
        SetSource(cr, colour.WithAlpha(scatter.Between(0.35, 0.95) * fade));
        cairo_fill(cr);
    }
}

// Warm dusk over rooftops, a big soft moon and a string of lights.
void Lofi(cairo_t* cr, const ChapterPalette& palette, Scatter& scatter) {
    VerticalGradient(cr, 0, 0, W, H,
                     {{0, palette.Background.Darker(0.35)},
                      {0.6, palette.Background},
                      {0.86, palette.Background.Mix(palette.Accent(0), 0.35)},
                      {1, palette.Background}});
    Stars(cr, scatter, 90, Horizon * 0.6, palette.Light);
    const double moonX = Middle + 560, moonY = Sky + 230;
    Glow(cr, moonX, moonY, 260, palette.Light.WithAlpha(0.35));
    Circle(cr, moonX, moonY, 110);
    SetSource(cr, palette.Light.Mix(palette.Accent(2), 0.2));
    cairo_fill(cr);
    Circle(cr, moonX - 40, moonY - 25, 22);
    Circle(cr, moonX + 40, moonY + 40, 14);
    SetSource(cr, palette.Light.Mix(palette.Accent(2), 0.2).Darker(0.08));
    cairo_fill(cr);
    // Rooftops with a few lit windows.
    Colour roofs = palette.Background.Darker(0.45);
    // Starts left of the picture so that no gap shows at the edge. A step is at least 100 − 10 =
    // 90 pixels, so the loop ends, and a negative gap lets neighbouring houses overlap.
    double x = -20;
    while (x < W) {
        double width = scatter.Between(100, 220), height = scatter.Between(120, 340);
        cairo_rectangle(cr, x, Horizon - height, width, height + 10);
        SetSource(cr, roofs);
        cairo_fill(cr);
        // Windows keep clear of the walls: the last column starts more than 30 pixels before the
        // right side and is 20 wide. The lowest house, 120 high, gets two rows, at 96 and 50 above
        // the horizon.
        for (double wy = Horizon - height + 24; wy < Horizon - 30; wy += 46) {
            for (double wx = x + 18; wx < x + width - 30; wx += 40) {
                if (scatter.Next() < 0.3) {
                    RoundedRectangle(cr, wx, wy, 20, 24, 4);
                    SetSource(cr, palette.Accent(2).WithAlpha(0.75));
                    cairo_fill(cr);
                }
            }
        }
        x += width + scatter.Between(-10, 20);
    }
    // Lights strung in a sag across the top.
    const double endX[2] = {-40, W + 40}, holdX[2] = {Middle - 800, Middle + 800};
    // The wire is one cubic Bézier whose ends hang 40 pixels outside the picture. Its two ends
    // share a height and so do its two control points, which keeps the sag symmetrical.
    const double endY = Sky + 40, holdY = Sky + 230;
    cairo_move_to(cr, endX[0], endY);
    cairo_curve_to(cr, holdX[0], holdY, holdX[1], holdY, endX[1], endY);
    SetSource(cr, palette.Background.Darker(0.5));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Evaluates the same curve by hand to hang twenty bulbs on it; t = 0 and t = 1 are left out
    // because they lie outside the picture.
    for (int i = 1; i < 21; ++i) {
        double t = i / 21.0, u = 1 - t;
        double bx = u * u * u * endX[0] + 3 * u * u * t * holdX[0] + 3 * u * t * t * holdX[1] +
                    t * t * t * endX[1];
        // With equal heights on both sides, the middle terms 3u²t + 3ut² shrink to 3ut, as u + t =
        // 1. Halfway along, by = 0.25 × 214.4 + 0.75 × 404.4 = 356.9. Change this along with the
        // curve above, or the bulbs leave the wire.
        double by = (u * u * u + t * t * t) * endY + 3 * u * t * holdY;
        const Colour& bulb = palette.Accent(static_cast<size_t>(i));
        Glow(cr, bx, by + 16, 46, bulb.WithAlpha(0.5));
        Circle(cr, bx, by + 16, 11);
        SetSource(cr, bulb.Lighter(0.3));
        cairo_fill(cr);
    }
}

// A striped sun sinking behind neon-edged mountains.
void Neon(cairo_t* cr, const ChapterPalette& palette, Scatter& scatter) {
    VerticalGradient(cr, 0, 0, W, H,
                     {{0, palette.Background.Darker(0.4)},
                      {0.6, palette.Background},
                      {0.88, palette.Background.Mix(palette.Accent(0), 0.45)},
                      {1, palette.Background}});
    Stars(cr, scatter, 190, Horizon * 0.7, palette.Light);
    double cx = Middle, cy = Horizon - 150, r = 330;
    Glow(cr, cx, cy, r * 1.6, palette.Accent(0).WithAlpha(0.35));
    {
        // Limits the clip and the operator set below to this block; a clip left in force would
        // confine the mountains to the sun's disc.
        SavedState saved(cr);
        Circle(cr, cx, cy, r);
        cairo_clip(cr);
        VerticalGradient(cr, cx - r, cy - r, 2 * r, 2 * r,
                         {{0, palette.Accent(2)}, {1, palette.Accent(0)}});
        // The bands cut out of the lower half grow wider towards the horizon.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        for (int i = 0; i < 7; ++i) {
            double y = cy + 20 + i * 38.0;
            cairo_rectangle(cr, cx - r, y, 2 * r, 4 + i * 3.2);
            cairo_fill(cr);
        }
    }
    // The far range comes first, with peaks 150 to 330 high; the near one is lower and darker, so
    // the far peaks stand out above it.
    for (int layer = 0; layer < 2; ++layer) {
        cairo_move_to(cr, 0, Horizon + 20);
        double x = 0;
        while (x < W) {
            double peak = scatter.Between(layer ? 80 : 150, layer ? 190 : 330);
            double width = scatter.Between(160, 320);
            cairo_line_to(cr, x + width / 2, Horizon - peak);
            x += width;
            // Valleys stay 10 to 40 above the horizon, so a ridge never dips to the ground between
            // two peaks. The last one may fall beyond the right edge, and the outline then comes
            // back to W to close.
            cairo_line_to(cr, x, Horizon - scatter.Between(10, 40));
        }
        cairo_line_to(cr, W, Horizon + 20);
        cairo_close_path(cr);
        SetSource(cr, palette.Background.Darker(layer ? 0.55 : 0.3));
        cairo_fill_preserve(cr);
        SetSource(cr, palette.Accent(1 + layer).WithAlpha(0.8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// Draws a trunk tapering from 32 pixels at the ground to 16 at the crown, then seven fronds. The
// crown stands lean pixels to the side of the foot, to the right when positive.
void Palm(cairo_t* cr, double x, double lean, double height, const Colour& colour) {
    double topX = x + lean, topY = Horizon - height;
    cairo_move_to(cr, x - 16, Horizon + 10);
    cairo_curve_to(cr, x - 10, Horizon - height * 0.5, topX - 20, topY + 60, topX - 8, topY);
    cairo_line_to(cr, topX + 8, topY);
    cairo_curve_to(cr, topX - 4, topY + 60, x + 10, Horizon - height * 0.5, x + 16, Horizon + 10);
    cairo_close_path(cr);
    SetSource(cr, colour);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        // Fans the fronds over the upper half circle, as a negative sine points up. The added 70
        // makes the outer ones droop: the first tip ends about 61 below the crown, the middle one
        // about 20 above it.
        double a = -Pi + i * Pi / 6 + 0.1;
        double ex = topX + std::cos(a) * 200, ey = topY + std::sin(a) * 90 + 70;
        cairo_move_to(cr, topX, topY);
        cairo_curve_to(cr, topX + std::cos(a) * 90, topY + std::sin(a) * 110 - 30,
                       ex - std::cos(a) * 30, ey - 40, ex, ey);
        cairo_curve_to(cr, ex - std::cos(a) * 50, ey - 10, topX + std::cos(a) * 80,
                       topY + std::sin(a) * 60, topX, topY + 10);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void Cloud(cairo_t* cr, double x, double y, double size, const Colour& colour) {
    // All four circles go into one path and are filled once, so a translucent colour stays even
    // where they overlap.
    Circle(cr, x, y, size);
    Circle(cr, x - size * 1.1, y + size * 0.35, size * 0.7);
    Circle(cr, x + size * 1.1, y + size * 0.3, size * 0.75);
    Circle(cr, x + size * 0.5, y - size * 0.4, size * 0.7);
    SetSource(cr, colour);
    cairo_fill(cr);
}

// Sea and sun between two palms.
void Tropical(cairo_t* cr, const ChapterPalette& palette, Scatter& scatter) {
    VerticalGradient(cr, 0, 0, W, Horizon,
                     {{0, palette.Background.Darker(0.2)},
                      {0.7, palette.Background.Mix(palette.Light, 0.35)},
                      {1, palette.Light.Mix(palette.Accent(0), 0.3)}});
    const double sunX = Middle + 360, sunY = Horizon - 200;
    Glow(cr, sunX, sunY, 320, palette.Accent(1).WithAlpha(0.55));
    Circle(cr, sunX, sunY, 130);
    SetSource(cr, palette.Accent(1).Lighter(0.2));
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) {
        Cloud(cr, scatter.Between(150, W - 150), scatter.Between(Sky - 60, Sky + 260),
              scatter.Between(40, 70), palette.Light.WithAlpha(0.55));
    }
    // The sea begins 150 above the horizon and must follow the sun: the disc's centre is at 200
    // and its radius 130, so the water hides its lowest 80 pixels and it seems to be setting.
    VerticalGradient(cr, 0, Horizon - 150, W, H - Horizon + 150,
                     {{0, palette.Floor.Darker(0.1)}, {1, palette.Floor.Darker(0.45)}});
    SetSource(cr, palette.Light.WithAlpha(0.45));
    cairo_set_line_width(cr, 4);
    for (int i = 0; i < 36; ++i) {
        double x = scatter.Between(0, W), y = scatter.Between(Horizon - 140, Horizon - 10);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 20, y - 10, x + 40, y - 10, x + 60, y);
        cairo_stroke(cr);
    }
    Colour palms = palette.Background.Darker(0.55);
    // Out beside the outer slots, so no character stands in front of a trunk.
    Palm(cr, 140, 60, 600, palms);
    Palm(cr, 330, -40, 440, palms);
    Palm(cr, W - 150, -70, 640, palms);
    Palm(cr, W - 330, 50, 420, palms);
}

// A stack's middle: its inner edge clears the outer slot's body (x 6.875 + 1.2 units).
constexpr double SpeakerReach = 9.2 * BackdropPixelsPerUnit;
constexpr double SpeakerWidth = 200;

// A dark hall of speakers and sweeping beams.
void Machine(cairo_t* cr, const ChapterPalette& palette, Scatter& scatter) {
    VerticalGradient(cr, 0, 0, W, H,
                     {{0, palette.Background},
                      {0.6, palette.Background.Mix(palette.Floor, 0.5)},
                      {1, palette.Background}});
    // Hexagon tiles, faint.
    SetSource(cr, palette.Light.WithAlpha(0.05));
    cairo_set_line_width(cr, 2);
    // Hexagons standing on a point are √3 × size wide, and their rows are 1.5 × size apart so that
    // they interlock. Odd rows move half a tile to the right, and starting at column −1 fills the
    // left edge they would leave open.
    double size = 46, dx = size * std::sqrt(3.0), dy = size * 1.5;
    for (int row = 0; row * dy < Horizon + size; ++row) {
        for (int col = -1; col * dx < W + dx; ++col) {
            double cx = col * dx + (row % 2 ? dx / 2 : 0), cy = row * dy;
            // Seven points for six corners: the last repeats the first and closes the outline.
            for (int k = 0; k <= 6; ++k) {
                double a = Pi / 6 + k * Pi / 3;
                double x = cx + std::cos(a) * size, y = cy + std::sin(a) * size;
                k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
            }
            cairo_stroke(cr);
        }
    }
    // Beams from lamps along the ceiling.
    for (int i = 0; i < 7; ++i) {
        // The lamps stand 370 apart, from x = 170 to 2390. A beam opens from 28 pixels wide to 240
        // at the horizon, and spread swings only its foot.
        double x = Middle + (i - 3) * 370, spread = scatter.Between(-260, 260);
        cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0, 0, Horizon);
        AddStop(beam, 0, palette.Accent(static_cast<size_t>(i)).WithAlpha(0.32));
        AddStop(beam, 1, palette.Accent(static_cast<size_t>(i)).WithAlpha(0));
        cairo_move_to(cr, x - 14, 0);
        cairo_line_to(cr, x + 14, 0);
        cairo_line_to(cr, x + spread + 120, Horizon);
        cairo_line_to(cr, x + spread - 120, Horizon);
        cairo_close_path(cr);
        cairo_set_source(cr, beam);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this drops the one made above;
        // without it each beam would leak a pattern.
        cairo_pattern_destroy(beam);
        Circle(cr, x, 8, 16);
        SetSource(cr, palette.Accent(static_cast<size_t>(i)).Lighter(0.4));
        cairo_fill(cr);
    }
    // Speaker stacks at both sides, out beyond the outer slots: a 16:9 screen shows their inner
    // third, wider ones the whole stack.
    for (double x : {Middle - SpeakerReach, Middle + SpeakerReach}) {
        for (int level = 0; level < 2; ++level) {
            // A cabinet is 240 high on a pitch of 250, which leaves 10 pixels between the two and
            // 10 under the lower one.
            double top = Horizon - 250 - level * 250;
            RoundedRectangle(cr, x - SpeakerWidth / 2, top, SpeakerWidth, 240, 18);
            SetSource(cr, palette.Background.Darker(0.5));
            cairo_fill_preserve(cr);
            SetSource(cr, palette.Accent(static_cast<size_t>(level)).WithAlpha(0.6));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            // Largest ring first, or it would cover the smaller ones; only the 19-pixel cap takes
            // the lighter mix. The outlines reuse the line width set for the cabinet.
            for (double r : {78.0, 54.0, 19.0}) {
                Circle(cr, x, top + 120, r);
                SetSource(cr, palette.Floor.Mix(palette.Light, r < 30 ? 0.3 : 0.05));
                cairo_fill_preserve(cr);
                SetSource(cr, palette.Background.Darker(0.6));
                cairo_stroke(cr);
            }
        }
    }
    // A neon rail along the back wall.
    cairo_rectangle(cr, 0, Horizon - 30, W, 6);
    SetSource(cr, palette.Accent(1).WithAlpha(0.8));
    cairo_fill(cr);
}

// A calm night sky: stars, a crescent moon and soft clouds low down.
void Night(cairo_t* cr, const ChapterPalette& palette, Scatter& scatter) {
    VerticalGradient(cr, 0, 0, W, H,
                     {{0, palette.Background.Darker(0.45)},
                      {0.65, palette.Background},
                      {1, palette.Background.Mix(palette.Floor, 0.6)}});
    Stars(cr, scatter, 300, Horizon, palette.Light);
    for (int i = 0; i < 19; ++i) {
        Twinkle(cr, scatter.Between(40, W - 40), scatter.Between(30, Horizon * 0.65),
                scatter.Between(8, 18), palette.Accent(static_cast<size_t>(i)).Lighter(0.4));
    }
    const double moonX = Middle - 580, moonY = Sky + 230;
    Glow(cr, moonX, moonY, 240, palette.Light.WithAlpha(0.3));
    // The moon is built in a group of its own so that the clear operator bites only into the disc,
    // and the sky and stars already painted show through the gap. Popping the group also brings
    // back the normal operator for the paint and the clouds.
    cairo_push_group(cr);
    Circle(cr, moonX, moonY, 100);
    SetSource(cr, palette.Light);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The bite is shifted up and to the right by 57 pixels, leaving a crescent 100 + 57 − 92 = 65
    // thick at its widest, on the lower left.
    Circle(cr, moonX + 45, moonY - 35, 92);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    // Steps of 280 with a jitter of 40 either way carry the bank across the whole width, the last
    // cloud starting from x = 2520.
    for (int i = 0; i < 10; ++i) {
        Cloud(cr, i * 280 + scatter.Between(-40, 40), Horizon - scatter.Between(10, 70),
              scatter.Between(55, 85), palette.Floor.Mix(palette.Light, 0.15).WithAlpha(0.6));
    }
}

}  // namespace

// The theme is painted first and the dark band last, because scenes run on below the horizon: the
// Neon sun, for one, reaches 180 pixels under it. The band starts at zero alpha so that its upper
// edge makes no line.
void PaintBackdrop(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look) {
    Scatter scatter(Scatter::SeedOf(chapter.Mode));
    const ChapterPalette& palette = chapter.Palette;
    switch (look.Backdrop) {
        case BackdropTheme::Lofi:
            Lofi(cr, palette, scatter);
            break;
        case BackdropTheme::Neon:
            Neon(cr, palette, scatter);
            break;
        case BackdropTheme::Tropical:
            Tropical(cr, palette, scatter);
            break;
        case BackdropTheme::Machine:
            Machine(cr, palette, scatter);
            break;
        case BackdropTheme::Night:
            Night(cr, palette, scatter);
            break;
    }
    // Below the horizon the floor covers the backdrop; keep it plain and dark there.
    VerticalGradient(cr, 0, Horizon + 20, W, H - Horizon - 20,
                     {{0, palette.Floor.Darker(0.3).WithAlpha(0)},
                      {0.3, palette.Floor.Darker(0.5)},
                      {1, palette.Floor.Darker(0.6)}});
}

namespace {

constexpr double FW = FloorWidth, FH = FloorHeight;

void Planks(cairo_t* cr, const ChapterPalette& palette, Scatter& scatter) {
    double rowHeight = 62;
    SetSource(cr, palette.Floor.Darker(0.35));
    cairo_set_line_width(cr, 3);
    // Eight rows fit: the last begins at 444 and its joints run off the bottom. Each row draws its
    // own first joint, so the seams of neighbouring rows rarely line up.
    for (int row = 0; row * rowHeight < FH; ++row) {
        double y = 10 + row * rowHeight;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, FW, y);
        cairo_stroke(cr);
        double x = scatter.Between(0, 200);
        while (x < FW) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + rowHeight);
            cairo_stroke(cr);
            x += scatter.Between(260, 420);
        }
    }
}

void Grid(cairo_t* cr, const ChapterPalette& palette) {
    SetSource(cr, palette.Accent(1).WithAlpha(0.75));
    cairo_set_line_width(cr, 3);
    // Lines running away converge on a point far above the stage.
    double vanishY = -420;
    // The lines end 110 apart at the bottom but only about 47 apart at the top. Hence 24 to each
    // side, though just 11 a side end within the picture: the others fill the far corners.
    for (int i = -24; i <= 24; ++i) {
        double x = FW / 2 + i * 110;
        // Similar triangles: a line aimed at vanishY keeps 420 / 876 = 0.479 of its bottom offset
        // at the top edge. The factor 0.9 narrows that to 0.43, so the lines really meet about 346
        // above the edge, not 420.
        double topX = FW / 2 + (x - FW / 2) * (-vanishY) / (FH - vanishY) * 0.9;
        cairo_move_to(cr, topX, 0);
        cairo_line_to(cr, x, FH);
        cairo_stroke(cr);
    }
    for (int i = 1; i < 9; ++i) {
        double t = i / 9.0;
        // Squaring t crowds the cross lines towards the far edge, as in perspective: the first two
        // lie 17 pixels apart, the last two 84.
        double y = FH * t * t;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, FW, y);
        cairo_stroke(cr);
    }
}

void Sand(cairo_t* cr, const ChapterPalette& palette, Scatter& scatter) {
    SetSource(cr, palette.Light.WithAlpha(0.18));
    cairo_set_line_width(cr, 5);
    for (int row = 0; 30 + row * 46 < FH; ++row) {
        double y = 30 + row * 46;
        cairo_move_to(cr, 0, y);
        for (int x = 0; x <= FW; x += 40) {
            // Ridges swing 8 pixels either way over a wavelength of about 942; the 1.7 added per
            // row shifts the phase so that neighbours don't run parallel.
            cairo_line_to(cr, x, y + 8 * std::sin(x / 150.0 + row * 1.7));
        }
        cairo_stroke(cr);
    }
    for (int i = 0; i < 120; ++i) {
        Ellipse(cr, scatter.Between(0, FW), scatter.Between(20, FH), scatter.Between(3, 7),
                scatter.Between(2, 4));
        SetSource(cr, palette.Light.WithAlpha(scatter.Between(0.2, 0.45)));
        cairo_fill(cr);
    }
}

void Plates(cairo_t* cr, const ChapterPalette& palette) {
    double plateW = 240, plateH = 110;
    for (int row = 0; row * plateH < FH; ++row) {
        for (int col = 0; col * plateW < FW; ++col) {
            // Even rows begin half a plate outside the left edge and odd rows at zero, like
            // brickwork. The 14 on top leaves room for the accent strip drawn last.
            double x = col * plateW + (row % 2 ? plateW / 2 : 0) - plateW / 2,
                   y = 14 + row * plateH;
            RoundedRectangle(cr, x + 4, y + 4, plateW - 8, plateH - 8, 10);
            SetSource(cr, palette.Floor.Mix(palette.Light, 0.04));
            cairo_fill_preserve(cr);
            SetSource(cr, palette.Floor.Darker(0.45));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            for (double rx : {x + 18, x + plateW - 18}) {
                for (double ry : {y + 18, y + plateH - 18}) {
                    Circle(cr, rx, ry, 5);
                    SetSource(cr, palette.Light.WithAlpha(0.25));
                    cairo_fill(cr);
                }
            }
        }
    }
    cairo_rectangle(cr, 0, 0, FW, 8);
    SetSource(cr, palette.Accent(0).WithAlpha(0.85));
    cairo_fill(cr);
}

void CloudFloor(cairo_t* cr, const ChapterPalette& palette, Scatter& scatter) {
    // Puffs centred 22 to 44 below the edge with a radius of at least 40 reach within 4 pixels of
    // the top or beyond it, and their undersides form the scalloped border.
    for (int i = 0; i * 80 < FW + 80; ++i) {
        double x = i * 80 + scatter.Between(-20, 20);
        Circle(cr, x, scatter.Between(22, 44), scatter.Between(40, 70));
        SetSource(cr, palette.Floor.Mix(palette.Light, 0.22));
        cairo_fill(cr);
    }
    for (int i = 0; i < 60; ++i) {
        Twinkle(cr, scatter.Between(0, FW), scatter.Between(90, FH - 10), scatter.Between(5, 10),
                palette.Light.WithAlpha(0.5));
    }
}

}  // namespace

void PaintFloor(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look) {
    // The suffix gives the floor a seed of its own, so changes to a scene's draws leave the floor
    // as it was.
    Scatter scatter(Scatter::SeedOf(chapter.Mode + "/floor"));
    const ChapterPalette& palette = chapter.Palette;
    VerticalGradient(cr, 0, 0, FW, FH,
                     {{0, palette.Floor.Lighter(0.08)}, {1, palette.Floor.Darker(0.45)}});
    switch (look.Floor) {
        case FloorPattern::Planks:
            Planks(cr, palette, scatter);
            break;
        case FloorPattern::Grid:
            Grid(cr, palette);
            break;
        case FloorPattern::Sand:
            Sand(cr, palette, scatter);
            break;
        case FloorPattern::Plates:
            Plates(cr, palette);
            break;
        case FloorPattern::Clouds:
            CloudFloor(cr, palette, scatter);
            break;
    }
    // The stage's edge catches the light.
    VerticalGradient(cr, 0, 0, FW, 14,
                     {{0, palette.Light.WithAlpha(0.55)}, {1, palette.Light.WithAlpha(0)}});
}

}  // namespace GlimmoArt
