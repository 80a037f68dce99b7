/*
 * Finds files across the content folders and keeps loaded assets in a cache keyed by category and
 * name. Load goes through LoadCached, which runs the class's loader on a miss; a loader may load
 * further assets, so _loading catches circles and _loaderUses is a stack with one list for each
 * loader under way. Each list is stored beside its finished asset, which lets Record report what
 * an asset needs even when no loader runs. Data assets are found by file name through an index
 * scanned once.
 */
#include "engine/content/Resources.h"

#include <algorithm>

namespace Engine {

// The type registry and the log are held by reference, so both have to outlive this object.
Resources::Resources(std::filesystem::path contentDir, TypeRegistry& types, Logger& log,
                     std::vector<std::filesystem::path> moreContentDirs)
    : _contentDir(std::move(contentDir)),
      _moreContentDirs(std::move(moreContentDirs)),
      _types(types),
      _log(log) {}

std::filesystem::path Resources::Locate(const std::filesystem::path& relative) const {
    std::filesystem::path own = _contentDir / relative;
    // With no further folders the answer is the same path either way, so the existence check is
    // skipped.
    if (_moreContentDirs.empty() || Exists(own)) {
        return own;
    }
    for (const std::filesystem::path& folder : _moreContentDirs) {
        std::filesystem::path file = folder / relative;
        if (Exists(file)) {
            return file;
        }
    }
    return own;
}

bool Resources::Exists(const std::filesystem::path& file) const {
    std::error_code error;
    return std::filesystem::exists(file, error) || (_fetcher && _fetcher->Has(file));
}

bool Resources::Fetch(const std::filesystem::path& file, std::string& error) const {
    std::error_code missing;
    // True means "go ahead and read", not that the file exists: without a fetcher a missing file
    // passes, and the read itself has to report it.
    if (!_fetcher || std::filesystem::exists(file, missing)) {
        return true;
    }
    return _fetcher->Fetch(file, error);
}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // No '/', '\' or ':' gets through, so a name stays a single path component; "a..b" is allowed.
    // Plain ranges keep the locale out of it and refuse non-ASCII bytes.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == ' ' || c == '_' || c == '-' || c == '.';
    });
}

void Resources::Identify(Asset& asset, std::string_view name, std::filesystem::path file) {
    asset._name = std::string(name);
    asset._sourceFile = std::move(file);
}

std::shared_ptr<Asset> Resources::LoadCached(std::string_view category, std::string_view name,
                                             Loader loader) {
    if (!IsSafeName(name)) {
        _log.Error("'" + std::string(name) + "' is not a valid " + std::string(category) + " name");
        return nullptr;
    }
    Key key{std::string(category), std::string(name)};
    if (auto it = _cache.find(key); it != _cache.end()) {
        // A cache hit counts as a use as well, because the loader that asked depends on the asset
        // just the same.
        NoteUse(key);
        return it->second.Loaded;
    }
    // If A's loader asks for B and B's loader asks for A, the second request for A ends here with
    // null instead of recursing without end.
    if (_loading.contains(key)) {
        _log.Error("The " + key.first + " '" + key.second +
                   "' refers back to itself while it loads");
        return nullptr;
    }
    _loading.insert(key);
    _loaderUses.emplace_back();
    std::shared_ptr<Asset> asset = loader(*this, name);
    // Nested loads have popped their own lists by now, so the last list is this loader's again.
    std::vector<Key> uses = std::move(_loaderUses.back());
    _loaderUses.pop_back();
    _loading.erase(key);
    // A failure isn't cached, so the next request tries again. NoteUse comes after emplace because
    // recordings look the key up in the cache, and after the pop so that the use lands in the
    // outer loader's list.
    if (asset) {
        _cache.emplace(key, Cached{asset, std::move(uses)});
        NoteUse(key);
    }
    return asset;
}

void Resources::NoteUse(const Key& key) {
    // Only the innermost loader gets the key, so a list holds direct uses; AddToRecording reaches
    // the indirect ones by recursion.
    if (!_loaderUses.empty()) {
        _loaderUses.back().push_back(key);
    }
    for (Recording* recording : _recordings) {
        AddToRecording(*recording, key);
    }
}

void Resources::AddToRecording(Recording& recording, const Key& key) {
    auto it = _cache.find(key);
    // A used key may have left the cache through UnloadUnused and is then passed over. Marking the
    // asset as seen before following its uses keeps it from being listed twice.
    if (it == _cache.end() || !recording.Seen.insert(it->second.Loaded.get()).second) {
        return;
    }
    recording.Assets.push_back(it->second.Loaded);
    // A cached asset is listed before its uses. On a first load the uses come first, since their
    // loads finish earlier.
    for (const Key& used : it->second.Uses) {
        AddToRecording(recording, used);
    }
}

std::vector<std::shared_ptr<Asset>> Resources::Record(const std::function<void()>& work) {
    Recording recording;
    // The list points at a local variable, so the entry must be removed on both ways out, the
    // exception included. Recordings may nest, and each open one hears of every use.
    _recordings.push_back(&recording);
    try {
        work();
    } catch (...) {
        std::erase(_recordings, &recording);
        throw;
    }
    std::erase(_recordings, &recording);
    return std::move(recording.Assets);
}

size_t Resources::UnloadUnused() {
    // Dropping an asset can free the ones only it referred to, so repeat until nothing goes.
    size_t total = 0;
    // A count of 1 means that only the cache holds the asset. If X holds Y and Y sorts first, Y
    // still counts 2 when visited: one pass drops X, the next drops Y, a third finds nothing, and
    // the total is 2.
    while (size_t dropped = std::erase_if(
               _cache, [](const auto& item) { return item.second.Loaded.use_count() == 1; })) {
        total += dropped;
    }
    return total;
}

void Resources::IndexDataAssets() {
    // Created before the scan, so an index that stays empty still counts as made and isn't scanned
    // for again.
    _dataAssetFiles.emplace();
    IndexDataAssets(_contentDir / "assets");
    for (const std::filesystem::path& folder : _moreContentDirs) {
        IndexDataAssets(folder / "assets");
    }
}

void Resources::IndexDataAssets(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return;
    }
    constexpr std::string_view suffix = ".asset.json";
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        std::string file = it->path().filename().string();
        // "Hero.asset.json" gives "Hero"; a file called just ".asset.json" would leave an empty
        // name and is skipped.
        if (!it->is_regular_file() || file.size() <= suffix.size() || !file.ends_with(suffix)) {
            continue;
        }
        std::string name = file.substr(0, file.size() - suffix.size());
        // emplace keeps the earlier entry, so the content folder wins over the further ones.
        // Subfolders aren't part of the name, so equal file names in two of them clash.
        auto [existing, added] = _dataAssetFiles->emplace(name, it->path());
        if (!added) {
            _log.Warning("Two data assets are named '" + name + "': " + existing->second.string() +
                         " is used, " + it->path().string() + " is ignored");
        }
    }
}

// The index isn't refreshed, so files added after the first call aren't found.
std::optional<std::filesystem::path> Resources::FindDataAssetFile(std::string_view name) {
    if (!_dataAssetFiles) {
        IndexDataAssets();
    }
    auto it = _dataAssetFiles->find(name);
    if (it == _dataAssetFiles->end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace Engine
