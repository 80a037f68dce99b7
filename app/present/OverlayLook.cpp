#include "app/present/OverlayLook.h"

#include <algorithm>
#include <cmath>

#include "app/present/AdLook.h"

namespace GlimmoApp::OverlayLook {

namespace {

float LinearChannel(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Engine::Color colour) {
    return 0.2126f * LinearChannel(colour.R) + 0.7152f * LinearChannel(colour.G) +
           0.0722f * LinearChannel(colour.B);
}

}  // namespace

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

float Contrast(Engine::Color a, Engine::Color b) {
    const float lighter = std::max(Luminance(a), Luminance(b));
    const float darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05f) / (darker + 0.05f);
}

Engine::Color InkOn(Engine::Color background) {
    return Contrast(Ink(), background) >= Contrast(DarkInk(), background) ? Ink() : DarkInk();
}

}  // namespace GlimmoApp::OverlayLook
