#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentFetcher.h"
#include "engine/core/Log.h"
#include "engine/object/TypeName.h"

namespace Engine {

class TypeRegistry;

// Loads assets by name from the content folder and shares them: a second load of the same
// name returns the same object. Each asset class says where its files live (LoadAsset).
// Further folders laid out like the content folder (what the build generates: sprites, sounds,
// animations, the gameplay scenes) are searched after it, in order.
class Resources {
public:
    Resources(std::filesystem::path contentDir, TypeRegistry& types, Logger& log,
              std::vector<std::filesystem::path> moreContentDirs = {});

    const std::filesystem::path& ContentDir() const { return _contentDir; }
    const std::vector<std::filesystem::path>& MoreContentDirs() const { return _moreContentDirs; }
    // The first existing file at this path relative to the content folders; the content
    // folder's own path when none has it, so a problem names where the file belongs.
    std::filesystem::path Locate(const std::filesystem::path& relative) const;
    // Content served from elsewhere (a page's) is found and read through this fetcher; none
    // reads only what is on the disk.
    void SetFetcher(std::shared_ptr<ContentFetcher> fetcher) { _fetcher = std::move(fetcher); }
    const std::shared_ptr<ContentFetcher>& Fetcher() const { return _fetcher; }
    // Whether a content file exists, on the disk or with the fetcher.
    bool Exists(const std::filesystem::path& file) const;
    // Makes a content file readable before it is read: at once when it is on the disk; false,
    // with the reason, when the fetcher cannot have it.
    bool Fetch(const std::filesystem::path& file, std::string& error) const;
    TypeRegistry& Types() const { return _types; }
    Logger& Log() const { return _log; }

    // None when there is no such asset (silently) or it failed to load (logged).
    template <class T>
    std::shared_ptr<T> Load(std::string_view name) {
        std::shared_ptr<Asset> asset = LoadCached(T::Category, name, &T::LoadAsset);
        if (!asset) {
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            _log.Error("Asset '" + std::string(name) + "' (" + asset->SourceFile().string() +
                       ") is not a " + std::string(TypeNameOf<T>()));
        }
        return typed;
    }

    // Forgets every cached asset that nobody else holds any more.
    size_t UnloadUnused();

    // Runs `work` and returns every asset it loaded, found in the cache or not, with everything
    // those assets loaded in turn when they were first read (a sprite sheet's sprites behind an
    // animation), each once, in the order first met: what a scene about to open will need.
    std::vector<std::shared_ptr<Asset>> Record(const std::function<void()>& work);

    // Names may not leave their folder: letters, digits, space, '_', '-', '.', and not "." or "..".
    static bool IsSafeName(std::string_view name);
    // assets/**/NAME.asset.json in the content folders, found by a scan made on first use.
    std::optional<std::filesystem::path> FindDataAssetFile(std::string_view name);
    // Sets the name and source file of an asset that a loader has just made.
    static void Identify(Asset& asset, std::string_view name, std::filesystem::path file);

private:
    using Loader = std::shared_ptr<Asset> (*)(Resources&, std::string_view);
    using Key = std::pair<std::string, std::string>;
    // A loaded asset and the keys of what its loader loaded, so a record that finds it in the
    // cache still learns what it needs.
    struct Cached {
        std::shared_ptr<Asset> Loaded;
        std::vector<Key> Uses;
    };
    // An open Record: what it met so far, and which of them it has already taken.
    struct Recording {
        std::vector<std::shared_ptr<Asset>> Assets;
        std::set<const Asset*> Seen;
    };
    std::shared_ptr<Asset> LoadCached(std::string_view category, std::string_view name,
                                      Loader loader);
    // Tells the loader under way and every open record that `key` was asked for.
    void NoteUse(const Key& key);
    void AddToRecording(Recording& recording, const Key& key);
    void IndexDataAssets();
    void IndexDataAssets(const std::filesystem::path& folder);

    std::filesystem::path _contentDir;
    std::vector<std::filesystem::path> _moreContentDirs;
    std::shared_ptr<ContentFetcher> _fetcher;
    TypeRegistry& _types;
    Logger& _log;
    std::map<Key, Cached, std::less<>> _cache;
    std::set<Key> _loading;
    // What each loader under way has asked for, innermost last.
    std::vector<std::vector<Key>> _loaderUses;
    std::vector<Recording*> _recordings;
    std::optional<std::map<std::string, std::filesystem::path, std::less<>>> _dataAssetFiles;
};

}  // namespace Engine
