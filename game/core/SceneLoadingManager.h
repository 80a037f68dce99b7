#pragma once

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace GlimmoEncore {

// The persistent scene loader: shows its loading panel, waits, loads the next scene
// asynchronously and hides the panel in the new scene.
class SceneLoadingManager final : public Singleton<SceneLoadingManager> {
    ENGINE_TYPE("GlimmoEncore.SceneLoadingManager")
public:
    static constexpr float OperationProgressMultiplier = 0.9f;

    // Must survive scene changes with the loader (a child of its object, say).
    Engine::Ref<Engine::GameObject> loadPanel;

    void Reflect(Engine::Reflector& reflector) override;

    // Starts LoadWithDelay on the loader and returns at once.
    void LoadScene(const std::string& sceneName, float delay);
    void SetLoadPanelActive(bool isActive);

protected:
    void Start() override;

private:
    Engine::Routine LoadWithDelay(std::string sceneName, float delay);
    Engine::Routine AsyncLoadScene(std::string sceneName);
};

}  // namespace GlimmoEncore
