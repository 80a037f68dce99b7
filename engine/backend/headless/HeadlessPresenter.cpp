/*
 * Keeps each overlay as a record in _shown and its answer handler apart in _handlers, tied by id.
 * Show adds to both. Close and Answer each mark the record closed, drop the handler and trim old
 * closed records, but only Answer calls the handler. The queries read _shown alone, where position
 * is the order of showing.
 */
#include "engine/backend/headless/HeadlessPresenter.h"

#include <algorithm>

namespace Engine {

OverlayId HeadlessPresenter::Show(Overlay overlay, AnswerHandler onAnswer) {
    OverlayId id = _nextId++;
    _shown.push_back({id, std::move(overlay), true, std::nullopt});
    _handlers.emplace_back(id, std::move(onAnswer));
    return id;
}

// The pointer leads into _shown, so it is good only until a record is added or removed.
HeadlessPresenter::Shown* HeadlessPresenter::FindOpen(OverlayId id) {
    auto it = std::find_if(_shown.begin(), _shown.end(),
                           [&](const Shown& s) { return s.Id == id && s.Open; });
    return it == _shown.end() ? nullptr : &*it;
}

void HeadlessPresenter::Change(OverlayId id, Overlay overlay) {
    if (Shown* shown = FindOpen(id)) {
        shown->Content = std::move(overlay);
    }
}

// The handler is dropped uncalled, and an id that is not open is ignored.
void HeadlessPresenter::Close(OverlayId id) {
    if (Shown* shown = FindOpen(id)) {
        shown->Open = false;
        std::erase_if(_handlers, [&](const auto& handler) { return handler.first == id; });
        ForgetOldClosed();
    }
}

void HeadlessPresenter::ForgetOldClosed() {
    size_t closed =
        std::count_if(_shown.begin(), _shown.end(), [](const Shown& shown) { return !shown.Open; });
    // Runs from the oldest shown: with 258 closed, the first two closed ones go and 256 stay. Age
    // counts from showing, not closing, so an early overlay that closes late can be forgotten at
    // once.
    std::erase_if(_shown, [&closed](const Shown& shown) {
        if (shown.Open || closed <= ClosedKept) {
            return false;
        }
        --closed;
        return true;
    });
}

bool HeadlessPresenter::Answer(OverlayId id, int answer) {
    Shown* shown = FindOpen(id);
    if (!shown) {
        return false;
    }
    shown->Open = false;
    shown->Answer = answer;
    auto it = std::find_if(_handlers.begin(), _handlers.end(),
                           [&](const auto& handler) { return handler.first == id; });
    // Moved out before its entry is erased, and called only after all bookkeeping is done: a
    // handler that calls Show may reallocate both vectors, so neither `shown` nor `it` may be used
    // past that point.
    AnswerHandler handler = it == _handlers.end() ? nullptr : std::move(it->second);
    if (it != _handlers.end()) {
        _handlers.erase(it);
    }
    ForgetOldClosed();
    if (handler) {
        handler(answer);  // may show further overlays
    }
    return true;
}

const HeadlessPresenter::Shown* HeadlessPresenter::TopOpen(std::vector<OverlayKind> kinds) const {
    for (auto it = _shown.rbegin(); it != _shown.rend(); ++it) {
        bool kindMatches =
            kinds.empty() || std::find(kinds.begin(), kinds.end(), it->Content.Kind) != kinds.end();
        if (it->Open && kindMatches) {
            return &*it;
        }
    }
    return nullptr;
}

bool HeadlessPresenter::HasModal() const {
    return std::any_of(_shown.begin(), _shown.end(), [](const Shown& shown) {
        return shown.Open && IsModal(shown.Content.Kind);
    });
}

std::vector<HeadlessPresenter::Shown> HeadlessPresenter::OpenOverlays() const {
    std::vector<Shown> open;
    std::copy_if(_shown.begin(), _shown.end(), std::back_inserter(open),
                 [](const Shown& s) { return s.Open; });
    return open;
}

}  // namespace Engine
