/*
 * Composes one chapter's card in layers: a scaled-down backdrop and floor, the characters, a
 * darkening band, then a border. Everything but the border is clipped to a rounded outline, which
 * is built once and reused.
 */
#include "CardArt.h"

#include "Backdrops.h"
#include "Canvas.h"
#include "CardLineUp.h"
#include "Paint.h"

namespace GlimmoArt {

void PaintCard(cairo_t* cr, const ChapterRecipe& chapter, const ChapterLook& look,
               const LookRecipe& looks) {
    double inset = 6, radius = 38;
    RoundedRectangle(cr, inset, inset, CardWidth - 2 * inset, CardHeight - 2 * inset, radius);
    // cairo_clip consumes the current path, so the border needs this copy.
    cairo_path_t* card = cairo_copy_path(cr);
    {
        SavedState saved(cr);
        cairo_clip(cr);
        // The world as a phone shows it, at card height, its middle in view.
        double scale = CardHeight * 0.92 / BackdropFrameHeight;
        {
            SavedState world(cr);
            cairo_translate(cr, CardWidth / 2.0 - BackdropWidth * scale / 2,
                            -BackdropFrameTop * scale);
            cairo_scale(cr, scale, scale);
            PaintBackdrop(cr, chapter, look);
            cairo_translate(cr, 0, BackdropHorizon);
            PaintFloor(cr, chapter, look);
        }
        // Maps the horizon from world to card pixels just as the transform above does, since that
        // transform is already undone here.
        double ground = (BackdropHorizon - BackdropFrameTop) * scale + 18;
        PaintCardLineUp(cr, chapter, looks, ground);
        VerticalGradient(cr, 0, CardHeight - 120, CardWidth, 120,
                         {{0, Colour{0, 0, 0, 0}},
                          {0.45, chapter.Palette.Background.Darker(0.4).WithAlpha(0.85)},
                          {1, chapter.Palette.Background.Darker(0.55)}});
    }
    // The clip has ended, so the full 8 pixel line shows: 4 fall outside the outline, within the 6
    // pixel inset.
    cairo_append_path(cr, card);
    SetSource(cr, chapter.Palette.Light);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_path_destroy(card);
}

}  // namespace GlimmoArt
