/*
 * Keeps the open overlays in the order they were shown, paints them over the game's draw list, and
 * turns pointer events and the back key into answers. Paint stores the rectangles it drew in each
 * entry, and the hit tests read those, so a banner or toast takes no pointer before its first
 * paint. A press remembers an overlay and a button, and the release goes through Answer only if it
 * lands on that same button. Work that spans calls goes by id rather than by pointer, because
 * entries of the vector move when others come or go.
 */
#include "app/desktop/DesktopPresenter.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace GlimmoApp {

using Engine::IsModal;
using Engine::OverlayId;
using Engine::OverlayKind;

DesktopPresenter::DesktopPresenter(std::function<double()> now, float dpi)
    : _now(std::move(now)), _dpi(dpi) {}

OverlayId DesktopPresenter::Show(Engine::Overlay overlay, AnswerHandler onAnswer) {
    const OverlayId id = _nextId++;
    Open& open = _open.emplace_back();
    open.Id = id;
    open.Content = std::move(overlay);
    open.OnAnswer = std::move(onAnswer);
    open.ShownAt = _now();
    return id;
}

float DesktopPresenter::ProfileDpi(const std::filesystem::path& contentDir,
                                   const std::string& device) {
    Engine::Logger quiet;
    return Engine::Device::LoadProfile(contentDir, device, quiet).Dpi;
}

void DesktopPresenter::Change(OverlayId id, Engine::Overlay overlay) {
    // What was painted last stays the pointer's target until the next paint shows the change.
    if (Open* open = Find(id)) {
        // Only the content is replaced. The handler and ShownAt stay, so a changed toast gets no
        // fresh ToastSeconds and a countdown keeps running from the first Show.
        open->Content = std::move(overlay);
    }
}

void DesktopPresenter::Close(OverlayId id) {
    // A press waiting on this overlay is forgotten, but _held keeps the pointer, so its release is
    // still taken from the game and answers nothing.
    if (_pressed && _pressed->first == id) {
        _pressed.reset();
    }
    std::erase_if(_open, [id](const Open& open) { return open.Id == id; });
}

bool DesktopPresenter::Answer(OverlayId id, int answer) {
    Open* open = Find(id);
    if (!open) {
        return false;
    }
    // Gone before its handler runs: the handler may show, change or close overlays itself.
    AnswerHandler handler = std::move(open->OnAnswer);
    // Close destroys the entry that `open` points to, which is why the handler was moved out
    // first. An overlay shown without a handler closes the same way.
    Close(id);
    if (handler) {
        handler(answer);
    }
    return true;
}

bool DesktopPresenter::Back() {
    for (auto open = _open.rbegin(); open != _open.rend(); ++open) {
        // Overlays that are not modal are passed over. The first modal one from the top decides
        // the result, and nothing beneath it is tried.
        if (!IsModal(open->Content.Kind)) {
            continue;
        }
        // The back key goes to what is on top: an ad or a consent form over a dialog keeps it.
        const OverlayKind kind = open->Content.Kind;
        return (kind == OverlayKind::Dialog || kind == OverlayKind::Message) &&
               Answer(open->Id, -1);
    }
    return false;
}

// Unlike Back, this looks past a full-screen ad to a dialog under it. Content points into _open,
// so it must be used before the next Show, Close or Answer.
std::optional<DesktopPresenter::Answerable> DesktopPresenter::TopAnswerable() const {
    for (auto open = _open.rbegin(); open != _open.rend(); ++open) {
        const OverlayKind kind = open->Content.Kind;
        if (kind == OverlayKind::Dialog || kind == OverlayKind::Message ||
            kind == OverlayKind::ConsentForm) {
            return Answerable{open->Id, &open->Content};
        }
    }
    return std::nullopt;
}

bool DesktopPresenter::HasModal() const {
    return std::any_of(_open.begin(), _open.end(),
                       [](const Open& open) { return IsModal(open.Content.Kind); });
}

void DesktopPresenter::Paint(Engine::DrawList& list) {
    const double now = _now();
    OverlayFrame frame{_dpi, &_pictures, {}};
    for (OverlayId id : PaintOrder()) {
        Open* open = Find(id);
        if (!OnScreen(*open, now)) {
            // A toast whose time is over stays in _open until it is closed or answered. Its old
            // rectangles are dropped so that they do not outlive the picture.
            open->Painted = {};
            continue;
        }
        open->Painted = OverlayPainter::Paint(open->Content, now - open->ShownAt, frame, list);
    }
}

bool DesktopPresenter::HandlePointer(const Engine::PointerEvent& event, int screenHeight) {
    // Events count y up from the bottom, the draw list down from the top: on a screen 800 tall, an
    // event at y 100 becomes 700, which compares directly with the painted rectangles.
    const Engine::Vector2 point{event.Position.X,
                                static_cast<float>(screenHeight) - event.Position.Y};
    const double now = _now();
    switch (event.Phase) {
        case Engine::PointerPhase::Down:
            return PointerDown(event.PointerId, point, now);
        case Engine::PointerPhase::Move:
            return PointerMove(event.PointerId, point, now);
        case Engine::PointerPhase::Up:
            return PointerUp(event.PointerId, point, now);
    }
    return false;
}

bool DesktopPresenter::PointerDown(int pointerId, Engine::Vector2 point, double now) {
    // A press of a pointer still held means its release was lost: that press is over.
    if (_pressed && _pressedPointer == pointerId) {
        _pressed.reset();
    }
    const std::optional<OverlayId> target = TargetAt(point, now);
    // Recorded for the game's presses too, so that later moves and the release follow the owner of
    // the press and not what lies under the pointer by then.
    _held[pointerId] = target.has_value();
    if (!target) {
        return false;
    }
    if (const int button = ButtonAt(*target, point, now); button >= 0) {
        // There is one remembered press for all pointers: a second finger on a button replaces the
        // first finger's press, whose release is then taken but answers nothing.
        _pressed = {*target, button};
        _pressedPointer = pointerId;
    }
    return true;
}

bool DesktopPresenter::PointerMove(int pointerId, Engine::Vector2 point, double now) const {
    if (auto held = _held.find(pointerId); held != _held.end()) {
        // A drag the game started stays the game's, unless something modal came over it.
        return held->second || HasModal();
    }
    // A pointer with no recorded press, such as a hovering mouse, is the overlay's only while it
    // is over one.
    return TargetAt(point, now).has_value();
}

bool DesktopPresenter::PointerUp(int pointerId, Engine::Vector2 point, double now) {
    auto held = _held.find(pointerId);
    if (held == _held.end()) {
        return TargetAt(point, now).has_value();
    }
    const bool ours = held->second;
    _held.erase(held);
    if (!ours) {
        return HasModal();
    }
    if (_pressed && _pressedPointer == pointerId) {
        // The pair is copied out, so it stays valid after the reset. Clearing before Answer leaves
        // no old press behind for whatever the handler does.
        const auto [id, button] = *_pressed;
        _pressed.reset();
        // ButtonAt gives -1 away from the buttons and a remembered button is at least 0, so
        // sliding off before the release cancels the press.
        if (ButtonAt(id, point, now) == button) {
            Answer(id, button);
        }
    }
    return true;
}

int DesktopPresenter::Layer(OverlayKind kind) {
    switch (kind) {
        case OverlayKind::Banner:
            return 0;
        case OverlayKind::Notification:
            return 2;
        default:
            return 1;
    }
}

std::vector<OverlayId> DesktopPresenter::PaintOrder() const {
    std::vector<const Open*> order;
    for (const Open& open : _open) {
        order.push_back(&open);
    }
    // The sort must be stable to keep the order of showing inside a layer: toast, dialog, banner,
    // ad comes out as banner, dialog, ad, toast.
    std::stable_sort(order.begin(), order.end(), [](const Open* a, const Open* b) {
        return Layer(a->Content.Kind) < Layer(b->Content.Kind);
    });
    std::vector<OverlayId> ids;
    for (const Open* open : order) {
        ids.push_back(open->Id);
    }
    return ids;
}

DesktopPresenter::Open* DesktopPresenter::Find(OverlayId id) {
    return const_cast<Open*>(std::as_const(*this).Find(id));
}

const DesktopPresenter::Open* DesktopPresenter::Find(OverlayId id) const {
    auto found =
        std::find_if(_open.begin(), _open.end(), [id](const Open& open) { return open.Id == id; });
    return found == _open.end() ? nullptr : &*found;
}

bool DesktopPresenter::OnScreen(const Open& open, double now) const {
    // The limit itself is already off screen: a toast shown at 10.0 takes pointers up to, but not
    // at, 14.0.
    return open.Content.Kind != OverlayKind::Notification || now - open.ShownAt < ToastSeconds;
}

std::optional<OverlayId> DesktopPresenter::TargetAt(Engine::Vector2 point, double now) const {
    const std::vector<OverlayId> order = PaintOrder();
    for (auto id = order.rbegin(); id != order.rend(); ++id) {
        const Open* open = Find(*id);
        if (!OnScreen(*open, now)) {
            continue;
        }
        // The walk goes front to back, so a toast over a dialog is tried first by its area. The
        // dialog then takes every other point and hides what is beneath it.
        if (IsModal(open->Content.Kind) || open->Painted.Area.Contains(point.X, point.Y)) {
            return open->Id;
        }
    }
    return std::nullopt;
}

int DesktopPresenter::ButtonAt(OverlayId id, Engine::Vector2 point, double now) const {
    const Open* open = Find(id);
    if (!open || !OnScreen(*open, now)) {
        return -1;
    }
    // These are the buttons of the last paint, which may be more than the content has after
    // Change: with three painted and two left, index 2 no longer answers.
    const std::vector<Engine::DrawRect>& buttons = open->Painted.Buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A toast's one button is the toast itself; anything else answers only with a button
        // it still has.
        const bool answers =
            open->Content.Kind == OverlayKind::Notification || i < open->Content.Buttons.size();
        if (answers && buttons[i].Contains(point.X, point.Y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace GlimmoApp
