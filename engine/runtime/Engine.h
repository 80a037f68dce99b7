#pragma once

// The engine's everyday calls, acting on the current runtime.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Template.h"
#include "engine/runtime/Runtime.h"

namespace Engine {

inline Runtime& CurrentRuntime() {
    return Runtime::Current();
}

template <class T>
T* FindObjectOfType() {
    return Runtime::Current().GetWorld().FindObjectOfType<T>();
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    return Runtime::Current().GetWorld().FindObjectsOfType<T>();
}

inline GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr) {
    return Runtime::Current().GetWorld().CreateObject(std::move(name), parent);
}

// A live copy of the template under parent (or a root of the active scene), at its own local
// position; none when its content is bad (each problem logged).
GameObject* Instantiate(const Template& original, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& original, Vector3 position, GameObject* parent = nullptr);

inline void Destroy(GameObject& object) {
    Runtime::Current().GetWorld().Destroy(object);
}
inline void Destroy(Component& component) {
    Runtime::Current().GetWorld().Destroy(component);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Runtime::Current().GetWorld().DontDestroyOnLoad(object);
}

inline void LogInfo(std::string_view text) {
    Runtime::Current().GetLog().Info(text);
}
inline void LogWarning(std::string_view text) {
    Runtime::Current().GetLog().Warning(text);
}
inline void LogError(std::string_view text) {
    Runtime::Current().GetLog().Error(text);
}

}  // namespace Engine
