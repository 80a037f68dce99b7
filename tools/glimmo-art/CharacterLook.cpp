#include "CharacterLook.h"

#include <cmath>

namespace GlimmoArt {

namespace {

double Distance(const Colour& a, const Colour& b) {
    double dr = a.R - b.R, dg = a.G - b.G, db = a.B - b.B;
    return std::sqrt(dr * dr * 0.3 + dg * dg * 0.59 + db * db * 0.11);
}

}  // namespace

CharacterLook CharacterLook::Of(const ChapterRecipe& chapter, size_t index,
                                const LookRecipe& looks) {
    const CharacterRecipe& character = chapter.Characters[index];
    const CharacterLookRecipe& recipe = character.Look;
    CharacterLook look;
    look.Family = character.Family;
    look.Body = BodyGeometry(recipe.Body, recipe.Width, recipe.Height);
    look.Piece = character.Piece;
    look.Dance = &looks.Of(character.Family);
    look.BodyColour = recipe.BodyColour.WithAlpha(1);
    look.Outline = look.BodyColour.Mix(Colour{0.12, 0.06, 0.2, 1}, 0.62);
    look.Belly = look.BodyColour.Mix(chapter.Palette.Light, 0.45);
    look.Cheek = Colour{1.0, 0.45, 0.55, 0.5};
    // The accents in turn, so costumes vary along the tray; but one too close to the body gives
    // way to the accent farthest from it, so the costume reads at a glance.
    const ChapterPalette& palette = chapter.Palette;
    look.CostumeColour = palette.Accent(index);
    if (Distance(look.CostumeColour, look.BodyColour) < 0.25) {
        for (const Colour& accent : palette.Accents) {
            if (Distance(accent, look.BodyColour) > Distance(look.CostumeColour, look.BodyColour)) {
                look.CostumeColour = accent;
            }
        }
    }
    if (Distance(look.CostumeColour, look.BodyColour) < 0.18) {
        look.CostumeColour = look.BodyColour.Luminance() > 0.5 ? look.BodyColour.Darker(0.45)
                                                               : look.BodyColour.Lighter(0.55);
    }
    look.CostumeTrim = look.CostumeColour.Luminance() > 0.55 ? look.CostumeColour.Darker(0.35)
                                                             : chapter.Palette.Light;
    return look;
}

Pose IdlePose(bool blink) {
    Pose pose;
    pose.Blink = blink;
    pose.ArmLeft = pose.ArmRight = 0.32;
    return pose;
}

Pose DancePose(const CharacterLook& look, int step) {
    // Per quarter beat: landing squashed on the beat, springing up stretched, the top, falling.
    constexpr double Lift[4] = {0, 22, 32, 16};
    constexpr double ScaleX[4] = {1.09, 0.95, 0.98, 1.0};
    constexpr double ScaleY[4] = {0.9, 1.06, 1.03, 1.0};
    constexpr double Lean[4] = {0.02, 0.06, 0.09, 0.06};
    constexpr double ArmUp[4] = {2.5, 2.15, 1.75, 1.3};
    constexpr double ArmDown[4] = {0.55, 0.7, 0.9, 0.75};
    int s = step % 4;
    // The first beat leans and reaches to the left, the second to the right.
    double side = step < 4 ? -1 : 1;
    Pose pose;
    pose.Step = step;
    pose.Lift = Lift[s];
    pose.ScaleX = ScaleX[s];
    pose.ScaleY = ScaleY[s];
    pose.Lean = side * Lean[s];
    pose.ArmLeft = side < 0 ? ArmUp[s] : ArmDown[s];
    pose.ArmRight = side > 0 ? ArmUp[s] : ArmDown[s];
    double footUp = (s == 1 || s == 2) ? 14 : 0;
    pose.FootLeft = side < 0 ? footUp : 0;
    pose.FootRight = side > 0 ? footUp : 0;
    pose.Mouth = look.Dance ? look.Dance->Mouth[static_cast<size_t>(step)] : 0;
    pose.Squint = look.Dance ? look.Dance->Squint[static_cast<size_t>(step)] : 0;
    pose.LookX = side * 0.6;
    pose.LookY = s == 2 ? 0.35 : 0;
    // The costume lags behind the body's lean.
    pose.Sway = -side * (s == 0 ? 0.2 : s == 3 ? 0.9 : 0.6);
    return pose;
}

}  // namespace GlimmoArt
