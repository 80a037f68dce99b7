/*
 * Chooses the drawing routine for a character's costume piece in each of three layers. The caller
 * runs the back layer before the body, the under-face layer between body and face, and the front
 * layer last, since later paint covers earlier paint. The mask and the bandana are split between
 * the first two layers; the other pieces named here are drawn in a single layer. All three
 * functions read the same look, so one piece is worn at a time.
 */
#include "CostumePainter.h"

#include "FacewearPainter.h"
#include "HeadwearPainter.h"

namespace GlimmoArt {

// Antennae and horns are drawn wholly here, so the body covers their roots. The mask and bandana
// put only their loose ends here; their bands follow in PaintCostumeUnderFace. Pieces with nothing
// behind the body fall to the default.
void PaintCostumeBack(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    switch (look.Piece) {
        case Costume::Antenna:
            PaintAntennae(cr, look, pose);
            break;
        case Costume::Horns:
            PaintHorns(cr, look);
            break;
        case Costume::Mask:
            PaintMaskTails(cr, look, pose);
            break;
        case Costume::Bandana:
            PaintBandanaKnot(cr, look, pose);
            break;
        default:
            break;
    }
}

// These pieces lie on the body but must not hide the eyes or mouth, so they go down before the
// face. Any other piece draws nothing here.
void PaintCostumeUnderFace(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    if (look.Piece == Costume::Mask) {
        PaintMaskBand(cr, look);
    } else if (look.Piece == Costume::Bandana) {
        PaintBandanaBand(cr, look);
    } else if (look.Piece == Costume::Scarf) {
        PaintScarf(cr, look, pose);
    }
}

void PaintCostumeFront(cairo_t* cr, const CharacterLook& look, const Pose& pose) {
    switch (look.Piece) {
        case Costume::Headphones:
            PaintHeadphones(cr, look);
            break;
        case Costume::Cap:
            PaintCap(cr, look, pose);
            break;
        case Costume::Glasses:
            PaintGlasses(cr, look);
            break;
        case Costume::Beanie:
            PaintBeanie(cr, look, pose);
            break;
        case Costume::Hair:
            PaintHair(cr, look, pose);
            break;
        case Costume::Hat:
            PaintTopHat(cr, look, pose);
            break;
        case Costume::Bow:
            PaintBow(cr, look, pose);
            break;
        case Costume::Flower:
            PaintFlower(cr, look, pose);
            break;
        case Costume::Crown:
            PaintCrown(cr, look, pose);
            break;
        case Costume::Shades:
            PaintShades(cr, look);
            break;
        case Costume::Beret:
            PaintBeret(cr, look, pose);
            break;
        case Costume::Visor:
            PaintVisor(cr, look);
            break;
        case Costume::Mohawk:
            PaintMohawk(cr, look, pose);
            break;
        case Costume::Sunhat:
            PaintSunhat(cr, look, pose);
            break;
        case Costume::Goggles:
            PaintGoggles(cr, look);
            break;
        case Costume::Helmet:
            PaintHelmet(cr, look);
            break;
        case Costume::Nightcap:
            PaintNightcap(cr, look, pose);
            break;
        case Costume::Halo:
            PaintHalo(cr, look, pose);
            break;
        case Costume::Earmuffs:
            PaintEarmuffs(cr, look);
            break;
        // These pieces are finished in the earlier layers. Naming them in place of a default lets
        // a compiler that checks enum switches report a newly added piece that has no case.
        case Costume::Mask:
        case Costume::Antenna:
        case Costume::Horns:
        case Costume::Scarf:
        case Costume::Bandana:
            break;
    }
}

}  // namespace GlimmoArt
