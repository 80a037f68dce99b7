#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"

namespace Engine {

class Logger;
class Scheduler;

// Owns the loaded scenes and every object in them, and drives the lifecycle hooks of their
// components in the order of a frame. Objects are freed only at the end of a frame (or
// between frames), so code inside a frame may hold plain pointers for its duration.
class World {
public:
    World(Logger& log, Scheduler& scheduler);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // A new active object, a root of the active scene or a child of parent.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // An object outside every scene, for builders that wire a whole tree before it goes live.
    std::unique_ptr<GameObject> CreateDetached(std::string name);
    // Puts a detached tree into the world (under parent, or as a root of the active scene) and
    // wakes it: Awake and OnEnable in hierarchy order.
    GameObject& Attach(std::unique_ptr<GameObject> root, GameObject* parent = nullptr);

    // Both take effect at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Moves the object's whole tree (from its root) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // First component of type T on an object active in the hierarchy: loaded scenes in load
    // order, then the persistent scene, each depth first in hierarchy order.
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachActiveObject([&](GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        ForEachActiveObject([&](GameObject& object) {
            object.template ForEachComponent<T>([&](T& component) { found.push_back(&component); });
            return true;
        });
        return found;
    }
    // An object by its path from a root ("Canvas/PlayButton") in any loaded or persistent scene.
    GameObject* FindObject(std::string_view path) const;

    Scheduler& GetScheduler() const { return _scheduler; }
    Scene& ActiveScene() const { return *_scenes.back(); }
    Scene& PersistentScene() const { return *_persistent; }
    std::vector<Scene*> LoadedScenes() const;
    // Destroys every loaded scene's objects at once and makes a new active scene of roots.
    // Persistent objects stay; objects made before any scene was loaded join the new scene.
    Scene& ReplaceScenes(std::string name, std::vector<std::unique_ptr<GameObject>> roots);

    // Frame phases, called by the runtime in the order of a frame.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void ProcessDestroyQueue();
    void BroadcastFocus(bool hasFocus);
    void BroadcastPause(bool paused);

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAdded(Component& component);
    void OnActiveSelfChanged(GameObject& object);
    void OnComponentEnabledChanged(Component& component);
    void OnParentChanged(GameObject& object, GameObject* oldParent, Scene* oldScene);
    void MarkStructureChanged() { _structureChanged = true; }
    // Sends OnCanvasGroupChanged to the live components at and below object.
    void BroadcastCanvasGroupChanged(GameObject& object);

private:
    // Visits objects active in the hierarchy until visit returns false.
    void ForEachActiveObject(const std::function<bool(GameObject&)>& visit) const;
    std::vector<Ref<Component>> LiveComponents() const;
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void CallDestroyHooks(GameObject& object);
    void Forget(GameObject& object);
    void Forget(Component& component);
    void RebuildUpdateLists();
    // Calls hook on the live components at and below object, in hierarchy order.
    void BroadcastDown(GameObject& object, const char* hookName, void (Component::*hook)());
    std::unique_ptr<GameObject> Detach(GameObject& object);
    // The components that override a per-frame hook, in hierarchy order, with a byte each that
    // says whether it runs now (live and started): the frame's walk reads the bytes, not every
    // component, most of which sit on inactive objects.
    struct HookList {
        std::vector<Component*> Components;
        std::vector<uint8_t> Ready;
    };
    void RunUpdateList(HookList& list, const char* hookName, void (Component::*hook)(),
                       bool Component::*wants);
    // Keeps the component's bytes in the hook lists in step with its live and started state.
    void RefreshReady(Component& component);
    void LogHookFailure(Component& component, const char* hookName, const std::string& what);
    template <class Hook>
    void CallHook(Component& component, const char* hookName, Hook&& hook);

    Logger& _log;
    Scheduler& _scheduler;
    std::vector<std::unique_ptr<Scene>> _scenes;  // loaded, in load order; last is active
    std::unique_ptr<Scene> _persistent;
    bool _anySceneLoaded = false;
    std::vector<Component*> _pendingStart;
    HookList _updateList;
    HookList _lateUpdateList;
    uint32_t _listsBuilt = 0;
    bool _structureChanged = true;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
};

}  // namespace Engine
