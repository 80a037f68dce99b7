#pragma once

#include <optional>
#include <vector>

#include "engine/present/Presenter.h"

namespace Engine {

// Records the overlays and lets a test or script answer them, as a user would on a phone.
// Nothing closes by itself: a dialog nobody answers stays up. What is open is always kept; of
// what has closed, only the most recent ClosedKept, so a session of days stays flat.
class HeadlessPresenter final : public Presenter {
public:
    static constexpr size_t ClosedKept = 256;

    struct Shown {
        OverlayId Id = 0;
        Overlay Content;
        bool Open = true;
        std::optional<int> Answer;
    };

    OverlayId Show(Overlay overlay, AnswerHandler onAnswer) override;
    void Change(OverlayId id, Overlay overlay) override;
    void Close(OverlayId id) override;

    // Presses button `answer` (or -1 to dismiss) of an open overlay; false if it is not open.
    bool Answer(OverlayId id, int answer);
    // The most recently shown overlay still open, of the given kinds (any kind when empty).
    const Shown* TopOpen(std::vector<OverlayKind> kinds = {}) const;
    // What is open and the most recent of what has closed, in the order they were shown.
    const std::vector<Shown>& History() const { return _shown; }
    std::vector<Shown> OpenOverlays() const;
    // Whether a modal overlay is up (the game then gets no pointer).
    bool HasModal() const;

private:
    Shown* FindOpen(OverlayId id);
    // Forgets the oldest closed overlays beyond ClosedKept.
    void ForgetOldClosed();

    std::vector<Shown> _shown;
    std::vector<std::pair<OverlayId, AnswerHandler>> _handlers;
    OverlayId _nextId = 1;
};

}  // namespace Engine
