#pragma once

#include <optional>
#include <vector>

#include "engine/present/Presenter.h"

namespace Engine {

// Records every overlay and lets a test or script answer it, as a user would on a phone.
// Nothing closes by itself: a dialog nobody answers stays up.
class HeadlessPresenter final : public Presenter {
public:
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
    const std::vector<Shown>& History() const { return _shown; }
    std::vector<Shown> OpenOverlays() const;

private:
    Shown* FindOpen(OverlayId id);

    std::vector<Shown> _shown;
    std::vector<std::pair<OverlayId, AnswerHandler>> _handlers;
    OverlayId _nextId = 1;
};

}  // namespace Engine
