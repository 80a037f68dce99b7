/*
 * Drives a loading bar and its percentage label from two parts, a timed wait and the scene load
 * itself. OnEnable resets the state, then each Update blends both fractions by waitShare and Show
 * writes the result to whichever widgets are set.
 */
#include "game/core/LoadProgress.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflector.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace GlimmoEncore {

void LoadProgress::Reflect(Engine::Reflector& reflector) {
    reflector.Field("fill", fill);
    reflector.Field("label", label);
    reflector.Field("waitSeconds", waitSeconds);
    reflector.Field("waitShare", waitShare);
}

std::string LoadProgress::LabelText(float progress) {
    // The small nudge stops rounding error from costing a percent: 28.9995 becomes 29.0005 and
    // shows as 29.
    const auto percent =
        static_cast<int>(std::floor(std::clamp(progress, 0.0f, 1.0f) * 100 + 1e-3f));
    return "Loading " + std::to_string(percent) + "%";
}

void LoadProgress::OnEnable() {
    _progress = 0;
    _waited = 0;
    _load.reset();
    Show();
}

void LoadProgress::Update() {
    _waited += static_cast<float>(Engine::CurrentRuntime().GetTime().DeltaTime());
    // Must run before the wait is worked out, since it is what picks up the pending load into
    // _load.
    const float load = LoadFraction();
    // Once the load has begun the wait is over, whatever the clock says.
    const float wait = _load ? 1.0f : WaitFraction();
    const float share = std::clamp(waitShare, 0.0f, 1.0f);
    // The maximum keeps the bar from moving back. With a share of 0.25, a finished wait and a
    // half-done load give 0.25 + 0.75 * 0.5 = 0.625.
    _progress = std::max(_progress, share * wait + (1 - share) * load);
    Show();
}

float LoadProgress::WaitFraction() const {
    return waitSeconds > 0 ? std::min(_waited / waitSeconds, 1.0f) : 1.0f;
}

float LoadProgress::LoadFraction() {
    if (!_load) {
        _load = Engine::CurrentRuntime().Scenes().PendingLoad();
    }
    if (!_load) {
        return 0;
    }
    if (_load->Failed()) {
        // The loader hides the panel next; a failed load does not fill the bar.
        return 0;
    }
    if (_load->IsDone()) {
        return 1;
    }
    return std::clamp(_load->Progress() / OperationProgressMultiplier, 0.0f, 1.0f);
}

void LoadProgress::Show() {
    if (Engine::RectTransform* bar = fill.Get()) {
        bar->SetAnchorMax({_progress, bar->AnchorMax().Y});
    }
    if (Engine::Text* text = label.Get()) {
        text->SetText(LabelText(_progress));
    }
}

}  // namespace GlimmoEncore
