#pragma once

#include "app/script/DialogAnswerer.h"
#include "engine/backend/headless/HeadlessPresenter.h"

namespace GlimmoApp {

// Presses the buttons of the dialogs, messages and consent forms the headless presenter holds.
class HeadlessDialogs final : public DialogAnswerer {
public:
    explicit HeadlessDialogs(Engine::HeadlessPresenter& presenter) : _presenter(presenter) {}

    std::optional<std::string> CannotPress(int button) const override;
    void Press(int button) override;

private:
    const Engine::HeadlessPresenter::Shown* Top() const;

    Engine::HeadlessPresenter& _presenter;
};

}  // namespace GlimmoApp
