#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace Engine {

class Scene;
class World;

// A named, tagged node of a scene: a transform, children it owns and components it owns.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself, every parent active, and part of a loaded scene.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // True once this object or an ancestor was destroyed; it goes at the end of the frame.
    bool IsDestroyQueued() const {
        for (const GameObject* object = this; object; object = object->_parent) {
            if (object->_destroyQueued) {
                return true;
            }
        }
        return false;
    }
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    GameObject* Parent() const { return _parent; }
    size_t ChildCount() const { return _children.size(); }
    GameObject* GetChild(size_t index) const;
    // Moves this object under parent (none: a root of its scene). With keepWorldPosition the
    // world position stays; otherwise the local position does.
    void SetParent(GameObject* parent, bool keepWorldPosition = false);
    GameObject& Root();
    // A descendant by a path of child names, "A/B/C".
    GameObject* Find(std::string_view path) const;
    // Names from the scene root down: "Canvas/Panel/Button".
    std::string Path() const;
    Scene* GetScene() const;
    World& GetWorld() const { return *_world; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        AddComponent(std::move(component));
        return result;
    }
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (T* typed = component->template As<T>()) {
                return typed;
            }
        }
        return nullptr;
    }
    // The first component of type T, added when there is none.
    template <class T>
    T& GetOrAddComponent() {
        if (T* found = GetComponent<T>()) {
            return *found;
        }
        return AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        ForEachComponent<T>([&](T& typed) { result.push_back(&typed); });
        return result;
    }
    // Visits each component of type T in order, without making a list: for callers that walk
    // them every frame. Components the visit adds are visited too.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit) const {
        for (size_t i = 0; i < _components.size(); ++i) {
            if (T* typed = _components[i]->template As<T>()) {
                visit(*typed);
            }
        }
    }
    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->_parent) {
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : _children) {
            if (T* found = child->GetComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    size_t ComponentCount() const { return _components.size(); }
    Component& GetComponentAt(size_t index) const { return *_components.at(index); }

    // "name (GameObject)"
    std::string ToString() const;

private:
    friend class World;

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    Transform _transform;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on roots that belong to a scene
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyQueued = false;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

}  // namespace Engine
