#include "game/screens/InitScreen.h"

#include "engine/object/Messages.h"
#include "engine/routine/Waits.h"
#include "engine/runtime/Engine.h"

namespace GlimmoEncore {

void InitScreen::DeclareMessages(Engine::MessageTable& table) {
    table.Add("LoadMainMenuScene", &InitScreen::LoadMainMenuScene);
}

void InitScreen::Start() {
    LoadMainMenuScene();
}

void InitScreen::LoadMainMenuScene() {
    StartRoutine(LoadSceneWithDelay(MainMenuSceneName, DefaultLoadDelay));
}

void InitScreen::LoadScene(const std::string& sceneName, float delay) {
    StartRoutine(LoadSceneWithDelay(sceneName, delay));
}

Engine::Routine InitScreen::LoadSceneWithDelay(std::string sceneName, float delay) {
    co_await LoadSceneWithDelayInternal(std::move(sceneName), delay);
}

Engine::Routine InitScreen::LoadSceneWithDelayInternal(std::string sceneName, float delay) {
    // The wait is the time to read and build the next scene, so the switch itself is short.
    Engine::CurrentRuntime().Scenes().Prefetch(sceneName);
    co_await Engine::WaitSeconds{delay};
    // The load replaces this scene, and this routine with it: nothing after the swap runs, as
    // nothing after it needs to. A scene that cannot be read fails at once, logged by the
    // scene manager, and the init scene stays.
    auto operation = Engine::CurrentRuntime().Scenes().LoadSceneAsync(sceneName);
    while (operation && !operation->IsDone()) {
        co_await Engine::NextFrame{};
    }
}

}  // namespace GlimmoEncore
