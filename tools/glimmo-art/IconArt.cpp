/*
 * Paints the interface icons and the frames of a loading spinner on squares of 128 units (y down),
 * gathers them in one sprite sheet and writes it together with a controller that loops the
 * spinner. A table pairs each icon's name with its painter, so adding an icon takes one function
 * and one row. Painters build a path and hand it to Stroked or Filled, which use it up; where an
 * outline is wanted around a filled shape, the path is preserved between the two steps.
 */
#include "IconArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ControllerWriter.h"
#include "Paint.h"
#include "SpriteSheet.h"
#include "StrokeFont.h"

namespace GlimmoArt {

namespace {

constexpr int Size = 128;
constexpr double Stroke = 12;
constexpr int SpinnerFrames = 8;
constexpr double SpinSeconds = 1;

// Consumes the current path, so several separate lines can be gathered first and stroked in one
// call.
void Stroked(cairo_t* cr, double width = Stroke) {
    SetSource(cr, White);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Filled(cairo_t* cr) {
    SetSource(cr, White);
    cairo_fill(cr);
}

// A rounded triangle pointing right, centred.
void PlayShape(cairo_t* cr, double cx, double cy, double size) {
    // The shape reaches 0.36 of size to the left and 0.5 to the right. For size 76 at 68 that is
    // 40.64 to 106, before a stroke widens it.
    cairo_move_to(cr, cx - size * 0.36, cy - size * 0.5);
    cairo_line_to(cr, cx + size * 0.5, cy);
    cairo_line_to(cr, cx - size * 0.36, cy + size * 0.5);
    cairo_close_path(cr);
}

void Play(cairo_t* cr) {
    PlayShape(cr, 68, 64, 76);
    SetSource(cr, White);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
}

// The teeth are filled one by one before the even-odd rule is set. They start 24 from the centre,
// beneath the disc of 38 and clear of the hole of 16.
void Settings(cairo_t* cr) {
    constexpr int Teeth = 8;
    for (int i = 0; i < Teeth; ++i) {
        SavedState saved(cr);
        cairo_translate(cr, 64, 64);
        cairo_rotate(cr, i * 2 * Pi / Teeth);
        RoundedRectangle(cr, -11, -54, 22, 30, 5);
        Filled(cr);
    }
    // Under this rule the area inside both circles counts as outside, so the smaller one becomes a
    // hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Circle(cr, 64, 64, 38);
    Circle(cr, 64, 64, 16);
    Filled(cr);
}

void Close(cairo_t* cr) {
    cairo_move_to(cr, 32, 32);
    cairo_line_to(cr, 96, 96);
    cairo_move_to(cr, 96, 32);
    cairo_line_to(cr, 32, 96);
    Stroked(cr, 16);
}

void Home(cairo_t* cr) {
    cairo_move_to(cr, 16, 62);
    cairo_line_to(cr, 64, 20);
    cairo_line_to(cr, 112, 62);
    Stroked(cr, 14);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, 30, 60);
    cairo_line_to(cr, 64, 30);
    cairo_line_to(cr, 98, 60);
    cairo_line_to(cr, 98, 104);
    cairo_line_to(cr, 30, 104);
    cairo_close_path(cr);
    // Added to the same path as the walls, so the even-odd rule leaves the door open instead of
    // painting it.
    RoundedRectangle(cr, 52, 72, 24, 32, 6);
    Filled(cr);
}

void Chapters(cairo_t* cr) {
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 2; ++col) {
            // Tiles of 40 at a step of 48 leave gaps of 8 and cover 20 to 108, which centres the
            // block in the square.
            RoundedRectangle(cr, 20 + col * 48, 20 + row * 48, 40, 40, 10);
        }
    }
    Filled(cr);
}

// A circular arrow turning clockwise, its head at the top.
void Reset(cairo_t* cr) {
    double cx = 64, cy = 66, r = 38;
    // From -54 to 248.4 degrees. With y down a growing angle runs clockwise on the page, which
    // leaves a gap of 57.6 degrees at the top for the head.
    double from = -Pi * 0.3, to = Pi * 1.38;
    cairo_arc(cr, cx, cy, r, from, to);
    Stroked(cr);
    double px = cx + std::cos(to) * r, py = cy + std::sin(to) * r;
    // Along the turn (clockwise on the page) and out from the centre.
    double tx = -std::sin(to), ty = std::cos(to);
    double nx = std::cos(to), ny = std::sin(to);
    // The tip lies 24 ahead of the arc's end and the base 4 behind it, so head and line overlap.
    // With these numbers the arc ends near (50, 30.7) and the tip lands near (72.3, 21.8).
    cairo_move_to(cr, px + tx * 24, py + ty * 24);
    cairo_line_to(cr, px + nx * 18 - tx * 4, py + ny * 18 - ty * 4);
    cairo_line_to(cr, px - nx * 18 - tx * 4, py - ny * 18 - ty * 4);
    cairo_close_path(cr);
    SetSource(cr, White);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

// The stroke is made under the scale, so the rounding shrinks with the shape: at 0.72 the line of
// 8 becomes 5.76.
void Speaker(cairo_t* cr, double x, double y, double scale) {
    SavedState saved(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_move_to(cr, -26, -14);
    cairo_line_to(cr, -10, -14);
    cairo_line_to(cr, 12, -34);
    cairo_line_to(cr, 12, 34);
    cairo_line_to(cr, -10, 14);
    cairo_line_to(cr, -26, 14);
    cairo_close_path(cr);
    SetSource(cr, White);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

void Waves(cairo_t* cr, double x, double y, int count) {
    for (int i = 0; i < count; ++i) {
        // Without a new sub-path cairo would join the end of one arc to the start of the next with
        // a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 20 + i * 18, -Pi / 4, Pi / 4);
    }
    Stroked(cr, 10);
}

void Mute(cairo_t* cr) {
    Speaker(cr, 48, 64, 1);
    cairo_move_to(cr, 80, 48);
    cairo_line_to(cr, 110, 80);
    cairo_move_to(cr, 110, 48);
    cairo_line_to(cr, 80, 80);
    Stroked(cr, 11);
}

void SpeakerIcon(cairo_t* cr) {
    Speaker(cr, 44, 64, 1);
    Waves(cr, 60, 64, 2);
}

void Headphones(cairo_t* cr, double cx, double cy, double scale) {
    SavedState saved(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    // With y down, the half turn from Pi to 2 Pi passes over the top.
    cairo_arc(cr, 0, 6, 42, Pi, 2 * Pi);
    Stroked(cr, 12);
    for (double side : {-1.0, 1.0}) {
        RoundedRectangle(cr, side * 42 - 14, 0, 28, 44, 10);
        Filled(cr);
    }
}

void Solo(cairo_t* cr) {
    Headphones(cr, 64, 60, 1);
}

void UnmuteAll(cairo_t* cr) {
    Speaker(cr, 34, 50, 0.72);
    Speaker(cr, 74, 80, 0.72);
    Waves(cr, 88, 70, 1);
}

// Ten corners 36 degrees apart alternate between the outer and inner radius, starting with an
// outer one straight up.
void StarShape(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        double a = -Pi / 2 + i * Pi / 5;
        double r = i % 2 ? inner : outer;
        double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void Star(cairo_t* cr) {
    // Centred at 68 because a star reaches less far down than up: with radius 50 it spans about 18
    // to 108.5, close to the middle of the square.
    StarShape(cr, 64, 68, 50, 22);
    SetSource(cr, White);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
}

void Shield(cairo_t* cr) {
    cairo_move_to(cr, 64, 14);
    cairo_curve_to(cr, 82, 24, 98, 26, 108, 26);
    cairo_curve_to(cr, 108, 72, 96, 100, 64, 116);
    cairo_curve_to(cr, 32, 100, 20, 72, 20, 26);
    cairo_curve_to(cr, 30, 26, 46, 24, 64, 14);
    cairo_close_path(cr);
    Filled(cr);
    // The check is cut out of the shield.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_move_to(cr, 44, 64);
    cairo_line_to(cr, 58, 78);
    cairo_line_to(cr, 86, 48);
    cairo_set_line_width(cr, 11);
    cairo_stroke(cr);
    // The operator stays in force until changed, so it is put back before anything else is
    // painted.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The bite is taken inside a group, so clearing touches only the moon and not what lies below.
// Popping the group also restores the earlier operator, and the paint then lays the crescent down
// normally.
void Moon(cairo_t* cr) {
    cairo_push_group(cr);
    Circle(cr, 60, 66, 46);
    Filled(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Circle(cr, 86, 46, 40);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void Sun(cairo_t* cr) {
    Circle(cr, 64, 64, 24);
    Filled(cr);
    for (int i = 0; i < 8; ++i) {
        double a = i * Pi / 4;
        cairo_move_to(cr, 64 + std::cos(a) * 38, 64 + std::sin(a) * 38);
        cairo_line_to(cr, 64 + std::cos(a) * 52, 64 + std::sin(a) * 52);
    }
    Stroked(cr, 10);
}

void Palette(cairo_t* cr) {
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_move_to(cr, 64, 14);
    cairo_curve_to(cr, 100, 14, 116, 40, 114, 62);
    cairo_curve_to(cr, 112, 80, 92, 78, 84, 86);
    cairo_curve_to(cr, 76, 96, 92, 112, 70, 114);
    cairo_curve_to(cr, 36, 116, 14, 92, 14, 64);
    cairo_curve_to(cr, 14, 36, 36, 14, 64, 14);
    cairo_close_path(cr);
    // The four spots join the body's path and become holes under the even-odd rule.
    for (const auto& spot : {std::pair{40.0, 56.0}, {58.0, 36.0}, {84.0, 40.0}, {40.0, 84.0}}) {
        Circle(cr, spot.first, spot.second, 9);
    }
    Filled(cr);
}

void Check(cairo_t* cr) {
    cairo_move_to(cr, 26, 66);
    cairo_line_to(cr, 52, 92);
    cairo_line_to(cr, 104, 36);
    Stroked(cr, 16);
}

void Timer(cairo_t* cr) {
    Circle(cr, 64, 72, 42);
    Stroked(cr, 11);
    RoundedRectangle(cr, 52, 10, 24, 14, 5);
    Filled(cr);
    cairo_move_to(cr, 64, 24);
    // The stem joins the button, which ends at 24, to the top of the ring at 72 - 42 = 30.
    cairo_line_to(cr, 64, 30);
    Stroked(cr, 10);
    cairo_move_to(cr, 64, 72);
    cairo_line_to(cr, 64, 48);
    cairo_move_to(cr, 64, 72);
    cairo_line_to(cr, 80, 82);
    Stroked(cr, 9);
}

// "AD" on a rounded badge, cut out of it.
void AdBadge(cairo_t* cr) {
    RoundedRectangle(cr, 8, 28, 112, 72, 18);
    Filled(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    double cap = 40, spacing = 0.14;
    // The font measures in multiples of the cap height, so widths are scaled by cap: the spacing
    // of 0.14 comes to 5.6 units. Half the total width is taken off to centre the word.
    double x = 64 - StrokeFont::Width("AD", spacing) * cap / 2;
    for (char letter : std::string("AD")) {
        StrokeFont::LetterPath(cr, letter, x, 64 + cap / 2, cap);
        x += (StrokeFont::Advance(letter) + spacing) * cap;
    }
    cairo_set_line_width(cr, cap * StrokeFont::Weight * 0.9);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// The lock badge: a small glossy play button, in colour so it reads on any tile.
void VideoIcon(cairo_t* cr) {
    RoundedRectangle(cr, 10, 22, 108, 86, 26);
    SetSource(cr, Colour{0.1, 0.05, 0.2, 0.35});
    cairo_fill(cr);
    RoundedRectangle(cr, 10, 14, 108, 86, 26);
    cairo_path_t* badge = cairo_copy_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 14, 0, 100);
    AddStop(fill, 0, Colour::FromHex("#ffb238").value());
    AddStop(fill, 1, Colour::FromHex("#ff4f7b").value());
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    // Filling used up the path, so the copy is added back for the white rim.
    cairo_append_path(cr, badge);
    Stroked(cr, 7);
    cairo_path_destroy(badge);
    RoundedRectangle(cr, 20, 20, 88, 30, 15);
    SetSource(cr, Colour{1, 1, 1, 0.22});
    cairo_fill(cr);
    PlayShape(cr, 68, 57, 40);
    SetSource(cr, White);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

// Eight dots around a ring; the brightest leads and the rest fade behind it.
void SpinnerFrame(cairo_t* cr, int frame) {
    for (int i = 0; i < SpinnerFrames; ++i) {
        // Adding SpinnerFrames keeps the remainder from going negative for frames 0 to 7. In frame
        // 0 dot 0 leads with radius 11 and full opacity, while dot 1 is 7 behind, with radius 6.8
        // and opacity 0.23.
        int behind = (frame - i + SpinnerFrames) % SpinnerFrames;
        double a = -Pi / 2 + i * 2 * Pi / SpinnerFrames;
        Circle(cr, 64 + std::cos(a) * 42, 64 + std::sin(a) * 42, 11 - behind * 0.6);
        SetSource(cr, Colour{1, 1, 1, 1 - behind * 0.11});
        cairo_fill(cr);
    }
}

struct IconSpec {
    const char* Name;
    void (*Paint)(cairo_t*);
};

constexpr IconSpec Icons[] = {
    {"icon-play", Play},         {"icon-settings", Settings},
    {"icon-close", Close},       {"icon-home", Home},
    {"icon-chapters", Chapters}, {"icon-reset", Reset},
    {"icon-mute", Mute},         {"icon-speaker", SpeakerIcon},
    {"icon-solo", Solo},         {"icon-unmute-all", UnmuteAll},
    {"icon-star", Star},         {"icon-shield", Shield},
    {"icon-moon", Moon},         {"icon-sun", Sun},
    {"icon-palette", Palette},   {"icon-check", Check},
    {"icon-timer", Timer},       {"icon-ad", AdBadge},
    {"video-icon", VideoIcon},
};

}  // namespace

// The spinner's frame names are collected as the sprites are added and reused for the controller,
// so the names in both agree.
void WriteIconArt(const std::filesystem::path& outDir) {
    SpriteSheet sheet("UiIcons");
    for (const IconSpec& icon : Icons) {
        sheet.Add(icon.Name, Size, Size, {0.5, 0.5}, 100, icon.Paint);
    }
    std::vector<std::string> frames;
    for (int frame = 0; frame < SpinnerFrames; ++frame) {
        frames.push_back("Spinner_" + std::to_string(frame));
        // The lambda captures the frame number by value, so each painter keeps its own number
        // after the loop moves on.
        sheet.Add(frames.back(), Size, Size, {0.5, 0.5}, 100,
                  [frame](cairo_t* cr) { SpinnerFrame(cr, frame); });
    }
    sheet.Write(outDir);
    StateSpec spin;
    spin.Name = "Spin";
    spin.Loop = true;
    for (const std::string& frame : frames) {
        // Eight frames share one second, 0.125 each.
        spin.Frames.push_back({frame, SpinSeconds / SpinnerFrames});
    }
    WriteController(outDir, "Spinner", "Spin", {spin});
}

}  // namespace GlimmoArt
