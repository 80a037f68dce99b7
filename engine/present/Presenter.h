#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

enum class OverlayKind { FullScreenAd, Banner, ConsentForm, Dialog, Message, Notification };

const char* OverlayKindName(OverlayKind kind);
// A full-screen ad, a consent form, a dialog or a message: while one is up, the game under it
// gets no pointer at all, as on a phone. Banners and notifications leave the rest of the
// screen to the game.
bool IsModal(OverlayKind kind);

// Something the platform draws over the game: a full-screen ad, a banner view, a consent form,
// a dialog, a notification.
struct Overlay {
    OverlayKind Kind = OverlayKind::Dialog;
    std::string Title;
    std::string Text;
    std::vector<std::string> Buttons;
    // What else the drawing needs: network, ad format, size, position, countdown, reward line.
    nlohmann::ordered_json Details = nlohmann::ordered_json::object();
};

using OverlayId = uint64_t;

// The seam through which services show overlays. Main thread only. The desktop backend draws
// them; the headless one records them and lets a test or script answer.
class Presenter {
public:
    // Answer: the index of the pressed button, or -1 when the overlay was dismissed.
    using AnswerHandler = std::function<void(int answer)>;

    virtual ~Presenter() = default;

    virtual OverlayId Show(Overlay overlay, AnswerHandler onAnswer) = 0;
    // The service changed what it shows (a banner moved, hidden or shown again).
    virtual void Change(OverlayId id, Overlay overlay) = 0;
    // The service took it away itself; no answer follows.
    virtual void Close(OverlayId id) = 0;
};

}  // namespace Engine
