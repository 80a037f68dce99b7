/*
 * Draws the scene and the open overlays in software and saves the picture to a file. NoteOverlays
 * remembers when each open overlay was first seen, and Save turns that into the age the painter
 * needs. Calling NoteOverlays on frames that save nothing keeps those ages true; otherwise an
 * overlay would look new in the first picture that shows it.
 */
#include "app/headless/HeadlessScreenshots.h"

#include <algorithm>

#include "app/present/OverlayPainter.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/device/Device.h"
#include "engine/render/SceneDrawList.h"

namespace GlimmoApp {

namespace {

// Banners lie under everything, notifications over everything, the rest in the order shown.
int Layer(Engine::OverlayKind kind) {
    switch (kind) {
        case Engine::OverlayKind::Banner:
            return 0;
        case Engine::OverlayKind::Notification:
            return 2;
        default:
            return 1;
    }
}

}  // namespace

HeadlessScreenshots::HeadlessScreenshots(Engine::HeadlessDriver& driver) : _driver(driver) {}

HeadlessScreenshots::~HeadlessScreenshots() = default;

void HeadlessScreenshots::NoteOverlays() {
    const double now = _driver.GetRuntime().GetTime().UnscaledTimeSinceStart();
    // Closed ones leave the presenter's history in time, so what is not open now is let go.
    std::map<Engine::OverlayId, double> seen;
    for (const Engine::HeadlessPresenter::Shown& shown : _driver.Presenter().History()) {
        if (shown.Open) {
            auto known = _firstSeen.find(shown.Id);
            // A known overlay keeps its first time: seen at 12.0 and saved at 15.0, it is painted
            // 3 seconds old, while one first met now has age 0.
            seen[shown.Id] = known == _firstSeen.end() ? now : known->second;
        }
    }
    _firstSeen = std::move(seen);
}

// The pointers lead into the presenter's history, so the result is for use at once, before
// anything is shown or closed.
std::vector<const Engine::HeadlessPresenter::Shown*> HeadlessScreenshots::InPaintOrder() const {
    std::vector<const Engine::HeadlessPresenter::Shown*> open;
    for (const Engine::HeadlessPresenter::Shown& shown : _driver.Presenter().History()) {
        if (shown.Open) {
            open.push_back(&shown);
        }
    }
    std::stable_sort(open.begin(), open.end(), [](const auto* a, const auto* b) {
        return Layer(a->Content.Kind) < Layer(b->Content.Kind);
    });
    return open;
}

bool HeadlessScreenshots::Save(const std::filesystem::path& file) {
    Engine::Runtime& runtime = _driver.GetRuntime();
    const Engine::Device& device = runtime.GetDevice();
    // Gives every open overlay an entry, so the lookup by id below does not insert a time of 0 and
    // paint a new overlay as old as the run.
    NoteOverlays();
    Engine::DrawList list = Engine::BuildSceneDrawList(runtime.GetWorld(), device);
    const double now = runtime.GetTime().UnscaledTimeSinceStart();
    // Looked up at the first save and kept for the later ones.
    if (!_pictures) {
        _pictures = OverlayPictures::Find(runtime.GetResources(), runtime.GetLog());
    }
    OverlayFrame frame{device.Dpi(), &*_pictures, {}};
    for (const Engine::HeadlessPresenter::Shown* shown : InPaintOrder()) {
        OverlayPainter::Paint(shown->Content, now - _firstSeen[shown->Id], frame, list);
    }
    // The frame is made once, at the screen size of that moment, and reused. If making it fails,
    // it stays empty and the next save tries again.
    if (!_offscreen) {
        _offscreen = Engine::SdlOffscreen::Create(device.ScreenWidth(), device.ScreenHeight(),
                                                  runtime.GetLog());
        if (!_offscreen) {
            runtime.GetLog().Error("Cannot save the screenshot " + file.string() +
                                   ": no frame to draw it in");
            return false;
        }
    }
    // The overlays were added to the list after the scene, so they are drawn over it.
    _offscreen->Draw(list);
    return _offscreen->SaveFrame(file);
}

}  // namespace GlimmoApp
