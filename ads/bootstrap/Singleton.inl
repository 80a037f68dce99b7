#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/TypeName.h"

namespace OrbAds {

template <class T>
void Singleton<T>::Refresh() {
    const uint64_t serial = Engine::Runtime::Current().Serial();
    if (_runtimeSerial != serial) {
        _runtimeSerial = serial;
        _instance.Reset();
        applicationIsQuitting = false;
    }
}

template <class T>
T* Singleton<T>::Instance() {
    const std::string typeName(Engine::TypeNameOf<T>());
    std::lock_guard lock(_lock);
    Refresh();
    if (applicationIsQuitting) {
        Engine::LogWarning("[Singleton] Instance '" + typeName +
                           "' already destroyed on application quit. Won't create again - "
                           "returning null.");
        return nullptr;
    }
    if (!_instance) {
        std::vector<T*> found = Engine::FindObjectsOfType<T>();
        _instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            Engine::LogError(
                "[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopenning the scene might fix it.");
        } else if (!_instance) {
            Engine::GameObject& holder = Engine::CreateGameObject("~" + typeName);
            _instance = &holder.AddComponent<T>();
            Engine::DontDestroyOnLoad(holder);
            Engine::LogInfo("[Singleton] An instance of " + typeName +
                            " is needed in the scene, so '" + holder.ToString() +
                            "' was created with DontDestroyOnLoad.");
        } else {
            Engine::LogInfo("[Singleton] Using instance already created: " +
                            _instance->GetGameObject().Name());
        }
    }
    return _instance.Get();
}

template <class T>
void Singleton<T>::OnDestroy() {
    std::lock_guard lock(_lock);
    Refresh();
    applicationIsQuitting = true;
}

}  // namespace OrbAds
