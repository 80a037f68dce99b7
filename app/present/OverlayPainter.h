#pragma once

#include <vector>

#include "app/present/OverlayPictures.h"
#include "engine/present/Presenter.h"
#include "engine/render/DrawList.h"

namespace GlimmoApp {

// Where a painted overlay landed on the screen, for hit tests: its whole area and each button's
// rectangle, in the order of the overlay's buttons.
struct PaintedOverlay {
    Engine::DrawRect Area;
    std::vector<Engine::DrawRect> Buttons;
    // It covers the game and takes every pointer (a full-screen ad, a consent form, a dialog or
    // message); a banner or a toast takes only what lands on it.
    bool Modal = false;
};

// What the overlays of one frame share. `Dpi` is the screen's density, which turns a banner's
// size in points into pixels (dpi / 160 pixels a point, as on a phone); `Pictures` the game's UI
// shapes (none: plain rounded fills). Paint a frame's banners first: each one painted adds its
// rectangle to `Banners`, and the cards and toasts painted after it keep clear of them.
struct OverlayFrame {
    float Dpi = 160;
    const OverlayPictures* Pictures = nullptr;
    std::vector<Engine::DrawRect> Banners;
};

// Draws what the platform shows over the game, in the screen's pixels of the list, in the
// game's own look (its night sky, violet cards, orange and violet pill buttons, rounded
// corners, its display face for titles and buttons):
// - a full-screen test ad: a card in the network's colour with the network's name, the ad's
//   kind, a countdown of its duration, a close button, and the reward line of a rewarded ad;
// - a banner or MREC view, at its size and position, while it is on screen;
// - the consent form, dialogs and messages: a dimmed game, a card with the title, the text
//   and a button per answer;
// - a delivered notification: a toast at the top.
// `shownFor` is the real time it has been up, in seconds. Nothing is kept between frames, so
// the desktop presenter and headless screenshots draw the same.
class OverlayPainter {
public:
    static PaintedOverlay Paint(const Engine::Overlay& overlay, double shownFor,
                                OverlayFrame& frame, Engine::DrawList& list);
    // One overlay on its own: no banners to keep clear of, plain rounded shapes.
    static PaintedOverlay Paint(const Engine::Overlay& overlay, double shownFor, float dpi,
                                Engine::DrawList& list);
};

}  // namespace GlimmoApp
