#include "SlotArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "BodyGeometry.h"
#include "Canvas.h"
#include "CharacterPainter.h"
#include "ControllerWriter.h"
#include "SpriteSheet.h"

namespace GlimmoArt {

namespace {

// The empty slot: a dark figure inside a bright rim inside a dark one, so it reads on the
// darkest and the lightest stages alike.
const Colour SlotFill{0.05, 0.04, 0.12, 0.88};
const Colour SlotRim{1, 1, 1, 0.78};
const Colour SlotHalo{0.02, 0.01, 0.06, 0.4};
constexpr double RimWidth = 6;
constexpr double HaloWidth = 14;

// The slot's figure stands as tall and wide as a character's body on the stage, drawn at the
// pixels a unit of the densest screen (the iPad's 13-unit view on 1640 pixels).
constexpr double SlotPixelsPerUnit = 126;
constexpr double FigureHeight = 3.0, FigureWidth = 2.1;
constexpr int SlotCellWidth = 366, SlotCellHeight = 466;
// The feet's line inside the cell, y down; the strip below holds the rims under the feet.
constexpr double SlotGroundY = 452;
constexpr double SlotCentreX = SlotCellWidth / 2.0;

// The pop: scales over its frames, overshooting a little before it settles.
constexpr double PopScales[] = {0.25, 0.62, 1.0, 1.13, 0.95};
// The rise: how far the figure is out of the floor, the last a little hop above it.
constexpr double RiseShares[] = {0.15, 0.42, 0.7, 0.92, 1.04};
constexpr double EntranceStep = 0.06;
constexpr double SettleTime = 0.14;
constexpr double EndTime = 0.06;

// A plain round figure stands for any of the role families.
BodyGeometry SlotBody() {
    return BodyGeometry(BodyShape::Ball);
}

// Enters the figure's space: feet at the cell's ground line, as tall as a body on the stage and
// no wider, whatever the round body's own proportions.
double EnterFigure(cairo_t* cr, const BodyGeometry& body) {
    double scale = FigureHeight * SlotPixelsPerUnit / body.Top();
    double squeeze = std::min(1.0, FigureWidth * SlotPixelsPerUnit / (body.Width() * scale));
    cairo_translate(cr, SlotCentreX, 0);
    cairo_scale(cr, squeeze, 1);
    return scale;
}

void PaintSlot(cairo_t* cr, double grow, double lift) {
    BodyGeometry body = SlotBody();
    SavedState saved(cr);
    double scale = EnterFigure(cr, body) * grow;
    PaintSilhouette(cr, body, Colour{0, 0, 0, 0}, SlotHalo, HaloWidth, 0, SlotGroundY - lift,
                    scale);
    PaintSilhouette(cr, body, SlotFill, SlotRim, RimWidth, 0, SlotGroundY - lift, scale);
}

void PaintSelected(cairo_t* cr) {
    BodyGeometry body = SlotBody();
    SavedState saved(cr);
    double scale = EnterFigure(cr, body);
    // A warm glow in rings fading outwards, then the figure with a bright rim.
    constexpr double Glow[][2] = {{26, 0.12}, {19, 0.16}, {13, 0.22}};
    for (const auto& ring : Glow) {
        PaintSilhouette(cr, body, Colour{0, 0, 0, 0}, Colour{1, 0.92, 0.6, ring[1]}, ring[0], 0,
                        SlotGroundY, scale);
    }
    PaintSilhouette(cr, body, Colour{0.1, 0.08, 0.22, 0.62}, Colour{1, 0.97, 0.85, 0.95}, 8, 0,
                    SlotGroundY, scale);
}

// The figure coming up out of the floor: drawn lower, cut off at the stage's edge.
void PaintRising(cairo_t* cr, double share) {
    double height = FigureHeight * SlotPixelsPerUnit + 40;
    SavedState saved(cr);
    cairo_rectangle(cr, 0, 0, SlotCellWidth, SlotGroundY + 4);
    cairo_clip(cr);
    PaintSlot(cr, 1, (share - 1) * height);
}

}  // namespace

void WriteSlotArt(const std::filesystem::path& outDir) {
    SpriteSheet sheet("Slot");
    auto add = [&](const std::string& name, Painter painter) {
        sheet.Add(name, SlotCellWidth, SlotCellHeight,
                  {0.5, (SlotCellHeight - SlotGroundY) / SlotCellHeight}, SlotPixelsPerUnit,
                  std::move(painter));
    };
    add("Silhouette", [](cairo_t* cr) { PaintSlot(cr, 1, 0); });
    add("Selected", [](cairo_t* cr) { PaintSelected(cr); });
    StateSpec pop{"Appear", false, {}, std::nullopt, {}};
    StateSpec rise{"Appear2", false, {}, std::nullopt, {}};
    int frame = 0;
    for (double scale : PopScales) {
        std::string name = "Slot_Pop_" + std::to_string(frame++);
        add(name, [scale](cairo_t* cr) { PaintSlot(cr, scale, 0); });
        pop.Frames.push_back({name, EntranceStep});
    }
    frame = 0;
    for (double share : RiseShares) {
        std::string name = "Slot_Rise_" + std::to_string(frame++);
        add(name, [share](cairo_t* cr) { PaintRising(cr, share); });
        rise.Frames.push_back({name, EntranceStep});
    }
    for (StateSpec* state : {&pop, &rise}) {
        state->Frames.push_back({"Silhouette", SettleTime});
        state->Frames.push_back({std::nullopt, EndTime});
    }
    sheet.Write(outDir);
    WriteController(outDir, "Slot", "Appear", {pop, rise});
}

}  // namespace GlimmoArt
