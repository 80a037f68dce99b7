#pragma once

#include "BodyGeometry.h"
#include "ChapterRecipe.h"
#include "Colour.h"
#include "LookRecipe.h"

namespace GlimmoArt {

// Everything a character's pictures share: its body, its colours and its costume.
struct CharacterLook {
    Role Family = Role::Beats;
    BodyGeometry Body{BodyShape::Ball};
    Costume Piece = Costume::Headphones;
    Colour BodyColour;
    Colour Outline;
    Colour Belly;
    Colour Cheek;
    Colour CostumeColour;
    Colour CostumeTrim;
    Colour Ink{0.13, 0.1, 0.2, 1};  // pupils and the mouth's line
    const RoleLook* Dance = nullptr;

    // The look of the index-th character of chapter: the body and colour its recipe gives it,
    // the role's dance and detail, and the costume in the accent that stands out most against
    // the body.
    static CharacterLook Of(const ChapterRecipe& chapter, size_t index, const LookRecipe& looks);
};

// The pose of one picture: how the body hops, squashes, leans and moves its face and limbs.
struct Pose {
    double Lift = 0;                         // pixels off the ground
    double ScaleX = 1, ScaleY = 1;           // squash and stretch about the feet
    double Lean = 0;                         // radians, positive leans right
    double ArmLeft = 0.45, ArmRight = 0.45;  // radians from hanging straight down
    double FootLeft = 0, FootRight = 0;      // pixels a foot is raised
    double Mouth = 0;                        // 0 a smile … 1 wide open
    double Squint = 0;                       // 0 open eyes … 1 happy closed arcs
    bool Blink = false;
    double LookX = 0, LookY = 0;  // where the pupils look, -1 … 1
    double Sway = 0;              // the costume's lagging swing, -1 … 1
    int Step = -1;                // the dance step (for sparkles), -1 when not dancing
};

// The calm standing pose, eyes open or blinking.
Pose IdlePose(bool blink);
// Step 0 … 7 of the two-beat dance, four steps a beat; 0 and 4 land on the beat.
Pose DancePose(const CharacterLook& look, int step);

}  // namespace GlimmoArt
