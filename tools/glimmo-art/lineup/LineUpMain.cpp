// glimmo-art-lineup: every chapter's characters side by side, calm and mid-dance, with its
// card, in one picture a chapter, to judge the line-ups by eye without running the game.
//   glimmo-art-lineup --content DIR --out DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/glimmo-art/ArtError.h"
#include "tools/glimmo-art/Canvas.h"
#include "tools/glimmo-art/CardArt.h"
#include "tools/glimmo-art/ChapterRecipe.h"
#include "tools/glimmo-art/CharacterLook.h"
#include "tools/glimmo-art/CharacterPainter.h"
#include "tools/glimmo-art/LookRecipe.h"
#include "tools/glimmo-art/Paint.h"
#include "tools/glimmo-art/PngFile.h"

namespace {

using namespace GlimmoArt;

constexpr double LineUpScale = 0.5;
constexpr int Column = 240, RowHeight = 330, Columns = 6;

// The characters in rows of Columns, calm above and mid-dance below, the card to the right.
void PaintLineUp(const ChapterRecipe& chapter, const LookRecipe& looks,
                 const std::filesystem::path& file) {
    int count = static_cast<int>(chapter.Characters.size());
    // Rounds up, so a part-filled row still gets its height: 6 characters give 1 row, 7 give 2.
    int rows = (count + Columns - 1) / Columns;
    // The extra 40 leaves 20 on either side of the card. The height holds two blocks of rows, one
    // for each pose.
    Canvas canvas(Column * Columns + CardWidth + 40, 2 * rows * RowHeight);
    cairo_t* cr = canvas.Context();
    VerticalGradient(cr, 0, 0, canvas.Width(), canvas.Height(),
                     {{0, chapter.Palette.Background.Lighter(0.08)},
                      {1, chapter.Palette.Background.Darker(0.2)}});
    for (int i = 0; i < count; ++i) {
        CharacterLook look = CharacterLook::Of(chapter, static_cast<size_t>(i), looks);
        // The middle of the character's column: i = 7 falls in column 1, at 240 * 1.5 = 360.
        double x = Column * (i % Columns + 0.5);
        // The feet stand 20 above the lower edge of the row: i = 7 is in the second row, at 330 *
        // 2 - 20 = 640.
        double ground = RowHeight * (i / Columns + 1) - 20;
        PaintCharacter(cr, look, IdlePose(false), x, ground, LineUpScale);
        // Shifted down by one whole block, so each dancer stands straight below its calm self:
        // with 2 rows, 640 becomes 1300.
        PaintCharacter(cr, look, DancePose(look, 2), x, ground + rows * RowHeight, LineUpScale);
    }
    SavedState saved(cr);
    // Moves the origin to the card's top left corner, past the columns and centred in the height,
    // because PaintCard is given no position.
    cairo_translate(cr, Column * Columns + 20, (canvas.Height() - CardHeight) / 2.0);
    PaintCard(cr, chapter, looks.OfChapter(chapter.Mode), looks);
    WritePng(canvas.Surface(), file);
}

// Returns the argument that follows the first match of name. A name in last place has no value and
// counts as absent, and arguments that nobody asks for are ignored without a message.
std::optional<std::string> Argument(int argc, char** argv, const std::string& name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return std::string(argv[i + 1]);
        }
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    auto content = Argument(argc, argv, "--content");
    auto out = Argument(argc, argv, "--out");
    // Bad usage exits with 2 and a failure while reading or painting with 1, so a script can tell
    // them apart.
    if (!content || !out) {
        std::fprintf(stderr, "usage: glimmo-art-lineup --content DIR --out DIR\n");
        return 2;
    }
    try {
        // Read once and shared by all chapters.
        LookRecipe looks = ReadLookRecipe(*content);
        std::filesystem::create_directories(*out);
        for (const ChapterRecipe& chapter : ReadChapterRecipes(*content, std::nullopt)) {
            // The mode alone tells the pictures apart. Those written before a later chapter fails
            // stay in the folder.
            PaintLineUp(chapter, looks,
                        std::filesystem::path(*out) / ("LineUp_" + chapter.Mode + ".png"));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "glimmo-art-lineup: %s\n", error.what());
        return 1;
    }
    return 0;
}
