#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/runtime/Runtime.h"

namespace Engine {

TweenSystem::TweenSystem(Runtime& runtime) : _runtime(runtime) {
    _runtime.AddFrameHook(FrameStage::Tweens, [this] { Step(_runtime.GetTime().DeltaTime()); });
}

TweenHandle TweenSystem::Add(std::shared_ptr<Tween> tween) {
    TweenHandle handle(tween);
    _tweens.push_back(std::move(tween));
    return handle;
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(),
                                             [](const auto& tween) { return tween->IsActive(); }));
}

void TweenSystem::Step(double delta) {
    if (_stepping) {
        return;  // a completion action cannot step the tweens again from inside
    }
    _stepping = true;
    // Only those made before this step; the list may grow while the actions run.
    size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy: an action may add tweens and move the list's storage.
        std::shared_ptr<Tween> tween = _tweens[i];
        try {
            tween->Advance(delta);
        } catch (const std::exception& error) {
            _runtime.GetLog().Error(std::string("A tween's completion action failed: ") +
                                    error.what());
        }
    }
    std::erase_if(_tweens, [](const auto& tween) { return !tween->IsActive(); });
    _stepping = false;
}

}  // namespace Engine
