#include "engine/scene/SceneManager.h"

#include "engine/content/ContentFile.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/object/World.h"

namespace Engine {

using Json = nlohmann::ordered_json;

SceneManager::SceneManager(World& world, Resources& resources, Logger& log, Trace& trace)
    : _world(world), _resources(resources), _log(log), _trace(trace) {}

std::shared_ptr<SceneLoadOperation> SceneManager::Request(std::string_view name) {
    auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
    _trace.Record("scene", {{"name", operation->SceneName()}, {"phase", "load"}});
    std::error_code code;
    if (!Resources::IsSafeName(name)) {
        operation->Fail("'" + std::string(name) + "' is not a valid scene name");
    } else if (!std::filesystem::is_regular_file(SceneFile(name), code)) {
        operation->Fail("the scene '" + std::string(name) +
                        "' does not exist: " + SceneFile(name).string() + " does not exist");
    }
    if (operation->Failed()) {
        _log.Error("The scene could not be loaded: " + operation->Error());
    }
    return operation;
}

std::filesystem::path SceneManager::SceneFile(std::string_view name) const {
    return _resources.Locate(std::filesystem::path("scenes") / (std::string(name) + ".scene.json"));
}

bool SceneManager::LoadScene(std::string_view name) {
    auto operation = Request(name);
    if (operation->IsDone() || !Build(*operation)) {
        return false;
    }
    if (_inFrame) {
        _finishInFrame.push_back(std::move(operation));
    } else {
        Activate(*operation);
    }
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto operation = Request(name);
    if (!operation->IsDone()) {
        _pending.push_back(operation);
    }
    return operation;
}

std::shared_ptr<const SceneLoadOperation> SceneManager::PendingLoad() const {
    return _pending.empty() ? nullptr : _pending.front();
}

void SceneManager::Update() {
    // Synchronous loads asked for inside the frame finish first, in the order asked.
    auto finishing = std::move(_finishInFrame);
    _finishInFrame.clear();
    for (auto& operation : finishing) {
        Activate(*operation);
    }
    // Each asynchronous load moves one stage per frame, in the order they were requested.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& operation : pending) {
        if (operation->_stage == SceneLoadOperation::Stage::Requested) {
            if (Build(*operation)) {
                _pending.push_back(operation);
            }
        } else {
            Activate(*operation);
        }
    }
}

bool SceneManager::Build(SceneLoadOperation& operation) {
    std::filesystem::path file = _resources.Locate(std::filesystem::path("scenes") /
                                                   (operation.SceneName() + ".scene.json"));
    std::string error;
    auto description = ReadJsonFile(file, error);
    if (!description) {
        operation.Fail("the scene '" + operation.SceneName() + "' could not be read: " + error);
        _log.Error("The scene could not be loaded: " + operation.Error());
        return false;
    }
    ObjectBuilder builder(_world, _resources, file.string());
    auto objects = description->find("objects");
    if (!description->is_object() || objects == description->end() || !objects->is_array()) {
        operation.Fail(file.string() + ": a scene needs an \"objects\" array");
        _log.Error("The scene could not be loaded: " + operation.Error());
        return false;
    }
    std::vector<std::unique_ptr<GameObject>> roots;
    for (const Json& object : *objects) {
        if (auto root = builder.Build(object)) {
            roots.push_back(std::move(root));
        }
    }
    std::vector<GameObject*> rootPointers;
    for (auto& root : roots) {
        rootPointers.push_back(root.get());
    }
    builder.ResolveReferences(rootPointers);
    if (builder.Failed()) {
        builder.LogErrors(_log);
        operation.Fail("the scene '" + operation.SceneName() + "' has " +
                       std::to_string(builder.Errors().Messages().size()) + " content errors");
        _log.Error("The scene could not be loaded: " + operation.Error());
        return false;
    }
    operation._roots = std::move(roots);
    operation._stage = SceneLoadOperation::Stage::Built;
    operation.SetProgress(0.9f);
    return true;
}

void SceneManager::Activate(SceneLoadOperation& operation) {
    _world.ReplaceScenes(operation.SceneName(), std::move(operation._roots));
    operation._roots.clear();
    operation.Complete();
    _trace.Record("scene", {{"name", operation.SceneName()}, {"phase", "loaded"}});
}

}  // namespace Engine
