#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/object/ComponentClass.h"
#include "engine/object/ComponentPool.h"
#include "engine/object/Object.h"
#include "engine/object/TypeName.h"
#include "engine/routine/Routine.h"

namespace Engine {

class GameObject;
class MessageTable;
class Reflector;
class Transform;
class World;

// Behaviour attached to a game object. The engine calls the hooks below; a component on an
// inactive object gets none. Declare the type with ENGINE_TYPE("Namespace.Name").
class Component : public Object {
public:
    ~Component() override = default;

    // Components come from the component pool (see ComponentPool.h).
    static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        ComponentPool::Free(block, size);
    }
    static void* operator new(std::size_t size, std::align_val_t alignment) {
        return ::operator new(size, alignment);
    }
    static void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
        ::operator delete(block, alignment);
    }

    virtual const TypeInfo& Type() const = 0;
    // The fields set in content, by the names content uses.
    virtual void Reflect(Reflector&) {}
    // The methods content may call by name (see Messages.h).
    virtual void DeclareMessages(MessageTable&) {}

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // True between OnEnable and OnDisable: the object is active in the hierarchy and this is
    // enabled.
    bool IsActiveAndEnabled() const { return _hooksLive; }

    // This component as a T (its own class, a base or an interface), or none: a dynamic_cast
    // whose answer is kept per concrete class.
    template <class T>
    T* As() {
        if constexpr (std::is_base_of_v<T, Component>) {
            return this;
        } else {
            if (!_class) {
                _class = &ComponentClass::Of(typeid(*this));
            }
            return _class->As<T>(this);
        }
    }
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<std::remove_cv_t<T>>();
    }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs the routine at once until its first wait. It ends with this component, or when the
    // object is deactivated. Logs an error and returns an empty handle on an inactive object.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // "name (Namespace.Type)"
    std::string ToString() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine calls Update only on components that override it (the base version tells it
    // the component has none), so an override must never call Component::Update.
    virtual void Update() { _wantsUpdate = false; }
    virtual void LateUpdate() { _wantsLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Sent to the live components of an object that moved to a new parent, and of everything
    // under it.
    virtual void OnTransformParentChanged() {}
    // Sent to the live components at and below a canvas group whose interactable or enabled
    // state changed.
    virtual void OnCanvasGroupChanged() {}

private:
    friend class World;
    friend class Scheduler;
    friend class GameObject;

    GameObject* _gameObject = nullptr;
    mutable const ComponentClass* _class = nullptr;
    std::vector<uint64_t> _routines;
    bool _enabled = true;
    bool _awoken = false;
    bool _hooksLive = false;
    bool _started = false;
    bool _queuedForStart = false;
    bool _destroyQueued = false;
    bool _wantsUpdate = true;
    bool _wantsLateUpdate = true;
    // Where the world's update lists hold this component, valid while _listsBuilt matches the
    // world's count of list builds.
    int32_t _updateSlot = -1;
    int32_t _lateUpdateSlot = -1;
    uint32_t _listsBuilt = 0;
};

}  // namespace Engine
