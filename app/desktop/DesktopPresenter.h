#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/present/OverlayPainter.h"
#include "engine/device/Device.h"
#include "engine/input/PointerEvent.h"
#include "engine/present/Presenter.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/Runtime.h"

namespace GlimmoApp {

// The overlays of a desktop run, drawn over the game and answered with the mouse or a finger.
// Banners lie under everything else; full-screen ads, forms, dialogs and messages stack in the
// order they came, the newest on top; toasts lie over all and leave the screen by themselves
// after ToastSeconds (the notification stays delivered; only a tap on it answers). Main thread.
class DesktopPresenter final : public Engine::Presenter {
public:
    static constexpr double ToastSeconds = 4.0;

    // `now` gives the runtime's real time in seconds (the countdowns and toasts follow it);
    // `dpi` is the device's screen density.
    DesktopPresenter(std::function<double()> now, float dpi);
    // The screen density of a device profile, for a presenter made before the runtime that
    // reads the profile: the session has already reported what is wrong with it, so this
    // reading stays quiet.
    static float ProfileDpi(const std::filesystem::path& contentDir, const std::string& device);

    Engine::OverlayId Show(Engine::Overlay overlay, AnswerHandler onAnswer) override;
    void Change(Engine::OverlayId id, Engine::Overlay overlay) override;
    void Close(Engine::OverlayId id) override;

    // A pointer event in the device's screen points (pixels, origin bottom-left, y up) on a
    // screen `screenHeight` tall. True when an overlay took it, so the game must not see it: a
    // modal overlay takes every pointer; a banner or toast takes what lands on it. A button
    // answers when it is pressed and released on it.
    bool HandlePointer(const Engine::PointerEvent& event, int screenHeight);
    // The back key: dismisses the top dialog or message (answer -1). False when there was none
    // to dismiss (full-screen ads and consent forms do not go back).
    bool Back();
    // The game's UI shapes the overlays are drawn with; until given, plain rounded fills.
    void SetPictures(OverlayPictures pictures) { _pictures = std::move(pictures); }
    // Draws over the frames of `driver` (the desktop's or the page's) in the game's UI shapes,
    // and takes the pointers that land on an overlay.
    template <class Driver>
    void DrawOver(Driver& driver) {
        Engine::Runtime& runtime = driver.GetRuntime();
        SetPictures(OverlayPictures::Find(runtime.GetResources(), runtime.GetLog()));
        const int screenHeight = runtime.GetDevice().ScreenHeight();
        driver.SetPointerFilter([this, screenHeight](const Engine::PointerEvent& event) {
            return HandlePointer(event, screenHeight);
        });
        driver.SetOverlayPainter([this](Engine::DrawList& list) { Paint(list); });
    }
    // Draws every overlay on screen over what the list holds.
    void Paint(Engine::DrawList& list);

    // The topmost open dialog, message or consent form, for a script's "press".
    struct Answerable {
        Engine::OverlayId Id = 0;
        const Engine::Overlay* Content = nullptr;
    };
    std::optional<Answerable> TopAnswerable() const;
    // Presses button `answer` (or -1 to dismiss) of an open overlay; false if it is not open.
    bool Answer(Engine::OverlayId id, int answer);
    // Whether a modal overlay is up.
    bool HasModal() const;

private:
    struct Open {
        Engine::OverlayId Id = 0;
        Engine::Overlay Content;
        AnswerHandler OnAnswer;
        double ShownAt = 0;
        // Filled in by the last Paint, for hit tests.
        PaintedOverlay Painted;
    };

    // Paint's order, back to front: banners, then the rest as they came, toasts last.
    static int Layer(Engine::OverlayKind kind);
    std::vector<Engine::OverlayId> PaintOrder() const;
    Open* Find(Engine::OverlayId id);
    const Open* Find(Engine::OverlayId id) const;
    // A toast is on screen (and takes pointers) for ToastSeconds; every other kind while open.
    bool OnScreen(const Open& open, double now) const;
    // The topmost overlay a pointer at `point` (list coordinates) lands on: a modal one
    // anywhere, any other on its painted area.
    std::optional<Engine::OverlayId> TargetAt(Engine::Vector2 point, double now) const;
    // The button of overlay `id` painted under `point`, or -1.
    int ButtonAt(Engine::OverlayId id, Engine::Vector2 point, double now) const;
    bool PointerDown(int pointerId, Engine::Vector2 point, double now);
    bool PointerMove(int pointerId, Engine::Vector2 point, double now) const;
    bool PointerUp(int pointerId, Engine::Vector2 point, double now);

    std::function<double()> _now;
    float _dpi;
    OverlayPictures _pictures;
    std::vector<Open> _open;
    Engine::OverlayId _nextId = 1;
    // The overlay and button a press landed on, answered if the release lands there too.
    std::optional<std::pair<Engine::OverlayId, int>> _pressed;
    int _pressedPointer = 0;
    // Pointers held down, each with whether an overlay took its press (else the game has it).
    std::map<int, bool> _held;
};

}  // namespace GlimmoApp
