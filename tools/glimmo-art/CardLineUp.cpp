#include "CardLineUp.h"

#include <iterator>

#include "CardArt.h"
#include "CharacterLook.h"
#include "CharacterPainter.h"

namespace GlimmoArt {

namespace {

// Where a card's character stands: which of the chapter's characters, a share of the card's
// width, pixels up from the floor's edge, its scale and the dance step it is caught in. Painted
// back to front: the second and third behind at the sides, the first in front in the middle.
struct CardSpot {
    size_t Character;
    double X, Up, Scale;
    int Step;
};
constexpr CardSpot CardSpots[] = {
    {1, 0.24, 46, 0.27, 6}, {2, 0.76, 46, 0.27, 1}, {0, 0.5, 14, 0.32, 2}};
constexpr CardSpot LoneSpot{0, 0.5, 14, 0.34, 2};

void PaintCardCharacter(cairo_t* cr, const ChapterRecipe& chapter, const LookRecipe& looks,
                        double ground, const CardSpot& spot) {
    CharacterLook look = CharacterLook::Of(chapter, spot.Character, looks);
    PaintCharacter(cr, look, DancePose(look, spot.Step), CardWidth * spot.X, ground - spot.Up,
                   spot.Scale);
}

}  // namespace

void PaintCardLineUp(cairo_t* cr, const ChapterRecipe& chapter, const LookRecipe& looks,
                     double ground) {
    if (chapter.Characters.size() < std::size(CardSpots)) {
        PaintCardCharacter(cr, chapter, looks, ground, LoneSpot);
        return;
    }
    for (const CardSpot& spot : CardSpots) {
        PaintCardCharacter(cr, chapter, looks, ground, spot);
    }
}

}  // namespace GlimmoArt
