#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Threads.h"
#include "engine/routine/AsyncOperation.h"

namespace Engine {

class Asset;
class GameObject;
class Logger;
class PicturePrefetcher;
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
    // Inline `workers` parse a prefetched scene when it is built and read its clips right
    // after; on threads both overlap the frames between.
    SceneManager(World& world, Resources& resources, Logger& log, Trace& trace,
                 WorkerTasks workers = DefaultWorkerTasks);

    // Between frames the scene replaces the loaded ones at once; inside a frame the load
    // completes at the end of it. False when the scene cannot be read (the error is logged).
    bool LoadScene(std::string_view name);
    // Completes over the next frames: read and built at the end of the next frame (progress
    // 0.9), made active at the end of the one after (done).
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    // The oldest asynchronous load that has not completed yet; none while no load is under way.
    std::shared_ptr<const SceneLoadOperation> PendingLoad() const;

    // Gets the scene ready before it is loaded, so that loading it later is short: its file is
    // read and parsed on a worker thread at once, then at the end of the next frame its objects
    // are built, still asleep, with the assets they refer to; the pictures of their sprites go
    // to the picture prefetcher with what its first frame will draw of them, and the clips of
    // sources that play on awake are read on a worker. A load of that scene takes the built
    // objects; the load of another scene drops them. One scene at a time: a second call replaces
    // the first. A scene that cannot be read or built is left to its load to report.
    void Prefetch(std::string_view name);
    // The scene being prefetched, or none.
    std::optional<std::string> Prefetching() const;
    // The pictures a scene's sprite renderers, images and animators name, read from its file
    // without building it (the game's types need not be known yet): what its first frame
    // draws, to read while a window opens. Empty when the file cannot be read; its load says
    // why.
    std::vector<std::filesystem::path> PicturesNamedIn(std::string_view name);
    // The sound clips a scene's file names, directly or through the data assets it names (a
    // chapter's characters), read without building it: what its fetcher is told to expect when
    // it is prefetched. Empty when the file cannot be read.
    std::vector<std::filesystem::path> ClipsNamedIn(std::string_view name);
    // Reads these sprites' pictures ahead for something about to show them in the world at their
    // own size through the main camera (a costume on its way to the stage), so their first frame
    // does not read them; nothing without a picture prefetcher.
    void PrefetchPictures(const std::vector<std::shared_ptr<Asset>>& assets);
    // None by default: pictures are then read when first drawn. Must outlive its use here.
    void SetPicturePrefetcher(PicturePrefetcher* prefetcher) { _pictures = prefetcher; }

    // Advances the pending loads; the runtime calls it at the end of each frame.
    void Update();
    void SetInFrame(bool inFrame) { _inFrame = inFrame; }

private:
    using Roots = std::vector<std::unique_ptr<GameObject>>;
    struct ParsedScene {
        std::optional<nlohmann::ordered_json> Description;
        std::string Error;
    };
    // A scene made ready ahead of its load.
    struct Prefetched {
        // Declared, so optional<Prefetched> below can tell it is default-constructible while
        // this class is still being defined (clang asks before the member defaults are read).
        Prefetched() {}

        std::string Name;
        std::future<ParsedScene> Parsing;
        // True until the end of the frame that asked.
        bool FirstUpdate = true;
        bool Built = false;
        Roots Objects;
        // Held so the cache keeps them until the scene opens.
        std::vector<std::shared_ptr<Asset>> Assets;
        // The clips the scene starts playing as it opens, read on a worker meanwhile.
        std::future<void> Clips;
    };

    std::shared_ptr<SceneLoadOperation> Request(std::string_view name);
    std::filesystem::path SceneFile(std::string_view name) const;
    static ParsedScene Parse(const std::filesystem::path& file);
    // The clips a parsed scene names, and those of the data assets it names.
    std::vector<std::filesystem::path> ClipsNamed(const nlohmann::ordered_json& description);
    bool Build(SceneLoadOperation& operation);
    // The scene's objects, or none with `error` set (and the content errors logged).
    std::optional<Roots> BuildRoots(const std::string& sceneName, const ParsedScene& parsed,
                                    std::string& error, bool logErrors);
    void BuildPrefetched();
    // The prefetched objects of this scene, built now if they were not yet; none when there are
    // none or they could not be built.
    std::optional<Roots> TakePrefetched(const std::string& name);
    // Of what a build recorded, the sprites its objects show from their first frame.
    static std::vector<std::shared_ptr<Asset>> ShownAssets(
        const Roots& roots, const std::vector<std::shared_ptr<Asset>>& assets);
    void PreloadClips(Prefetched& prefetch);
    void Activate(SceneLoadOperation& operation);

    World& _world;
    Resources& _resources;
    Logger& _log;
    Trace& _trace;
    const WorkerTasks _workers;
    bool _inFrame = false;
    std::vector<std::shared_ptr<SceneLoadOperation>> _pending;
    std::vector<std::shared_ptr<SceneLoadOperation>> _finishInFrame;
    std::optional<Prefetched> _prefetch;
    PicturePrefetcher* _pictures = nullptr;
};

}  // namespace Engine
