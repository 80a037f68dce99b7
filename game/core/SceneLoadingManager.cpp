#include "game/core/SceneLoadingManager.h"

#include "engine/reflect/Reflector.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"

namespace GlimmoEncore {

void SceneLoadingManager::Reflect(Engine::Reflector& reflector) {
    reflector.Field("loadPanel", loadPanel);
}

void SceneLoadingManager::Start() {
    Engine::DontDestroyOnLoad(GetGameObject());
    if (!loadPanel) {
        Engine::LogWarning(GetGameObject().Path() +
                           ": the scene loader has no loading panel; scenes load without one");
    }
    SetLoadPanelActive(false);
}

void SceneLoadingManager::LoadScene(const std::string& sceneName, float delay) {
    StartRoutine(LoadWithDelay(sceneName, delay));
}

void SceneLoadingManager::SetLoadPanelActive(bool isActive) {
    // A missing panel must not stop the load itself.
    if (loadPanel) {
        loadPanel->SetActive(isActive);
    }
}

Engine::Routine SceneLoadingManager::LoadWithDelay(std::string sceneName, float delay) {
    SetLoadPanelActive(true);
    // The wait shows the panel anyway: the next scene is read and built meanwhile, so the
    // switch itself is short.
    Engine::CurrentRuntime().Scenes().Prefetch(sceneName);
    co_await Engine::WaitSeconds{delay};
    co_await AsyncLoadScene(std::move(sceneName));
    SetLoadPanelActive(false);
}

Engine::Routine SceneLoadingManager::AsyncLoadScene(std::string sceneName) {
    // A scene that cannot be read fails at once (logged by the scene manager); the routine
    // then goes on and the panel is hidden.
    auto operation = Engine::CurrentRuntime().Scenes().LoadSceneAsync(sceneName);
    while (!operation->IsDone()) {
        co_await Engine::NextFrame{};
    }
}

}  // namespace GlimmoEncore
