#include "UiArt.h"

#include <cmath>

#include "Canvas.h"
#include "Paint.h"
#include "SpriteSheet.h"

namespace GlimmoArt {

namespace {

constexpr Pivot Centre{0.5, 0.5};
constexpr double UiPixelsPerUnit = 100;

void Panel(cairo_t* cr) {
    RoundedRectangle(cr, 4, 4, 248, 248, 40);
    SetSource(cr, White);
    cairo_fill(cr);
}

// A rounded button whose lower part is a touch darker, as if it stood off the page.
void Button(cairo_t* cr) {
    RoundedRectangle(cr, 4, 4, 248, 120, 44);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 4, 0, 124);
    AddStop(shade, 0, White);
    AddStop(shade, 0.62, White);
    AddStop(shade, 0.78, Colour{0.86, 0.86, 0.9, 1});
    AddStop(shade, 1, Colour{0.8, 0.8, 0.85, 1});
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void Disc(cairo_t* cr) {
    Circle(cr, 128, 128, 124);
    SetSource(cr, White);
    cairo_fill(cr);
}

void Tile(cairo_t* cr) {
    RoundedRectangle(cr, 4, 4, 248, 248, 60);
    SetSource(cr, White);
    cairo_fill(cr);
}

void Bar(cairo_t* cr) {
    SetSource(cr, White);
    cairo_paint(cr);
}

void Shade(cairo_t* cr) {
    VerticalGradient(cr, 0, 0, 64, 256, {{0, Colour{0, 0, 0, 0}}, {1, Colour{0, 0, 0, 0.6}}});
}

}  // namespace

void WriteUiShapes(const std::filesystem::path& outDir) {
    SpriteSheet sheet("UiShapes");
    sheet.Add("Panel", 256, 256, Centre, UiPixelsPerUnit, Panel);
    sheet.Add("Button", 256, 128, Centre, UiPixelsPerUnit, Button);
    sheet.Add("Circle", 256, 256, Centre, UiPixelsPerUnit, Disc);
    sheet.Add("Tile", 256, 256, Centre, UiPixelsPerUnit, Tile);
    sheet.Add("Bar", 16, 16, Centre, UiPixelsPerUnit, Bar);
    sheet.Add("Shade", 64, 256, Centre, UiPixelsPerUnit, Shade);
    sheet.Write(outDir);
}

}  // namespace GlimmoArt
