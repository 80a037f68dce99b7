#include "CharacterArt.h"

#include <string>
#include <vector>

#include "Canvas.h"
#include "CharacterLook.h"
#include "CharacterPainter.h"
#include "ControllerWriter.h"
#include "FittedPicture.h"
#include "SpriteSheet.h"

namespace GlimmoArt {

namespace {

// Four dance steps to a beat.
constexpr int StepsPerBeat = 4;
// The calm pose holds, then blinks.
constexpr double IdleOpen = 2.4, IdleBlink = 0.16;

std::string LoopFrame(const std::string& id, int frame) {
    return id + "_Loop_" + std::to_string(frame);
}

void WriteController(const ChapterRecipe& chapter, const std::string& id,
                     const std::filesystem::path& outDir) {
    double pass = chapter.LoopSeconds();
    // Two passes of the sound: the first plays the loop, the second its alternate (or the loop
    // again); the dance's steps spread evenly over both.
    int steps = 2 * chapter.Beats * StepsPerBeat;
    std::vector<std::string> sprites;
    for (int step = 0; step < steps; ++step) {
        sprites.push_back(LoopFrame(id, step % DanceFrames));
    }
    StateSpec loop = EvenLoop("Loop1", sprites, 2 * pass);
    loop.Events = {{0, "PlaySound_1"}, {pass, "PlaySound_2"}};
    // Every character dances to the stage's one loop clock, so each joins the others in step.
    loop.FollowsClock = true;
    StateSpec idle;
    idle.Name = "Idle";
    idle.Loop = true;
    idle.Frames = {{id + "_Idle_0", IdleOpen}, {id + "_Idle_1", IdleBlink}};
    GlimmoArt::WriteController(outDir, id, "Loop1", {loop, idle});
}

// Paints the character in the pose with its feet at the origin.
Painter PoseAtFeet(const CharacterLook& look, const Pose& pose, double scale) {
    return [look, pose, scale](cairo_t* cr) { PaintCharacter(cr, look, pose, 0, 0, scale); };
}

}  // namespace

double CharacterScale(const ChapterRecipe& chapter, const LookRecipe& looks) {
    double total = 0;
    for (size_t i = 0; i < chapter.Characters.size(); ++i) {
        CharacterLook look = CharacterLook::Of(chapter, i, looks);
        // The feet sit on the origin, so the origin's depth below the top is the height.
        total += FittedPicture(PoseAtFeet(look, IdlePose(false), 1), 0).OriginY();
    }
    double average = total / static_cast<double>(chapter.Characters.size());
    return StandingHeight * StagePixelsPerUnit / average;
}

void PaintCharacterIcon(cairo_t* cr, const ChapterRecipe& chapter, size_t index,
                        const LookRecipe& looks, double size) {
    CharacterLook look = CharacterLook::Of(chapter, index, looks);
    double inset = size * 0.03, radius = size * 0.2;
    RoundedRectangle(cr, inset, inset, size - 2 * inset, size - 2 * inset, radius);
    cairo_path_t* tile = cairo_copy_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, size);
    AddStop(fill, 0, chapter.Palette.Light.Mix(look.BodyColour, 0.18));
    AddStop(fill, 1, chapter.Palette.Light.Mix(look.BodyColour, 0.5));
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    {
        // The face and costume fill the tile; the body runs off its bottom edge.
        SavedState saved(cr);
        cairo_append_path(cr, tile);
        cairo_clip(cr);
        const BodyGeometry& body = look.Body;
        double from = body.MouthY() - body.EyeR() * 2.4;
        double to = body.Top() + 96;
        double scale = size * 0.9 / (to - from);
        double ground = size * 0.95 + from * scale;
        PaintCharacter(cr, look, IdlePose(false), size / 2, ground, scale);
    }
    cairo_append_path(cr, tile);
    SetSource(cr, Colour{1, 1, 1, 0.9});
    cairo_set_line_width(cr, size * 0.03);
    cairo_stroke(cr);
    cairo_path_destroy(tile);
}

void WriteCharacterArt(const ChapterRecipe& chapter, size_t index, const LookRecipe& looks,
                       double scale, const std::filesystem::path& outDir) {
    const std::string& id = chapter.Characters[index].Id;
    CharacterLook look = CharacterLook::Of(chapter, index, looks);
    SpriteSheet sheet(id);
    auto add = [&](const std::string& name, const Pose& pose) {
        sheet.AddFitted(name, StagePixelsPerUnit, CharacterMargin, PoseAtFeet(look, pose, scale));
    };
    for (int frame = 0; frame < DanceFrames; ++frame) {
        add(LoopFrame(id, frame), DancePose(look, frame));
    }
    add(id + "_Idle_0", IdlePose(false));
    add(id + "_Idle_1", IdlePose(true));
    sheet.AddAlias(id, id + "_Idle_0");
    sheet.Write(outDir);
    WriteController(chapter, id, outDir);
}

void WriteIconSheet(const ChapterRecipe& chapter, const LookRecipe& looks,
                    const std::filesystem::path& outDir) {
    SpriteSheet sheet("Icons_" + chapter.Mode);
    for (size_t i = 0; i < chapter.Characters.size(); ++i) {
        sheet.Add(chapter.Characters[i].Id + "_Icon", IconSize, IconSize, {0.5, 0.5}, 100,
                  [&chapter, i, &looks](cairo_t* cr) {
                      PaintCharacterIcon(cr, chapter, i, looks, IconSize);
                  });
    }
    sheet.Write(outDir);
}

}  // namespace GlimmoArt
