#include "CardLineUp.h"

#include <algorithm>
#include <iterator>

#include "CardArt.h"
#include "CharacterLook.h"
#include "CharacterPainter.h"

namespace GlimmoArt {

namespace {

// Where a card's character stands: a share of the card's width, pixels up from the floor's
// edge, its scale and the dance step it is caught in. The first stands behind in the middle,
// the next two in front at the sides.
struct CardSpot {
    double X, Up, Scale;
    int Step;
};
constexpr CardSpot CardSpots[] = {{0.5, 30, 0.3, 2}, {0.25, -8, 0.33, 6}, {0.75, -8, 0.33, 1}};
constexpr CardSpot LoneSpot{0.5, 0, 0.34, 2};

}  // namespace

void PaintCardLineUp(cairo_t* cr, const ChapterRecipe& chapter, const LookRecipe& looks,
                     double ground) {
    size_t shown = std::min(std::size(CardSpots), chapter.Characters.size());
    for (size_t i = 0; i < shown; ++i) {
        const CardSpot& spot = shown == 1 ? LoneSpot : CardSpots[i];
        CharacterLook look = CharacterLook::Of(chapter, i, looks);
        PaintCharacter(cr, look, DancePose(look, spot.Step), CardWidth * spot.X, ground - spot.Up,
                       spot.Scale);
    }
}

}  // namespace GlimmoArt
