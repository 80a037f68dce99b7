#include "ChapterArt.h"

#include "Backdrops.h"
#include "CardArt.h"
#include "CharacterArt.h"
#include "SpriteSheet.h"

namespace GlimmoArt {

void WriteChapterArt(const ChapterRecipe& chapter, const LookRecipe& looks,
                     const std::filesystem::path& outDir) {
    double scale = CharacterScale(chapter, looks);
    for (size_t i = 0; i < chapter.Characters.size(); ++i) {
        WriteCharacterArt(chapter, i, looks, scale, outDir);
    }
    WriteIconSheet(chapter, looks, outDir);
    const ChapterLook& look = looks.OfChapter(chapter.Mode);
    // Shown full screen at 108 pixels a unit: the backdrop is the screen, the floor's top edge
    // is where the slots stand.
    SpriteSheet sheet("Chapter_" + chapter.Mode);
    sheet.Add("Background_" + chapter.Mode, BackdropWidth, BackdropHeight, {0.5, 0.5}, 108,
              [&](cairo_t* cr) { PaintBackdrop(cr, chapter, look); });
    sheet.Add("Floor_" + chapter.Mode, FloorWidth, FloorHeight, {0.5, 1}, 108,
              [&](cairo_t* cr) { PaintFloor(cr, chapter, look); });
    sheet.Add("Card_" + chapter.Mode, CardWidth, CardHeight, {0.5, 0.5}, 100,
              [&](cairo_t* cr) { PaintCard(cr, chapter, look, looks); });
    sheet.Write(outDir);
}

}  // namespace GlimmoArt
