/*
 * Keeps an unordered registry of colliders and answers point and ray queries by walking all of it.
 * Each collider does its own geometry through OverlapPoint or Cast, and IsAbove settles which one
 * wins when several answer equally. Add and Remove keep each collider's _registryIndex equal to
 * its slot, which lets Remove work without a search.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/sprite/SpriteRenderer.h"

namespace Engine {

namespace {

int32_t SortingOrderOf(const GameObject& object) {
    const SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>();
    return renderer ? renderer->SortingOrder() : 0;
}

// Position among the parent's children, or among the scene's roots for an object without a parent.
// The search is linear, and 0 is the fallback when the object is not found.
size_t IndexAmongSiblings(const GameObject& object) {
    if (const GameObject* parent = object.Parent()) {
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            if (parent->GetChild(i) == &object) {
                return i;
            }
        }
        return 0;
    }
    if (const Scene* scene = object.GetScene()) {
        for (size_t i = 0; i < scene->RootCount(); ++i) {
            if (&scene->GetRoot(i) == &object) {
                return i;
            }
        }
    }
    return 0;
}

size_t SceneRank(const GameObject& object) {
    const Scene* scene = object.GetScene();
    std::vector<Scene*> loaded = object.GetWorld().LoadedScenes();
    // The persistent scene is not in this list, so find returns end and the rank equals the number
    // of loaded scenes: 2 when two are loaded.
    auto it = std::find(loaded.begin(), loaded.end(), scene);
    return static_cast<size_t>(it - loaded.begin());  // the persistent scene comes last
}

// The object's place in hierarchy order: compared item by item, earlier paths come first and a
// parent's path is a prefix of its children's.
std::vector<size_t> HierarchyPath(const GameObject& object) {
    std::vector<size_t> path;
    for (const GameObject* at = &object; at; at = at->Parent()) {
        path.push_back(IndexAmongSiblings(*at));
    }
    // The walk goes from the object up, so the scene is pushed last and the reverse puts it first,
    // where it outweighs every sibling index.
    path.push_back(SceneRank(object));
    std::reverse(path.begin(), path.end());
    return path;
}

size_t ComponentIndex(const Component& component) {
    const GameObject& object = component.GetGameObject();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (&object.GetComponentAt(i) == &component) {
            return i;
        }
    }
    return 0;
}

}  // namespace

// A strict order, as std::sort requires: a collider is never above itself. The cheap keys come
// first, so the hierarchy paths, which allocate and search, are built only when depth and sorting
// order both tie.
bool Physics2D::IsAbove(const Collider2D& a, const Collider2D& b) {
    if (&a == &b) {
        return false;
    }
    const GameObject& objectA = a.GetGameObject();
    const GameObject& objectB = b.GetGameObject();
    float depthA = objectA.GetTransform().Position().Z;
    float depthB = objectB.GetTransform().Position().Z;
    if (depthA != depthB) {
        return depthA < depthB;
    }
    int32_t orderA = SortingOrderOf(objectA);
    int32_t orderB = SortingOrderOf(objectB);
    if (orderA != orderB) {
        return orderA > orderB;
    }
    if (&objectA != &objectB) {
        // Vectors compare item by item, and a longer one beats its own prefix: a child at {0, 2,
        // 0} is above its parent at {0, 2}, and a root at {0, 3} is above both.
        return HierarchyPath(objectA) > HierarchyPath(objectB);
    }
    return ComponentIndex(a) > ComponentIndex(b);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point) const {
    Collider2D* best = nullptr;
    for (Collider2D* collider : _colliders) {
        if (collider->OverlapPoint(point) && (!best || IsAbove(*collider, *best))) {
            best = collider;
        }
    }
    return best;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point) const {
    std::vector<Collider2D*> found;
    for (Collider2D* collider : _colliders) {
        if (collider->OverlapPoint(point)) {
            found.push_back(collider);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Collider2D* a, const Collider2D* b) { return IsAbove(*a, *b); });
    return found;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) const {
    double length = std::hypot(static_cast<double>(direction.X), direction.Y);
    // Written as a negation so that a NaN distance also lands here. An infinite distance passes
    // and casts without a limit.
    if (!(distance > 0) || length == 0 || !std::isfinite(length)) {
        RaycastHit2D hit;
        hit.Collider = OverlapPoint(origin);
        hit.Point = origin;
        return hit;
    }
    // Cast needs a unit direction, and this makes its distances world units: (3, 4) has length 5
    // and becomes (0.6, 0.8), so the caller's vector length does not affect the range.
    Vector2 unit{static_cast<float>(direction.X / length),
                 static_cast<float>(direction.Y / length)};
    Collider2D* best = nullptr;
    RayContact bestContact;
    for (Collider2D* collider : _colliders) {
        std::optional<RayContact> contact = collider->Cast(origin, unit, distance);
        if (!contact) {
            continue;
        }
        bool nearer = !best || contact->Distance < bestContact.Distance;
        // Exact equality is enough for the common tie, a ray starting inside several colliders:
        // each reports distance 0, and the top-most wins.
        bool level = best && contact->Distance == bestContact.Distance;
        if (nearer || (level && IsAbove(*collider, *best))) {
            best = collider;
            bestContact = *contact;
        }
    }
    RaycastHit2D hit;
    if (best) {
        hit.Collider = best;
        hit.Distance = bestContact.Distance;
        hit.Point = origin + unit * bestContact.Distance;
        hit.Normal = bestContact.Normal;
    }
    return hit;
}

void Physics2D::Add(Collider2D& collider) {
    collider._registryIndex = _colliders.size();
    _colliders.push_back(&collider);
}

void Physics2D::Remove(Collider2D& collider) {
    size_t index = collider._registryIndex;
    // The index is left as it was after a removal, so the pointer check is what makes a second
    // Remove, or one without an Add, do nothing.
    if (index >= _colliders.size() || _colliders[index] != &collider) {
        return;
    }
    // The last collider fills the gap: removing A from [A, B, C] gives [C, B], with C's index now
    // 0. Its index must be updated before any later Remove relies on it. When the removed collider
    // is itself last, both assignments change nothing and only the pop counts.
    _colliders[index] = _colliders.back();
    _colliders[index]->_registryIndex = index;
    _colliders.pop_back();
}

}  // namespace Engine
