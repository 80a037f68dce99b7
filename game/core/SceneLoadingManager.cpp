// Placeholder until the stage issue fills it in; the owner replaces this file whole.
#include "game/core/SceneLoadingManager.h"

namespace GlimmoEncore {

void SceneLoadingManager::Reflect(Engine::Reflector&) {}
void SceneLoadingManager::LoadScene(const std::string&, float) {}
void SceneLoadingManager::SetLoadPanelActive(bool) {}
void SceneLoadingManager::Start() {}
Engine::Routine SceneLoadingManager::LoadWithDelay(std::string, float) {
    co_return;
}
Engine::Routine SceneLoadingManager::AsyncLoadScene(std::string) {
    co_return;
}

}  // namespace GlimmoEncore
