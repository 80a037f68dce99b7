/*
 * Fixed opaque colours for the overlays, with a half-transparent black for dimming and a choice of
 * text colour by contrast.
 */
#include "app/present/OverlayLook.h"

#include "app/present/AdLook.h"
#include "engine/core/ColorContrast.h"

namespace GlimmoApp::OverlayLook {

Engine::Color Night() {
    return AdLook::Rgb(0x14102a);
}

Engine::Color Card() {
    return AdLook::Rgb(0x2a2150);
}

Engine::Color Ink() {
    return Engine::Color::White();
}

Engine::Color SoftInk() {
    return AdLook::Rgb(0xe4dcf5);
}

Engine::Color DarkInk() {
    return AdLook::Rgb(0x1d1433);
}

Engine::Color Primary() {
    return AdLook::Rgb(0xf2a65a);
}

Engine::Color Secondary() {
    return AdLook::Rgb(0x6b5b95);
}

Engine::Color Dim() {
    return {0, 0, 0, 0.5f};
}

// Weighs both inks against the actual background, so a new fill colour needs no ink picked by
// hand; a tie goes to Ink.
Engine::Color InkOn(Engine::Color background) {
    return Engine::ContrastRatio(Ink(), background) >= Engine::ContrastRatio(DarkInk(), background)
               ? Ink()
               : DarkInk();
}

}  // namespace GlimmoApp::OverlayLook
