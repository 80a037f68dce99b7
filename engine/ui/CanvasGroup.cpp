/*
 * Works out what canvas groups allow an object by walking from it up to its topmost parent and
 * folding each live group into one result: alphas multiply, flags are and-ed. Nothing is cached,
 * so a query reflects the groups as they are at that moment. A change of interactability is
 * broadcast to the group's subtree through the world.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/reflect/Reflector.h"

namespace Engine {

namespace {
// A disabled group is skipped, but the walk still goes on to the groups above it.
template <class Visit>
void ForEachLiveGroup(const GameObject& object, Visit&& visit) {
    for (const GameObject* at = &object; at; at = at->Parent()) {
        at->ForEachComponent<CanvasGroup>([&](CanvasGroup& group) {
            if (group.IsActiveAndEnabled()) {
                visit(group);
            }
        });
    }
}
}  // namespace

void CanvasGroup::Reflect(Reflector& reflector) {
    reflector.Field("alpha", _alpha);
    reflector.Field("interactable", _interactable);
    reflector.Field("blocksRaycasts", _blocksRaycasts);
}

// Broadcasts only for a real change on a live group. A disabled group counts for nothing, and
// enabling it tells the subtree anyway.
void CanvasGroup::SetInteractable(bool interactable) {
    if (interactable == _interactable) {
        return;
    }
    _interactable = interactable;
    if (IsActiveAndEnabled()) {
        TellSubtree();
    }
}

void CanvasGroup::TellSubtree() {
    GetGameObject().GetWorld().BroadcastCanvasGroupChanged(GetGameObject());
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float alpha = 1;
    // Nested groups at 0.5 and 0.5 give 0.25; with no live group the result stays 1.
    ForEachLiveGroup(object, [&](const CanvasGroup& group) { alpha *= group._alpha; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachLiveGroup(object, [&](const CanvasGroup& group) { allowed &= group._interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachLiveGroup(object, [&](const CanvasGroup& group) { allowed &= group._blocksRaycasts; });
    return allowed;
}

}  // namespace Engine
