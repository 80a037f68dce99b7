/*
 * Keeps the tree of game objects consistent. An attached object is held by one unique_ptr, in its
 * parent's child list or, for a root, in its scene's root list. SetParent moves that pointer
 * between lists and then tells the World, which switches hooks on or off and rebuilds its update
 * lists. Just the root stores the scene, so the scene, root and path queries climb the parent
 * links.
 */
#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/object/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string name)
    : _world(&world), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    _world->OnActiveSelfChanged(*this);
}

GameObject* GameObject::GetChild(size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

// With no parent given, an object that is already a root of a scene stays where it is. A root
// outside any scene has no list that holds it, so moving it throws.
void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == _parent && (parent || _scene)) {
        return;
    }
    // The climb starts at the new parent itself, so making an object its own parent is refused
    // too. A cycle would make loops such as the one in Root() endless. Nothing has been changed
    // yet when this throws.
    for (GameObject* ancestor = parent; ancestor; ancestor = ancestor->_parent) {
        if (ancestor == this) {
            throw std::invalid_argument("'" + Path() +
                                        "' cannot become a child of its own descendant '" +
                                        parent->Path() + "'");
        }
    }
    // Read before the links change, because position and scene are both worked out by climbing the
    // current parents.
    Vector3 worldPosition = _transform.Position();
    Scene* oldScene = GetScene();
    GameObject* oldParent = _parent;

    std::vector<std::unique_ptr<GameObject>>* siblings =
        _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!siblings) {
        throw std::logic_error("'" + _name + "' is not part of any scene and cannot be moved");
    }
    auto it =
        std::find_if(siblings->begin(), siblings->end(), [&](auto& o) { return o.get() == this; });
    // Ownership is taken out first; erasing a slot that still held the pointer would destroy this
    // object in the middle of its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings->erase(it);

    if (parent) {
        _parent = parent;
        _scene = nullptr;
        parent->_children.push_back(std::move(self));
    } else {
        // Becomes a root of the scene it was in.
        _parent = nullptr;
        _scene = oldScene;
        oldScene->_roots.push_back(std::move(self));
    }
    if (keepWorldPosition) {
        _transform.SetPosition(worldPosition);
    }
    // Comes last because the World works out the active state from the new parent or scene.
    _world->OnParentChanged(*this, oldParent, oldScene);
}

GameObject& GameObject::Root() {
    GameObject* object = this;
    while (object->_parent) {
        object = object->_parent;
    }
    return *object;
}

// "A/B" looks for "A" among the children, then for "B" below it. Where siblings share a name the
// first one is followed with no going back, and an empty path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* object = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (const auto& child : object->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        object = next;
    }
    return const_cast<GameObject*>(object);
}

std::string GameObject::Path() const {
    return _parent ? _parent->Path() + "/" + _name : _name;
}

Scene* GameObject::GetScene() const {
    const GameObject* object = this;
    while (object->_parent) {
        object = object->_parent;
    }
    return object->_scene;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component& added = *component;
    // Set before the World is told, since it reads the owner to decide whether Awake and OnEnable
    // run at once, before this call returns.
    added._gameObject = this;
    _components.push_back(std::move(component));
    _world->OnComponentAdded(added);
    return added;
}

std::string GameObject::ToString() const {
    return _name + " (GameObject)";
}

}  // namespace Engine
