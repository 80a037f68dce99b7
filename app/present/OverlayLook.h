#pragma once

#include "engine/core/Math.h"

namespace GlimmoApp {

// The game's own look for what the platform draws over it: the faces and colours of its menus,
// so a dialog or a test ad reads as part of the game rather than a grey system box.
namespace OverlayLook {

// Titles and buttons in the game's rounded display face; where it is not installed the canvas
// sets them in DejaVu Sans Bold. Body text in DejaVu Sans.
inline constexpr const char* DisplayFont = "Comfortaa-Bold";
inline constexpr const char* BodyFont = "DejaVuSans";

// The night sky behind the menus, under a full-screen test ad.
Engine::Color Night();
// A dialog's, form's or toast's card: the settings panel's deep violet, opaque.
Engine::Color Card();
// Text on the card.
Engine::Color Ink();
Engine::Color SoftInk();
// Text on light colours (the orange button, a bright network colour).
Engine::Color DarkInk();
// The start screen's play button: a dialog's first answer.
Engine::Color Primary();
// The start screen's other buttons: the rest of the answers, and every answer of a consent
// form, which offers its choices alike.
Engine::Color Secondary();
// Over the game while a card waits for an answer.
Engine::Color Dim();

// Corner radius of cards and buttons, as a share of the screen's short side.
inline constexpr float CardCorner = 0.035f;
inline constexpr float ButtonCorner = 0.5f;  // of the button's height: a pill

// Ink or DarkInk, whichever reads better on `background`.
Engine::Color InkOn(Engine::Color background);

}  // namespace OverlayLook

}  // namespace GlimmoApp
