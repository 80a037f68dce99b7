/*
 * Paints three large pictures with cairo, a two-line title and two backdrops, and writes each
 * through a sheet of its own. The painters run only when their sheet is written, with the
 * picture's top-left corner as origin and y growing downwards. Each backdrop is built from back to
 * front: gradient, light, scattered pieces, then figures or notes. The scattered pieces come from
 * generators with fixed seeds, so adding or removing a draw changes the pieces after it.
 */
#include "ScreenArt.h"

#include <cmath>
#include <string>

#include "Canvas.h"
#include "CharacterPainter.h"
#include "Paint.h"
#include "Scatter.h"
#include "SpriteSheet.h"
#include "StrokeFont.h"

namespace GlimmoArt {

namespace {

constexpr Pivot ScreenCentre{0.5, 0.5};
constexpr double LogoPixelsPerUnit = 100;
// The menus' backdrops fill the 10 units of height their camera shows, at 108 pixels a unit,
// and reach past the sides of the widest screen (21:9 shows 23.3 units); what matters sits in
// the middle 13.3 units that a 4:3 screen shows.
constexpr double ScreenPixelsPerUnit = 108;
// 2560 / 108 is about 23.7 units, just over the widest view.
constexpr int ScreenWidth = 2560, ScreenHeight = 1080;
constexpr double ScreenMiddle = ScreenWidth / 2.0;

// "Glimmo" over "Encore" in round, bold, many-coloured letters that bob along their line.
void Title(cairo_t* cr) {
    const Colour colours[] = {
        Colour::FromHex("#ff5f6d").value(), Colour::FromHex("#ffb238").value(),
        Colour::FromHex("#ffd23f").value(), Colour::FromHex("#4cd493").value(),
        Colour::FromHex("#3fa7ff").value(), Colour::FromHex("#b388ff").value(),
        Colour::FromHex("#ff7eb6").value()};
    const Colour ink = Colour::FromHex("#2a1346").value();
    constexpr double Cap = 132, Spacing = 0.16;
    const char* lines[] = {"Glimmo", "Encore"};
    // The baselines lie at 160 and 326 of the picture's 360 pixels, which leaves 34 below the
    // second line for the bob and the outline.
    double baselines[] = {28 + Cap, 28 + 2 * Cap + 34};
    double stroke = Cap * StrokeFont::Weight;
    size_t letterIndex = 0;
    // Layer by layer over all letters, so no letter's outline covers its neighbour's colour.
    for (int layer = 0; layer < 4; ++layer) {
        // Restarting the count gives a letter the same colour in whichever layer uses it. It runs
        // on across both lines: the E of the second line is index 6, the last colour, and the n
        // after it wraps to the first.
        letterIndex = 0;
        for (int line = 0; line < 2; ++line) {
            std::string text = lines[line];
            // Text widths are measured in cap heights, hence the factor Cap; 1200 must match the
            // width of the title's cell in WriteScreenArt.
            double x = (1200 - StrokeFont::Width(text, Spacing) * Cap) / 2;
            for (size_t i = 0; i < text.size(); ++i, ++letterIndex) {
                double bob = (i % 2 ? -1 : 1) * 7.0;
                double tilt = (i % 2 ? 1 : -1) * 0.05;
                double advance = StrokeFont::Advance(text[i]) * Cap;
                SavedState saved(cr);
                // Moves to the letter's middle, turns there, then steps back to the left end of
                // its baseline, so the tilt doesn't shift the letter sideways.
                cairo_translate(cr, x + advance / 2, baselines[line] + bob - Cap / 2);
                cairo_rotate(cr, tilt);
                cairo_translate(cr, -advance / 2, Cap / 2);
                StrokeFont::LetterPath(cr, text[i], 0, 0, Cap);
                const Colour& colour = colours[letterIndex % std::size(colours)];
                // The pens narrow from layer to layer so that the earlier ones stay visible as
                // bands: the outline shows 7 pixels outside the rim, (26 - 12) / 2, and the rim 6
                // outside the colour.
                switch (layer) {
                    case 0:  // the shadow below
                        cairo_translate(cr, 0, 12);
                        SetSource(cr, ink.WithAlpha(0.45));
                        cairo_set_line_width(cr, stroke + 34);
                        break;
                    case 1:  // the dark outline
                        SetSource(cr, ink);
                        cairo_set_line_width(cr, stroke + 26);
                        break;
                    case 2:  // the white rim
                        SetSource(cr, White);
                        cairo_set_line_width(cr, stroke + 12);
                        break;
                    default: {  // the colour, lighter at the top
                        cairo_pattern_t* fill = cairo_pattern_create_linear(0, -Cap, 0, 0);
                        AddStop(fill, 0, colour.Lighter(0.3));
                        AddStop(fill, 1, colour.Darker(0.08));
                        cairo_set_source(cr, fill);
                        // The context holds its own reference to the pattern, so ours can go
                        // before the stroke.
                        cairo_pattern_destroy(fill);
                        cairo_set_line_width(cr, stroke);
                        break;
                    }
                }
                cairo_stroke(cr);
                if (layer == 3) {
                    // A glint along each letter.
                    cairo_translate(cr, -stroke * 0.12, -stroke * 0.16);
                    // Stroking cleared the path, so the glint has to build the letter again, now
                    // shifted up and left.
                    StrokeFont::LetterPath(cr, text[i], 0, 0, Cap);
                    SetSource(cr, Colour{1, 1, 1, 0.35});
                    cairo_set_line_width(cr, stroke * 0.3);
                    cairo_stroke(cr);
                }
                x += advance + Spacing * Cap;
            }
        }
    }
}

// A calm gradient with a few characters' outlines, one of each role, resting along the bottom.
void Splash(cairo_t* cr, const LookRecipe& looks) {
    VerticalGradient(cr, 0, 0, ScreenWidth, ScreenHeight,
                     {{0, Colour::FromHex("#1d1442").value()},
                      {0.6, Colour::FromHex("#3b2a6b").value()},
                      {1, Colour::FromHex("#5b3f8c").value()}});
    Glow(cr, ScreenWidth / 2.0, ScreenHeight * 0.42, 720, Colour{1, 0.85, 0.95, 0.16});
    Scatter scatter(Scatter::SeedOf("Splash"));
    for (int i = 0; i < 120; ++i) {
        Circle(cr, scatter.Between(0, ScreenWidth), scatter.Between(0, ScreenHeight * 0.7),
               scatter.Between(1.5, 3.5));
        SetSource(cr, Colour{1, 1, 1, scatter.Between(0.2, 0.6)});
        cairo_fill(cr);
    }
    // A row of figures from side to side, one of each role, again and again.
    constexpr double Step = 280;
    // 2560 / 280 gives 9, plus one makes 10 figures. Centred on 1280, they stand from x = 20 to x
    // = 2540.
    const size_t count = static_cast<size_t>(ScreenWidth / Step) + 1;
    // Without roles no figure is drawn, which also keeps the modulo below from dividing by zero.
    for (size_t i = 0; i < count && !looks.Roles.empty(); ++i) {
        const RoleLook& role = looks.Roles[i % looks.Roles.size()];
        double x = ScreenMiddle + (static_cast<double>(i) - (count - 1) / 2.0) * Step;
        PaintSilhouette(cr, BodyGeometry(role.Shape), Colour{0.06, 0.03, 0.16, 0.55},
                        Colour{1, 0.9, 1, 0.12}, 4, x, ScreenHeight + 10, 0.62);
    }
}

// Two note heads joined by stems and beams, designed on a scale of 100 units. The scaling applies
// to pen widths too: at size 110 the 11-unit stems come out 12.1 pixels wide. The tilt is in
// radians, around (x, y).
void Note(cairo_t* cr, double x, double y, double size, double tilt, const Colour& colour) {
    SavedState saved(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, tilt);
    cairo_scale(cr, size / 100, size / 100);
    Ellipse(cr, -20, 30, 24, 17);
    Ellipse(cr, 50, 18, 24, 17);
    SetSource(cr, colour);
    cairo_fill(cr);
    cairo_move_to(cr, 2, 30);
    cairo_line_to(cr, 2, -60);
    cairo_line_to(cr, 72, -72);
    cairo_line_to(cr, 72, 18);
    cairo_set_line_width(cr, 11);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // A second, thicker beam, parallel to the first and 18 units below it.
    cairo_move_to(cr, 2, -42);
    cairo_line_to(cr, 72, -54);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
}

// A cheerful gradient under soft rays, floating notes and confetti; the middle stays calm for
// the title, the buttons and the chapter cards.
void MenuBackground(cairo_t* cr) {
    VerticalGradient(cr, 0, 0, ScreenWidth, ScreenHeight,
                     {{0, Colour::FromHex("#3a1c71").value()},
                      {0.55, Colour::FromHex("#7b2f8e").value()},
                      {1, Colour::FromHex("#d7567b").value()}});
    // The rays' centre is at y = 1242, below the bottom edge, so they fan upwards into the
    // picture.
    double cx = ScreenWidth / 2.0, cy = ScreenHeight * 1.15;
    // Eighteen wedges of 5 degrees with equal gaps cover the upper half turn. The radius of 2400
    // reaches past the top corners, about 1783 away.
    for (int i = 0; i < 18; ++i) {
        double a0 = Pi + i * Pi / 18, a1 = a0 + Pi / 36;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, 2400, a0, a1);
        cairo_close_path(cr);
    }
    SetSource(cr, Colour{1, 1, 1, 0.05});
    cairo_fill(cr);
    Glow(cr, cx, ScreenHeight * 0.45, 800, Colour{1, 0.8, 0.9, 0.14});
    Scatter scatter(Scatter::SeedOf("MenuBackground"));
    const Colour confetti[] = {
        Colour::FromHex("#ffd23f").value(), Colour::FromHex("#4cd493").value(),
        Colour::FromHex("#3fa7ff").value(), Colour::FromHex("#ff7eb6").value(),
        Colour::FromHex("#ff9f43").value()};
    for (int i = 0; i < 94; ++i) {
        double x = scatter.Between(0, ScreenWidth), y = scatter.Between(0, ScreenHeight);
        // Keep the middle clear.
        if (std::abs(x - cx) < 560 && y > 160 && y < 900) {
            // The clear box spans x from 720 to 1840. A skipped piece has used two random numbers,
            // a drawn one uses a third, so resizing the box also rearranges the pieces that
            // follow.
            continue;
        }
        const Colour& colour = confetti[i % std::size(confetti)];
        if (i % 3 == 0) {
            Circle(cr, x, y, scatter.Between(6, 12));
            SetSource(cr, colour.WithAlpha(0.7));
            cairo_fill(cr);
        } else {
            SavedState saved(cr);
            cairo_translate(cr, x, y);
            // Half a turn is enough, since the strip looks the same turned by Pi; it is drawn
            // around (0, 0) to spin about its own centre.
            cairo_rotate(cr, scatter.Between(0, Pi));
            RoundedRectangle(cr, -12, -5, 24, 10, 4);
            SetSource(cr, colour.WithAlpha(0.7));
            cairo_fill(cr);
        }
    }
    // From the middle: x, y, size, tilt; mirrored ones at the far sides for wide screens.
    constexpr double notes[][4] = {{-790, 220, 110, -0.2}, {-630, 760, 80, 0.15},
                                   {760, 260, 100, 0.2},   {630, 820, 90, -0.15},
                                   {-840, 560, 60, 0.1},   {860, 600, 70, -0.1},
                                   {-1130, 380, 90, 0.12}, {1110, 420, 84, -0.18},
                                   {-1080, 880, 70, -0.1}, {1160, 900, 64, 0.14}};
    // An offset of -630 lands at x = 650; even the nearest notes are centred outside the
    // confetti's clear box.
    for (const auto& note : notes) {
        Note(cr, ScreenMiddle + note[0], note[1], note[2], note[3], Colour{1, 1, 1, 0.22});
    }
}

}  // namespace

void WriteScreenArt(const LookRecipe& looks, const std::filesystem::path& outDir) {
    SpriteSheet title("Title");
    title.Add("Title", 1200, 360, ScreenCentre, LogoPixelsPerUnit, Title);
    title.Write(outDir);
    SpriteSheet splash("Splash");
    // The painter keeps only a reference to looks, which is enough because Write runs it before
    // this function returns.
    splash.Add("Splash", ScreenWidth, ScreenHeight, ScreenCentre, ScreenPixelsPerUnit,
               [&looks](cairo_t* cr) { Splash(cr, looks); });
    splash.Write(outDir);
    SpriteSheet menu("MenuBackground");
    menu.Add("MenuBackground", ScreenWidth, ScreenHeight, ScreenCentre, ScreenPixelsPerUnit,
             MenuBackground);
    menu.Write(outDir);
}

}  // namespace GlimmoArt
