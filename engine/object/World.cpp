/*
 * Runs the life of game objects and components: creation, scene changes, per-frame hooks and
 * destruction. Activating an object runs Awake and OnEnable and queues Start; once RunStarts has
 * marked a component as started, it can receive Update and LateUpdate through flat lists that are
 * rebuilt after structural changes. Destroy just queues, and ProcessDestroyQueue later runs the
 * hooks, turns the Refs to none and frees the memory. The lists hold raw pointers, so nothing may
 * be freed while they run. An exception from a hook is logged and the remaining hooks still run.
 */
#include "engine/object/World.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "engine/core/Log.h"
#include "engine/routine/Scheduler.h"

namespace Engine {

Scene::~Scene() = default;

World::World(Logger& log, Scheduler& scheduler)
    : _log(log),
      _scheduler(scheduler),
      _persistent(std::make_unique<Scene>("DontDestroyOnLoad", true)) {
    // Objects made before the first load live here until that load adopts them.
    _scenes.push_back(std::make_unique<Scene>("", false));
}

World::~World() {
    // Tear down without hooks: the process or test is ending, nothing may run any more.
    for (auto& scene : _scenes) {
        // Both loops finish before any member is destroyed, so a destructor that looks at another
        // object through a Ref already finds none.
        for (auto& root : scene->_roots) {
            Forget(*root);
        }
    }
    for (auto& root : _persistent->_roots) {
        Forget(*root);
    }
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    return Attach(CreateDetached(std::move(name)), parent);
}

// The new object is in no scene and inactive, so components and children can be put on it without
// running hooks. Those wait for Attach.
std::unique_ptr<GameObject> World::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(*this, std::move(name));
}

// Links the object first and activates it second, because hooks run inside this call and may ask
// for the parent, scene or path. Under an inactive parent it stays inactive until that parent is
// activated.
GameObject& World::Attach(std::unique_ptr<GameObject> root, GameObject* parent) {
    GameObject& object = *root;
    if (parent) {
        object._parent = parent;
        parent->_children.push_back(std::move(root));
    } else {
        object._scene = &ActiveScene();
        ActiveScene()._roots.push_back(std::move(root));
    }
    _structureChanged = true;
    bool parentActive = parent ? parent->_activeInHierarchy : true;
    if (parentActive && object._activeSelf) {
        Activate(object);
    }
    return object;
}

// The object stays in the tree, hooks running, until ProcessDestroyQueue takes it. The flag keeps
// a second call from queueing it again.
void World::Destroy(GameObject& object) {
    if (object._destroyQueued) {
        return;
    }
    object._destroyQueued = true;
    _destroyObjects.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component._destroyQueued) {
        return;
    }
    component._destroyQueued = true;
    _destroyComponents.emplace_back(&component);
}

// Moves the whole tree that the object belongs to, since a scene owns roots. No hooks run and the
// active state stays as it was.
void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.Root();
    Scene* scene = root._scene;
    if (!scene || scene == _persistent.get()) {
        return;
    }
    auto& roots = scene->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == &root; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    roots.erase(it);
    root._scene = _persistent.get();
    _persistent->_roots.push_back(std::move(owned));
    _structureChanged = true;
}

// Unlike GameObject::Find, this tries each root with a matching name: for "A/B", a first "A"
// without a "B" is passed over for the next "A". Loaded scenes come before the persistent one, and
// inactive objects are found too.
GameObject* World::FindObject(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto search = [&](const Scene& scene) -> GameObject* {
        for (const auto& root : scene._roots) {
            if (root->_name != rootName) {
                continue;
            }
            if (rest.empty()) {
                return root.get();
            }
            if (GameObject* found = root->Find(rest)) {
                return found;
            }
        }
        return nullptr;
    };
    for (const auto& scene : _scenes) {
        if (GameObject* found = search(*scene)) {
            return found;
        }
    }
    return search(*_persistent);
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes) {
        scenes.push_back(scene.get());
    }
    return scenes;
}

Scene& World::ReplaceScenes(std::string name, std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<std::unique_ptr<GameObject>> adopted;
    // On the first load, the roots made so far are taken out of the starting scene so that the
    // unloading below does not destroy them.
    if (!_anySceneLoaded) {
        adopted = std::move(_scenes.front()->_roots);
        _scenes.front()->_roots.clear();
    }
    _anySceneLoaded = true;
    // Unload the old scenes root by root, as a destroy at the end of a frame would.
    for (auto& scene : _scenes) {
        // DestroyNow takes the root out of this list, which is what ends the loop. The list is
        // read afresh each round because destroy hooks may change it; a root they add here is
        // destroyed as well.
        while (!scene->_roots.empty()) {
            DestroyNow(*scene->_roots.back());
        }
    }
    _scenes.clear();
    _scenes.push_back(std::make_unique<Scene>(std::move(name), false));
    Scene& scene = *_scenes.back();
    for (auto& root : adopted) {
        // The scene these roots pointed to has just been freed. They keep their active state, so
        // they are moved over without Attach.
        root->_scene = &scene;
        scene._roots.push_back(std::move(root));
    }
    _structureChanged = true;
    // Each root is activated as it is attached, so hooks of the first one run before the later
    // ones can be found in the scene.
    for (auto& root : roots) {
        Attach(std::move(root), nullptr);
    }
    return scene;
}

// An inactive object hides its whole subtree, and a false from visit ends the entire walk. The
// loops use iterators, so visit must not add, move or remove objects.
void World::ForEachActiveObject(const std::function<bool(GameObject&)>& visit) const {
    std::function<bool(GameObject&)> walk = [&](GameObject& object) {
        if (!object._activeInHierarchy) {
            return true;
        }
        if (!visit(object)) {
            return false;
        }
        for (const auto& child : object._children) {
            if (!walk(*child)) {
                return false;
            }
        }
        return true;
    };
    for (const auto& scene : _scenes) {
        for (const auto& root : scene->_roots) {
            if (!walk(*root)) {
                return;
            }
        }
    }
    for (const auto& root : _persistent->_roots) {
        if (!walk(*root)) {
            return;
        }
    }
}

void World::LogHookFailure(Component& component, const char* hookName, const std::string& what) {
    _log.Error(std::string(component.Type().FullName) + "." + hookName + " failed on '" +
               component.GetGameObject().Path() + "': " + what);
}

// Turns any exception into a log entry, so the caller's loop goes on and its bookkeeping is
// completed.
template <class Hook>
void World::CallHook(Component& component, const char* hookName, Hook&& hook) {
    try {
        hook();
    } catch (const std::exception& error) {
        LogHookFailure(component, hookName, error.what());
    } catch (...) {
        LogHookFailure(component, hookName, "an unknown error");
    }
}

// The flag is set first because EnableComponent turns nothing on without it. Both loops test it
// again each round, since a hook may deactivate the object halfway. A child that a hook attached
// is already active by then and is skipped.
void World::Activate(GameObject& object) {
    object._activeInHierarchy = true;
    // Indices, not iterators: hooks may add components or children as we go.
    for (size_t i = 0; i < object._components.size() && object._activeInHierarchy; ++i) {
        EnableComponent(*object._components[i]);
    }
    for (size_t i = 0; i < object._children.size() && object._activeInHierarchy; ++i) {
        GameObject& child = *object._children[i];
        if (child._activeSelf && !child._activeInHierarchy) {
            Activate(child);
        }
    }
}

// The flag drops before the hooks run, so a component added from OnDisable is not enabled.
// Routines stop here even for components that were already disabled, whereas disabling a single
// component leaves its routines running.
void World::Deactivate(GameObject& object) {
    object._activeInHierarchy = false;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        DisableComponent(component);
        _scheduler.StopAllOf(component);
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        GameObject& child = *object._children[i];
        if (child._activeInHierarchy) {
            Deactivate(child);
        }
    }
}

void World::EnableComponent(Component& component) {
    GameObject& object = *component._gameObject;
    // Awake comes before the enabled check, so a disabled component on an active object is awoken
    // too. The flag is set before the call, which keeps a nested enable from running Awake twice;
    // an Awake that throws is not repeated.
    if (!component._awoken) {
        component._awoken = true;
        CallHook(component, "Awake", [&] { component.Awake(); });
    }
    // Tested after Awake, which may itself have deactivated the object, disabled the component or
    // already caused it to be enabled.
    if (!object._activeInHierarchy || !component._enabled || component._hooksLive ||
        !component.IsAlive()) {
        return;
    }
    // Set before OnEnable, so a component that disables itself in that hook gets its OnDisable.
    component._hooksLive = true;
    RefreshReady(component);
    CallHook(component, "OnEnable", [&] { component.OnEnable(); });
    // Start runs once in a component's life, so enabling it again later does not queue it.
    if (!component._started && !component._queuedForStart) {
        component._queuedForStart = true;
        _pendingStart.push_back(&component);
    }
}

// Pairs each OnDisable with an earlier OnEnable: a component whose hooks are not live gets neither
// a call nor a change.
void World::DisableComponent(Component& component) {
    if (!component._hooksLive) {
        return;
    }
    component._hooksLive = false;
    RefreshReady(component);
    CallHook(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::OnComponentAdded(Component& component) {
    _structureChanged = true;
    if (component._gameObject->_activeInHierarchy) {
        EnableComponent(component);
    }
}

// Activity needs both sides: an object with its own flag set stays inactive under an inactive
// parent, and so does a root without a scene. Hooks run just when the combined result changes.
void World::OnActiveSelfChanged(GameObject& object) {
    bool parentActive =
        object._parent ? object._parent->_activeInHierarchy : object._scene != nullptr;
    bool shouldBeActive = parentActive && object._activeSelf;
    if (shouldBeActive && !object._activeInHierarchy) {
        Activate(object);
    } else if (!shouldBeActive && object._activeInHierarchy) {
        Deactivate(object);
    }
}

void World::OnComponentEnabledChanged(Component& component) {
    if (component._enabled) {
        if (component._gameObject->_activeInHierarchy) {
            EnableComponent(component);
        }
    } else {
        DisableComponent(component);
    }
}

// The active state is settled first, so the broadcast reaches components that are live in the new
// place. An object that ends up inactive gets no broadcast.
void World::OnParentChanged(GameObject& object, GameObject* /*oldParent*/, Scene* /*oldScene*/) {
    _structureChanged = true;
    OnActiveSelfChanged(object);
    BroadcastDown(object, "OnTransformParentChanged", &Component::OnTransformParentChanged);
}

void World::BroadcastCanvasGroupChanged(GameObject& object) {
    BroadcastDown(object, "OnCanvasGroupChanged", &Component::OnCanvasGroupChanged);
}

void World::BroadcastDown(GameObject& object, const char* hookName, void (Component::*hook)()) {
    if (!object._activeInHierarchy) {
        return;
    }
    // Indices, not iterators: hooks may add components or children as we go.
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._hooksLive) {
            CallHook(component, hookName, [&] { (component.*hook)(); });
        }
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        BroadcastDown(*object._children[i], hookName, hook);
    }
}

void World::RunStarts() {
    // Components enabled while these Start hooks run wait for the next frame.
    std::vector<Component*> starting;
    starting.swap(_pendingStart);
    for (Component* component : starting) {
        // Cleared even when Start is skipped, so a component disabled before its Start can be
        // queued again when it is next enabled.
        component->_queuedForStart = false;
        if (!component->_hooksLive || component->_started) {
            continue;
        }
        // Set before the hook, so a Start that throws is not repeated and the component still goes
        // on to receive updates.
        component->_started = true;
        RefreshReady(*component);
        CallHook(*component, "Start", [&] { component->Start(); });
    }
}

// Fills both lists depth first, parents before children, with the persistent scene last; this is
// the order in which updates run. Components that are disabled or not started are listed too with
// a ready byte of 0, so enabling one later changes a byte and needs no rebuild.
void World::RebuildUpdateLists() {
    for (HookList* list : {&_updateList, &_lateUpdateList}) {
        list->Components.clear();
        list->Ready.clear();
    }
    // A new count of builds makes every slot from the last build stale at once, freed
    // components' included.
    ++_listsBuilt;
    auto add = [](HookList& list, Component& component) {
        list.Components.push_back(&component);
        list.Ready.push_back(component._hooksLive && component._started);
        return static_cast<int32_t>(list.Components.size() - 1);
    };
    std::function<void(GameObject&)> collect = [&](GameObject& object) {
        for (const auto& component : object._components) {
            component->_listsBuilt = _listsBuilt;
            component->_updateSlot = component->_wantsUpdate ? add(_updateList, *component) : -1;
            component->_lateUpdateSlot =
                component->_wantsLateUpdate ? add(_lateUpdateList, *component) : -1;
        }
        for (const auto& child : object._children) {
            collect(*child);
        }
    };
    for (const auto& scene : _scenes) {
        for (const auto& root : scene->_roots) {
            collect(*root);
        }
    }
    for (const auto& root : _persistent->_roots) {
        collect(*root);
    }
    _structureChanged = false;
}

void World::RefreshReady(Component& component) {
    // A slot from an earlier build may now belong to another component, so it must not be written.
    // The next rebuild reads the flags afresh.
    if (component._listsBuilt != _listsBuilt) {
        return;
    }
    uint8_t ready = component._hooksLive && component._started;
    if (component._updateSlot >= 0) {
        _updateList.Ready[component._updateSlot] = ready;
    }
    if (component._lateUpdateSlot >= 0) {
        _lateUpdateList.Ready[component._lateUpdateSlot] = ready;
    }
}

void World::RunUpdates() {
    RunUpdateList(_updateList, "Update", &Component::Update, &Component::_wantsUpdate);
}

void World::RunLateUpdates() {
    RunUpdateList(_lateUpdateList, "LateUpdate", &Component::LateUpdate,
                  &Component::_wantsLateUpdate);
}

namespace {
uint64_t ReadyWord(const uint8_t* bytes) {
    uint64_t word;
    // A copy reads eight bytes at any alignment, which a pointer cast would not allow. The word is
    // compared with zero alone, so byte order does not matter.
    std::memcpy(&word, bytes, sizeof word);
    return word;
}
}  // namespace

void World::RunUpdateList(HookList& list, const char* hookName, void (Component::*hook)(),
                          bool Component::*wants) {
    // Checked once at the start: a component added during the run sets the flag and gets a slot at
    // the next run.
    if (_structureChanged) {
        RebuildUpdateLists();
    }
    // The list is not rebuilt while it runs; nothing is freed before the end of the frame. The
    // try block wraps the whole loop, which keeps the per-component path a plain virtual call.
    const size_t count = list.Components.size();
    // These pointers stay valid because the lists do not change size during the run. RefreshReady
    // may still write the bytes, so a component disabled by an earlier one is skipped in this same
    // run.
    const uint8_t* ready = list.Ready.data();
    Component* const* components = list.Components.data();
    size_t i = 0;
    while (i < count) {
        try {
            for (; i < count; ++i) {
                // Most bytes are zero, and in runs: skip them eight at a time.
                while (i + 8 <= count && ReadyWord(ready + i) == 0) {
                    i += 8;
                }
                // With 16 idle entries the skip above stops at i = 16, where ready[16] would lie
                // past the end. With 20 it also stops at 16, and the last four are tested one by
                // one.
                if (i == count) {
                    break;
                }
                if (!ready[i]) {
                    continue;
                }
                Component* component = components[i];
                if (component->_hooksLive && component->_started) {
                    (component->*hook)();
                    // A component whose wants flag is clear after the call gets no slot in the
                    // next rebuild.
                    if (!(component->*wants)) {
                        _structureChanged = true;
                    }
                }
            }
        } catch (const std::exception& error) {
            // i still names the component that threw. Moving past it lets the outer loop carry on
            // with the next one instead of calling the same hook again.
            LogHookFailure(*components[i++], hookName, error.what());
        } catch (...) {
            LogHookFailure(*components[i++], hookName, "an unknown error");
        }
    }
}

void World::ProcessDestroyQueue() {
    // Destroy hooks may destroy more; keep going until nothing is queued.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        std::vector<Ref<Component>> components;
        // Swapping leaves the member queue empty for what the hooks add, so this loop never walks
        // a vector that is growing.
        components.swap(_destroyComponents);
        for (auto& ref : components) {
            if (Component* component = ref.Get()) {
                DestroyNow(*component);
            }
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(_destroyObjects);
        for (auto& ref : objects) {
            // If a parent and its child were both queued, destroying the parent frees the child,
            // and the child's Ref then reads as none.
            if (GameObject* object = ref.Get()) {
                DestroyNow(*object);
            }
        }
    }
}

// Collects first so that callers can run hooks after the walk, whose iterators would not survive
// changes to the tree. Components enabled during a broadcast are not in the list.
std::vector<Ref<Component>> World::LiveComponents() const {
    std::vector<Ref<Component>> live;
    ForEachActiveObject([&](GameObject& object) {
        for (const auto& component : object._components) {
            if (component->_hooksLive) {
                live.emplace_back(component.get());
            }
        }
        return true;
    });
    return live;
}

void World::BroadcastFocus(bool hasFocus) {
    // A snapshot: handlers may create, disable or destroy components as they go.
    for (auto& ref : LiveComponents()) {
        if (Component* component = ref.Get(); component && component->_hooksLive) {
            CallHook(*component, "OnApplicationFocus",
                     [&] { component->OnApplicationFocus(hasFocus); });
        }
    }
}

void World::BroadcastPause(bool paused) {
    for (auto& ref : LiveComponents()) {
        if (Component* component = ref.Get(); component && component->_hooksLive) {
            CallHook(*component, "OnApplicationPause",
                     [&] { component->OnApplicationPause(paused); });
        }
    }
}

// A component that was never awoken gets no OnDestroy. Parents are called before children, and the
// objects are still linked, so hooks can use their parent, path and Refs.
void World::CallDestroyHooks(GameObject& object) {
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        _scheduler.StopAllOf(component);
        if (component._awoken) {
            CallHook(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        CallDestroyHooks(*object._children[i]);
    }
}

// The order matters: OnDisable for the subtree, then OnDestroy, then unlinking, then Forget, which
// makes the Refs read as none.
void World::DestroyNow(GameObject& object) {
    if (object._activeInHierarchy) {
        Deactivate(object);
    }
    CallDestroyHooks(object);
    // Holds the subtree until this function returns; dropping the result here would free the
    // object before Forget walks it.
    std::unique_ptr<GameObject> owned = Detach(object);
    Forget(object);
    _structureChanged = true;
}

void World::DestroyNow(Component& component) {
    DisableComponent(component);
    _scheduler.StopAllOf(component);
    if (component._awoken) {
        CallHook(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    Forget(component);
    // Searched after the hooks, because they may add components and so move the list's storage.
    auto& components = component._gameObject->_components;
    auto it = std::find_if(components.begin(), components.end(),
                           [&](auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        components.erase(it);
    }
    // The update lists still hold the freed pointer; this forces a rebuild before they run again.
    _structureChanged = true;
}

void World::Forget(Component& component) {
    // Needed again although callers stop routines before OnDestroy, since that hook may have
    // started new ones.
    _scheduler.StopAllOf(component);
    if (component._queuedForStart) {
        // The pending list holds raw pointers, and RunStarts would follow this one after the
        // component is freed.
        std::erase(_pendingStart, &component);
        component._queuedForStart = false;
    }
    component._hooksLive = false;
    RefreshReady(component);
    component.MarkDestroyed();
}

// Runs no hooks. It covers the whole subtree, since the children are freed together with the
// object.
void World::Forget(GameObject& object) {
    for (auto& component : object._components) {
        Forget(*component);
    }
    for (auto& child : object._children) {
        Forget(*child);
    }
    object._activeInHierarchy = false;
    object.MarkDestroyed();
}

// Passes ownership to the caller, or gives null when no parent or scene holds the object. Both
// links are cleared either way.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>>* siblings = nullptr;
    if (object._parent) {
        siblings = &object._parent->_children;
    } else if (object._scene) {
        siblings = &object._scene->_roots;
    }
    std::unique_ptr<GameObject> owned;
    if (siblings) {
        auto it = std::find_if(siblings->begin(), siblings->end(),
                               [&](auto& o) { return o.get() == &object; });
        if (it != siblings->end()) {
            owned = std::move(*it);
            siblings->erase(it);
        }
    }
    object._parent = nullptr;
    object._scene = nullptr;
    return owned;
}

}  // namespace Engine
