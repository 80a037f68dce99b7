#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/AsyncOperation.h"

namespace Engine {

class GameObject;
class Logger;
class Resources;
class Trace;
class World;

// An asynchronous load of one scene by name.
class SceneLoadOperation final : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : _sceneName(std::move(sceneName)) {}
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneManager;
    enum class Stage { Requested, Built };
    Stage _stage = Stage::Requested;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::string _sceneName;
};

// Loads scenes from content/scenes/NAME.scene.json: {"objects": [object descriptions]}. Every
// load replaces all loaded scenes; objects marked to survive loads stay.
class SceneManager {
public:
    SceneManager(World& world, Resources& resources, Logger& log, Trace& trace);

    // Between frames the scene replaces the loaded ones at once; inside a frame the load
    // completes at the end of it. False when the scene cannot be read (the error is logged).
    bool LoadScene(std::string_view name);
    // Completes over the next frames: read and built at the end of the next frame (progress
    // 0.9), made active at the end of the one after (done).
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    // The oldest asynchronous load that has not completed yet; none while no load is under way.
    std::shared_ptr<const SceneLoadOperation> PendingLoad() const;

    // Advances the pending loads; the runtime calls it at the end of each frame.
    void Update();
    void SetInFrame(bool inFrame) { _inFrame = inFrame; }

private:
    std::shared_ptr<SceneLoadOperation> Request(std::string_view name);
    std::filesystem::path SceneFile(std::string_view name) const;
    bool Build(SceneLoadOperation& operation);
    void Activate(SceneLoadOperation& operation);

    World& _world;
    Resources& _resources;
    Logger& _log;
    Trace& _trace;
    bool _inFrame = false;
    std::vector<std::shared_ptr<SceneLoadOperation>> _pending;
    std::vector<std::shared_ptr<SceneLoadOperation>> _finishInFrame;
};

}  // namespace Engine
