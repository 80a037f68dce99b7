/*
 * Flattens the UI into one list in drawing order. Root canvases are gathered and sorted, then each
 * one's object tree is walked depth first, adding graphics as they are met. The combined state of
 * the canvas groups travels down with the walk, so the groups above a graphic need not be searched
 * again for each one.
 */
#include "engine/ui/DrawOrder.h"

#include <algorithm>

#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {
// The defaults are the neutral values: combining them with a group gives that group's own
// settings.
struct GroupState {
    float Alpha = 1;
    bool BlocksRaycasts = true;
    bool Interactable = true;
};

// The group state is passed by value, so a group affects its own object and its descendants but
// not its siblings. Groups are folded in before graphics are added, so the order of components on
// the object does not matter. Graphics under a nested canvas are listed with the outer root.
void Walk(GameObject& object, Canvas& root, GroupState groups, std::vector<UiDrawItem>& items) {
    object.ForEachComponent<CanvasGroup>([&](CanvasGroup& group) {
        if (group.IsActiveAndEnabled()) {
            groups.Alpha *= group.Alpha();
            groups.BlocksRaycasts = groups.BlocksRaycasts && group.BlocksRaycasts();
            groups.Interactable = groups.Interactable && group.Interactable();
        }
    });
    object.ForEachComponent<Graphic>([&](Graphic& graphic) {
        if (graphic.IsActiveAndEnabled()) {
            items.push_back(
                {&graphic, &root, groups.Alpha, groups.BlocksRaycasts, groups.Interactable});
        }
    });
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject& child = *object.GetChild(i);
        if (child.ActiveInHierarchy()) {
            Walk(child, root, groups, items);
        }
    }
}
}  // namespace

std::vector<UiDrawItem> CollectUiDrawOrder(const World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        bool aOverlay = a->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
        bool bOverlay = b->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
        // True only when b is the overlay, so a world-space canvas with order 50 still comes
        // before an overlay with order 0.
        if (aOverlay != bOverlay) {
            return bOverlay;
        }
        return a->SortingOrder() < b->SortingOrder();
    });
    std::vector<UiDrawItem> items;
    GroupState outside;
    for (Canvas* root : roots) {
        // Groups above the canvas still apply to it.
        GameObject& object = root->GetGameObject();
        if (GameObject* parent = object.Parent()) {
            outside.Alpha = CanvasGroup::GroupAlpha(*parent);
            outside.BlocksRaycasts = CanvasGroup::AllowsRaycasts(*parent);
            outside.Interactable = CanvasGroup::AllowsInteraction(*parent);
        } else {
            // The variable is shared by all roots; without this reset a canvas with no parent
            // would inherit the groups of the root before it.
            outside = {};
        }
        Walk(object, *root, outside, items);
    }
    return items;
}

}  // namespace Engine
