#pragma once

#include <algorithm>

#include "engine/object/Component.h"

namespace Engine {

class GameObject;

// Opacity and interaction for a whole subtree, its own object included. Nested groups multiply
// their alphas; any group that is not interactable (or does not block raycasts) makes its
// subtree so. Only enabled groups on active objects count.
//
// Content fields: "alpha", "interactable", "blocksRaycasts".
class CanvasGroup final : public Component {
    ENGINE_TYPE("Engine.CanvasGroup")
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }

    // What the groups at and above an object allow it.
    static float GroupAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);

    void Reflect(Reflector& reflector) override;

protected:
    // What the subtree allows changes with the group's own state: tell it.
    void OnEnable() override { TellSubtree(); }
    void OnDisable() override { TellSubtree(); }

private:
    void TellSubtree();

    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace Engine
