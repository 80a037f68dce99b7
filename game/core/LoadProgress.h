#pragma once

#include <memory>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Engine {
class RectTransform;
class SceneLoadOperation;
class Text;
}  // namespace Engine

namespace GlimmoEncore {

// On the loading panel: how far the scene change it stands for has come, as a bar's fill and
// a label ("Loading 40%"). The loader first waits (the delay its callers give, `waitSeconds`
// of game time) and then loads the next scene over a few frames; the wait fills the bar up to
// `waitShare` and the load itself the rest, so the bar moves from the moment the panel shows.
// Each showing of the panel starts again at 0, and the progress only rises while it is shown.
class LoadProgress final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.LoadProgress")
public:
    // A scene load reports 0.9 once the scene is built, 1 once it is in place.
    static constexpr float OperationProgressMultiplier = 0.9f;

    // The bar's fill: it spans the bar from its left edge, as wide as the progress.
    Engine::Ref<Engine::RectTransform> fill;
    Engine::Ref<Engine::Text> label;
    float waitSeconds = 5;
    float waitShare = 0.9f;

    void Reflect(Engine::Reflector& reflector) override;

    // 0 to 1.
    float Progress() const { return _progress; }
    // "Loading 40%": the progress in whole percent, rounded down so 100 means done.
    static std::string LabelText(float progress);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float WaitFraction() const;
    // Of the load under way; none before it has begun.
    float LoadFraction();
    void Show();

    float _progress = 0;
    float _waited = 0;
    std::shared_ptr<const Engine::SceneLoadOperation> _load;
};

}  // namespace GlimmoEncore
