#include "SlotArt.h"

#include <string>
#include <vector>

#include "BodyGeometry.h"
#include "Canvas.h"
#include "CharacterPainter.h"
#include "ControllerWriter.h"
#include "SpriteSheet.h"

namespace GlimmoArt {

namespace {

// The empty slot: a dark figure with a faint rim, so it reads on dark stages too.
const Colour SlotFill{0.04, 0.03, 0.1, 0.55};
const Colour SlotRim{1, 1, 1, 0.35};
constexpr double RimWidth = 5;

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

void PaintSlot(cairo_t* cr, double scale, double lift) {
    PaintSilhouette(cr, SlotBody(), SlotFill, SlotRim, RimWidth, CharacterCellWidth / 2.0,
                    CharacterGroundY - lift, scale);
}

void PaintSelected(cairo_t* cr) {
    BodyGeometry body = SlotBody();
    double x = CharacterCellWidth / 2.0;
    // A warm glow in rings fading outwards, then the figure with a bright rim.
    constexpr double Glow[][2] = {{30, 0.1}, {22, 0.14}, {15, 0.2}};
    for (const auto& ring : Glow) {
        PaintSilhouette(cr, body, Colour{0, 0, 0, 0}, Colour{1, 0.92, 0.6, ring[1]}, ring[0], x,
                        CharacterGroundY, 1);
    }
    PaintSilhouette(cr, body, Colour{0.1, 0.08, 0.22, 0.62}, Colour{1, 0.97, 0.85, 0.95}, 8, x,
                    CharacterGroundY, 1);
}

// The figure coming up out of the floor: drawn lower, cut off at the stage's edge.
void PaintRising(cairo_t* cr, double share) {
    BodyGeometry body = SlotBody();
    double height = body.Top() + 40;
    SavedState saved(cr);
    cairo_rectangle(cr, 0, 0, CharacterCellWidth, CharacterGroundY + 4);
    cairo_clip(cr);
    PaintSlot(cr, 1, (share - 1) * height);
}

}  // namespace

void WriteSlotArt(const std::filesystem::path& outDir) {
    SpriteSheet sheet("Slot");
    auto add = [&](const std::string& name, Painter painter) {
        sheet.Add(name, CharacterCellWidth, CharacterCellHeight, {0.5, 0}, CharacterPixelsPerUnit,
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
