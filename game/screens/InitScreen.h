/*
 * Declares the component that leaves the first scene: Start goes through LoadMainMenuScene to a
 * routine that waits and then switches scenes.
 */
#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/routine/Routine.h"

namespace GlimmoEncore {

// The first scene: waits, then opens the start screen, with no loading panel.
class InitScreen final : public Engine::Component {
    ENGINE_TYPE("GlimmoEncore.InitScreen")
public:
    static constexpr const char* MainMenuSceneName = "MainStartScreen";
    static constexpr float DefaultLoadDelay = 11;
    static constexpr float OperationProgressMultiplier = 0.9f;

    void DeclareMessages(Engine::MessageTable& table) override;

    void LoadMainMenuScene();
    void LoadScene(const std::string& sceneName, float delay);

protected:
    void Start() override;

private:
    // The name is taken by value because a routine outlives the call that started it; a reference
    // could dangle across its waits.
    Engine::Routine LoadSceneWithDelay(std::string sceneName, float delay);
    Engine::Routine LoadSceneWithDelayInternal(std::string sceneName, float delay);
};

}  // namespace GlimmoEncore
