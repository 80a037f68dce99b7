#include "UiArt.h"

#include <cmath>

#include "Canvas.h"
#include "Paint.h"
#include "SpriteSheet.h"

namespace GlimmoArt {

namespace {

constexpr Pivot Centre{0.5, 0.5};

// The canvas's units: one per 100 of a sprite's pixels at 100 pixels a unit.
constexpr double CanvasReferencePixelsPerUnit = 100;

// The UI is laid out for 1920 × 1080 and scaled between its width and height; the largest
// device (2360 × 1640) shows it this much larger. The nine-sliced shapes are drawn at that
// size, so their corners meet the screen one pixel for one there and are only ever scaled down.
double LargestUiScale() {
    return std::sqrt((2360.0 / 1920.0) * (1640.0 / 1080.0));
}

// Pixels of a shape per canvas unit, and a length of canvas units in the shape's pixels, rounded
// up so a corner is never short of the curve it must hold.
double ShapePixelsPerUnit() {
    return CanvasReferencePixelsPerUnit * LargestUiScale();
}
int ShapePixels(double canvasUnits) {
    return static_cast<int>(std::ceil(canvasUnits * LargestUiScale()));
}

// What a sliced shape stretches between its corners: a few pixels, enough for filtering.
constexpr int StretchedMiddle = 4;

// A panel's corner radius in canvas units: half the countdown pill's 80, so that pill is round
// at both ends and cards and slot panels share its curve.
constexpr double PanelRadius = 40;
// The tile sits inset as the tray's character icons do (3% of 150), with their 20% radius.
constexpr double TileInset = 4.5;
constexpr double TileRadius = 30;
// A button is a pill as tall as the settings title's 84 units; taller ones get straight sides.
constexpr double ButtonHeight = 84;

// The circle stays 2.56 units across in the world (the stage's shadows are sized for it); its
// border reaches to its middle, so a UI image of it is a disc when square and a pill when long.
constexpr int CircleSize = 256;
constexpr double CirclePixelsPerUnit = 100;

void FillRounded(cairo_t* cr, double inset, double size, double height, double radius) {
    RoundedRectangle(cr, inset, inset, size - 2 * inset, height - 2 * inset, radius);
    SetSource(cr, White);
    cairo_fill(cr);
}

// A rounded card, flush with its cell so a sliced panel fills its rectangle exactly.
void AddPanel(SpriteSheet& sheet) {
    const int radius = ShapePixels(PanelRadius);
    const int size = 2 * radius + StretchedMiddle;
    sheet.Add("Panel", size, size, Centre, ShapePixelsPerUnit(),
              [=](cairo_t* cr) { FillRounded(cr, 0, size, size, radius); });
    sheet.SetBorder("Panel", {radius, radius, radius, radius});
}

// A pill whose lower part is a touch darker, as if it stood off the page. Its middle rows lie
// above the shading, so a taller button stretches plain white and keeps its shaded lip.
void AddButton(SpriteSheet& sheet) {
    const int radius = ShapePixels(ButtonHeight / 2);
    const int height = 2 * radius + StretchedMiddle;
    const int width = 2 * radius + StretchedMiddle;
    sheet.Add("Button", width, height, Centre, ShapePixelsPerUnit(), [=](cairo_t* cr) {
        RoundedRectangle(cr, 0, 0, width, height, radius);
        const double h = height;
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
        AddStop(shade, 0, White);
        AddStop(shade, 0.62, White);
        AddStop(shade, 0.78, Colour{0.86, 0.86, 0.9, 1});
        AddStop(shade, 1, Colour{0.8, 0.8, 0.85, 1});
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
    });
    sheet.SetBorder("Button", {radius, radius, radius, radius});
}

// A disc with a sliver of straight edge at its four extremes, so what a slice stretches is plain.
void AddCircle(SpriteSheet& sheet) {
    const int border = (CircleSize - StretchedMiddle) / 2;
    sheet.Add("Circle", CircleSize, CircleSize, Centre, CirclePixelsPerUnit,
              [=](cairo_t* cr) { FillRounded(cr, 0, CircleSize, CircleSize, border); });
    sheet.SetBorder("Circle", {border, border, border, border});
}

void AddTile(SpriteSheet& sheet) {
    const int inset = ShapePixels(TileInset);
    const int radius = ShapePixels(TileRadius);
    const int border = inset + radius;
    const int size = 2 * border + StretchedMiddle;
    sheet.Add("Tile", size, size, Centre, ShapePixelsPerUnit(),
              [=](cairo_t* cr) { FillRounded(cr, inset, size, size, radius); });
    sheet.SetBorder("Tile", {border, border, border, border});
}

// Plain white: stretched as a whole it stays sharp, and the stage's light wash scales it as
// 0.16 units.
void Bar(cairo_t* cr) {
    SetSource(cr, White);
    cairo_paint(cr);
}

// A gradient top to bottom, stretched as a whole.
void Shade(cairo_t* cr) {
    VerticalGradient(cr, 0, 0, 64, 256, {{0, Colour{0, 0, 0, 0}}, {1, Colour{0, 0, 0, 0.6}}});
}

}  // namespace

void WriteUiShapes(const std::filesystem::path& outDir) {
    SpriteSheet sheet("UiShapes");
    AddPanel(sheet);
    AddButton(sheet);
    AddCircle(sheet);
    AddTile(sheet);
    sheet.Add("Bar", 16, 16, Centre, 100, Bar);
    sheet.Add("Shade", 64, 256, Centre, 100, Shade);
    sheet.Write(outDir);
}

}  // namespace GlimmoArt
