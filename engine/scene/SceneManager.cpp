#include "engine/scene/SceneManager.h"

#include <list>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/content/ContentFetcher.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/object/World.h"
#include "engine/scene/PictureForecasts.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace Engine {

using Json = nlohmann::ordered_json;

SceneManager::SceneManager(World& world, Resources& resources, Logger& log, Trace& trace,
                           WorkerTasks workers)
    : _world(world),
      _resources(resources),
      _log(log),
      _trace(trace),
      _workers(RunnableWorkerTasks(workers)) {}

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
    // Built at the end of the frame after the one that asked, whether or not the parse is done
    // by then (it waits for it): the same frame in every run of a script.
    if (_prefetch && !_prefetch->Built && !_prefetch->FirstUpdate) {
        BuildPrefetched();
    } else if (_prefetch) {
        _prefetch->FirstUpdate = false;
    }
}

void SceneManager::Prefetch(std::string_view name) {
    _prefetch.reset();
    std::error_code code;
    if (!Resources::IsSafeName(name) || !std::filesystem::is_regular_file(SceneFile(name), code)) {
        return;
    }
    // Only the parse leaves the main thread: building makes objects in the world and loads
    // through the resources, which are the main thread's.
    _prefetch.emplace();
    _prefetch->Name = std::string(name);
    if (const std::shared_ptr<ContentFetcher>& fetcher = _resources.Fetcher()) {
        // The clips it names are fetched while it waits: parsed now, once, for both.
        ParsedScene parsed = Parse(SceneFile(name));
        if (parsed.Description) {
            fetcher->Expect(ClipsNamed(*parsed.Description));
        }
        std::promise<ParsedScene> ready;
        ready.set_value(std::move(parsed));
        _prefetch->Parsing = ready.get_future();
        return;
    }
    // Inline, the parse waits for the build that needs it (a deferred future runs in get()).
    const auto launch =
        _workers == WorkerTasks::OnThread ? std::launch::async : std::launch::deferred;
    _prefetch->Parsing = std::async(launch, &SceneManager::Parse, SceneFile(name));
}

std::optional<std::string> SceneManager::Prefetching() const {
    return _prefetch ? std::optional(_prefetch->Name) : std::nullopt;
}

SceneManager::ParsedScene SceneManager::Parse(const std::filesystem::path& file) {
    ParsedScene parsed;
    parsed.Description = ReadJsonFile(file, parsed.Error);
    return parsed;
}

void SceneManager::BuildPrefetched() {
    Prefetched& prefetch = *_prefetch;
    prefetch.Built = true;
    const ParsedScene parsed = prefetch.Parsing.get();
    std::optional<Roots> roots;
    std::string error;
    prefetch.Assets =
        _resources.Record([&] { roots = BuildRoots(prefetch.Name, parsed, error, false); });
    if (!roots) {
        // Its load reads it again and says what is wrong.
        _prefetch.reset();
        return;
    }
    prefetch.Objects = std::move(*roots);
    if (_pictures) {
        // Seen through the scene's own camera, asleep but placed; the one shown now stands in
        // for a scene that brings none.
        PictureForecast forecast = ForecastScene(
            prefetch.Objects, ShownAssets(prefetch.Objects, prefetch.Assets), Camera::Main());
        forecast.NextScenes = true;
        if (!forecast.Empty()) {
            _pictures->Prefetch(forecast);
        }
    }
    PreloadClips(prefetch);
}

namespace {
// Every sprite an animator controller's states show, in their order.
template <class Visit>
void ForEachFrameSprite(const AnimatorController& controller, Visit visit) {
    for (const AnimatorState& state : controller.States()) {
        for (const AnimationFrame& frame : state.Frames) {
            visit(frame.Sprite);
        }
    }
}

// The picture files of the sprites among `assets`, each once, in the order first met.
std::vector<std::filesystem::path> PictureFilesOf(
    const std::vector<std::shared_ptr<Asset>>& assets) {
    std::vector<std::filesystem::path> pictures;
    for (const std::shared_ptr<Asset>& asset : assets) {
        if (auto* sprite = dynamic_cast<const Sprite*>(asset.get()); sprite) {
            std::filesystem::path file = sprite->ImageFile();
            if (std::find(pictures.begin(), pictures.end(), file) == pictures.end()) {
                pictures.push_back(std::move(file));
            }
        }
    }
    return pictures;
}

// The sprites objects show from their first frame on: their renderers' and images', and every
// frame of their animators. A sprite some other component holds (a costume not yet on stage)
// may wait for years; it is read when it is first drawn.
void CollectShownSprites(const GameObject& object, std::set<const Asset*>& shown) {
    object.ForEachComponent<SpriteRenderer>(
        [&](SpriteRenderer& renderer) { shown.insert(renderer.GetSprite().get()); });
    object.ForEachComponent<Image>([&](Image& image) { shown.insert(image.GetSprite().get()); });
    object.ForEachComponent<Animator>([&](Animator& animator) {
        if (animator.Controller()) {
            ForEachFrameSprite(*animator.Controller(), [&](const std::shared_ptr<Sprite>& sprite) {
                shown.insert(sprite.get());
            });
        }
    });
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        CollectShownSprites(*object.GetChild(i), shown);
    }
}

// The sprite and controller names an object and its children give the engine's renderers.
void CollectNamedSprites(const Json& object, std::vector<std::string>& sprites,
                         std::vector<std::string>& controllers) {
    if (!object.is_object()) {
        return;
    }
    if (auto components = object.find("components");
        components != object.end() && components->is_array()) {
        for (const Json& component : *components) {
            if (!component.is_object()) {
                continue;
            }
            const auto type = component.find("type");
            if (type == component.end() || !type->is_string()) {
                continue;
            }
            const auto field = [&](const char* name, std::vector<std::string>& into) {
                if (auto value = component.find(name);
                    value != component.end() && value->is_string()) {
                    into.push_back(value->get<std::string>());
                }
            };
            if (*type == "Engine.SpriteRenderer" || *type == "Engine.Image") {
                field("sprite", sprites);
            } else if (*type == "Engine.Animator") {
                field("controller", controllers);
            }
        }
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array()) {
        for (const Json& child : *children) {
            CollectNamedSprites(child, sprites, controllers);
        }
    }
}
}  // namespace

std::vector<std::filesystem::path> SceneManager::PicturesNamedIn(std::string_view name) {
    if (!Resources::IsSafeName(name)) {
        return {};
    }
    const ParsedScene parsed = Parse(SceneFile(name));
    if (!parsed.Description || !parsed.Description->is_object()) {
        return {};
    }
    const auto objects = parsed.Description->find("objects");
    if (objects == parsed.Description->end() || !objects->is_array()) {
        return {};
    }
    std::vector<std::string> spriteNames;
    std::vector<std::string> controllerNames;
    for (const Json& object : *objects) {
        CollectNamedSprites(object, spriteNames, controllerNames);
    }
    std::vector<std::shared_ptr<Asset>> sprites;
    for (const std::string& sprite : spriteNames) {
        sprites.push_back(_resources.Load<Sprite>(sprite));
    }
    for (const std::string& controller : controllerNames) {
        if (auto loaded = _resources.Load<AnimatorController>(controller)) {
            ForEachFrameSprite(
                *loaded, [&](const std::shared_ptr<Sprite>& sprite) { sprites.push_back(sprite); });
        }
    }
    return PictureFilesOf(sprites);
}

namespace {

// Every string a JSON value holds, at any depth.
void CollectStrings(const nlohmann::ordered_json& value, std::vector<std::string>& into) {
    if (value.is_string()) {
        into.push_back(value.get<std::string>());
    } else if (value.is_structured()) {
        for (const auto& item : value) {
            CollectStrings(item, into);
        }
    }
}

}  // namespace

std::vector<std::filesystem::path> SceneManager::ClipsNamedIn(std::string_view name) {
    if (!Resources::IsSafeName(name)) {
        return {};
    }
    const ParsedScene parsed = Parse(SceneFile(name));
    return parsed.Description ? ClipsNamed(*parsed.Description)
                              : std::vector<std::filesystem::path>{};
}

std::vector<std::filesystem::path> SceneManager::ClipsNamed(const Json& description) {
    std::vector<std::filesystem::path> clips;
    std::set<std::string> seen;
    // A data asset names what it holds by name too; each is read once.
    std::list<Json> data;
    std::vector<const Json*> documents{&description};
    while (!documents.empty()) {
        std::vector<std::string> names;
        CollectStrings(*documents.back(), names);
        documents.pop_back();
        for (const std::string& named : names) {
            if (!Resources::IsSafeName(named) || !seen.insert(named).second) {
                continue;
            }
            const std::filesystem::path clip =
                _resources.Locate(std::filesystem::path("audio") / (named + ".wav"));
            if (_resources.Exists(clip)) {
                clips.push_back(clip);
            } else if (std::optional<std::filesystem::path> asset =
                           _resources.FindDataAssetFile(named)) {
                if (ParsedScene parsed = Parse(*asset); parsed.Description) {
                    documents.push_back(&data.emplace_back(std::move(*parsed.Description)));
                }
            }
        }
    }
    return clips;
}

std::vector<std::shared_ptr<Asset>> SceneManager::ShownAssets(
    const Roots& roots, const std::vector<std::shared_ptr<Asset>>& assets) {
    std::set<const Asset*> shown;
    for (const std::unique_ptr<GameObject>& root : roots) {
        CollectShownSprites(*root, shown);
    }
    std::vector<std::shared_ptr<Asset>> kept;
    for (const std::shared_ptr<Asset>& asset : assets) {
        if (shown.count(asset.get()) != 0) {
            kept.push_back(asset);
        }
    }
    return kept;
}

namespace {
void CollectAwakeClips(const GameObject& object, std::vector<std::shared_ptr<AudioClip>>& clips) {
    object.ForEachComponent<AudioSource>([&](AudioSource& source) {
        if (source.PlayOnAwake() && source.Clip() &&
            std::find(clips.begin(), clips.end(), source.Clip()) == clips.end()) {
            clips.push_back(source.Clip());
        }
    });
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        CollectAwakeClips(*object.GetChild(i), clips);
    }
}
}  // namespace

// Other clips are read when they are first played; these would be read by the switch frame.
void SceneManager::PreloadClips(Prefetched& prefetch) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const auto& root : prefetch.Objects) {
        CollectAwakeClips(*root, clips);
    }
    if (clips.empty()) {
        return;
    }
    // A clip that cannot be read says so when it is played.
    auto preload = [clips = std::move(clips)] {
        for (const std::shared_ptr<AudioClip>& clip : clips) {
            clip->Preload();
        }
    };
    // Inline, the clips are read now, where the worker would have started: in the frame that
    // builds the scene ahead, not the one that shows it.
    if (_workers == WorkerTasks::Inline) {
        preload();
    } else {
        prefetch.Clips = std::async(std::launch::async, std::move(preload));
    }
}

void SceneManager::PrefetchPictures(const std::vector<std::shared_ptr<Asset>>& assets) {
    if (!_pictures) {
        return;
    }
    const PictureForecast forecast = ForecastSprites(assets, Camera::Main());
    if (!forecast.Empty()) {
        _pictures->Prefetch(forecast);
    }
}

std::optional<SceneManager::Roots> SceneManager::TakePrefetched(const std::string& name) {
    if (!_prefetch || _prefetch->Name != name) {
        return std::nullopt;
    }
    if (!_prefetch->Built) {
        BuildPrefetched();
    }
    std::optional<Roots> roots;
    if (_prefetch) {
        roots = std::move(_prefetch->Objects);
        _prefetch.reset();
    }
    return roots;
}

bool SceneManager::Build(SceneLoadOperation& operation) {
    std::optional<Roots> roots = TakePrefetched(operation.SceneName());
    if (!roots) {
        std::string error;
        roots =
            BuildRoots(operation.SceneName(), Parse(SceneFile(operation.SceneName())), error, true);
        if (!roots) {
            operation.Fail(error);
            _log.Error("The scene could not be loaded: " + operation.Error());
            return false;
        }
    }
    operation._roots = std::move(*roots);
    operation._stage = SceneLoadOperation::Stage::Built;
    operation.SetProgress(0.9f);
    return true;
}

std::optional<SceneManager::Roots> SceneManager::BuildRoots(const std::string& sceneName,
                                                            const ParsedScene& parsed,
                                                            std::string& error, bool logErrors) {
    const std::filesystem::path file = SceneFile(sceneName);
    if (!parsed.Description) {
        error = "the scene '" + sceneName + "' could not be read: " + parsed.Error;
        return std::nullopt;
    }
    const Json& description = *parsed.Description;
    auto objects = description.find("objects");
    if (!description.is_object() || objects == description.end() || !objects->is_array()) {
        error = file.string() + ": a scene needs an \"objects\" array";
        return std::nullopt;
    }
    ObjectBuilder builder(_world, _resources, file.string());
    Roots roots;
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
        if (logErrors) {
            builder.LogErrors(_log);
        }
        error = "the scene '" + sceneName + "' has " +
                std::to_string(builder.Errors().Messages().size()) + " content errors";
        return std::nullopt;
    }
    return roots;
}

void SceneManager::Activate(SceneLoadOperation& operation) {
    // What was made ready for another scene is not needed now.
    if (_prefetch && _prefetch->Name != operation.SceneName()) {
        _prefetch.reset();
    }
    _world.ReplaceScenes(operation.SceneName(), std::move(operation._roots));
    operation._roots.clear();
    operation.Complete();
    _trace.Record("scene", {{"name", operation.SceneName()}, {"phase", "loaded"}});
}

}  // namespace Engine
