/*
 * Runs one authoring command against one asset by way of a headless engine. The constructor makes
 * a temporary data folder, starts the engine on it and registers the game's types; Run then loads
 * the asset, changes it in memory and saves it, in that order. The checks throw before the save is
 * reached. Engine errors are found in the driver's log and become part of the thrown message.
 */
#include "tools/glimmo-data/AuthoringSession.h"

#include <random>
#include <system_error>

#include "ads/AdsTypes.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/content/Resources.h"
#include "game/GameTypes.h"
#include "game/data/AuthoringError.h"
#include "game/data/GlimmoData.h"

namespace GlimmoDataTool {

namespace {

using GlimmoEncore::AuthoringError;

// Two random numbers make up the name, so that runs at the same time do not share a folder.
std::filesystem::path NewDataFolder() {
    std::random_device seed;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("glimmo-data-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(folder);
    return folder;
}

// Needs a file name that ends in AssetSuffix, which ParseArguments has checked; a shorter name
// would make the length wrap around. "Band.asset.json" has 15 characters, less 11 leaves "Band".
std::string AssetName(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    return name.substr(0, name.size() - AssetSuffix.size());
}

// Compares the files on disk rather than the spelling of their paths, so a link or a relative path
// still matches. If the comparison fails, the files count as different.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

AuthoringSession::AuthoringSession(ToolArguments arguments)
    : _arguments(std::move(arguments)), _dataDir(NewDataFolder()) {
    Engine::HeadlessOptions options;
    options.ContentDir = _arguments.ContentDir;
    options.DataDir = _dataDir;
    _driver = std::make_unique<Engine::HeadlessDriver>(options);
    // The types are registered before Run loads any asset or scene.
    Engine::TypeRegistry& types = _driver->GetRuntime().Types();
    OrbAds::RegisterAdsTypes(types);
    GlimmoEncore::RegisterGameTypes(types);
}

AuthoringSession::~AuthoringSession() {
    // The engine goes first, as its data folder is deleted next. Errors of the deletion are
    // dropped because a destructor must not throw.
    _driver.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_dataDir, ignored);
}

size_t AuthoringSession::Run() {
    std::shared_ptr<GlimmoEncore::GlimmoData> data = LoadAsset();
    Apply(*data);
    data->Save();
    return data->_charactersDataMode1.size();
}

std::shared_ptr<GlimmoEncore::GlimmoData> AuthoringSession::LoadAsset() {
    const std::filesystem::path& file = _arguments.AssetFile;
    std::error_code error;
    // Tested ahead of the load, so a missing file gets a plainer message than a failed load.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw AuthoringError("cannot read " + file.string() + ": no such file");
    }
    const std::string name = AssetName(file);
    auto data = _driver->GetRuntime().GetResources().Load<GlimmoEncore::GlimmoData>(name);
    if (!data) {
        std::string reason = FirstLoggedError();
        throw AuthoringError("cannot load " + file.string() + ": " +
                             (reason.empty() ? "no data asset of that name" : reason));
    }
    // Resources are looked up by name, not by path, so another asset of the same name may come
    // back. Without this check the command would be applied to the wrong file's data.
    if (!SameFile(data->SourceFile(), file)) {
        throw AuthoringError("the asset name '" + name + "' is taken by " +
                             data->SourceFile().string() + ", which hides " + file.string());
    }
    return data;
}

void AuthoringSession::TakeSourceObjects(GlimmoEncore::GlimmoData& data) {
    if (!_driver->LoadScene(_arguments.Scene)) {
        std::string reason = FirstLoggedError();
        throw AuthoringError("cannot load the scene '" + _arguments.Scene + "'" +
                             (reason.empty() ? "" : ": " + reason));
    }
    // Starts from an empty list so that object i belongs to path i; the order given on the command
    // line is what matches objects to characters.
    data.objects.clear();
    for (const std::string& path : _arguments.Objects) {
        Engine::GameObject* object = _driver->GetWorld().FindObject(path);
        if (!object) {
            throw AuthoringError("the scene '" + _arguments.Scene + "' has no object " + path);
        }
        data.objects.emplace_back(object);
    }
}

// The names must agree with Commands in ToolArguments.cpp: a new command has to be added in both
// places.
void AuthoringSession::Apply(GlimmoEncore::GlimmoData& data) {
    const std::string& command = _arguments.Command;
    if (command == "AssignData") {
        TakeSourceObjects(data);
        data.AssignData();
    } else if (command == "AssignDefaultScale") {
        data.AssignDefaultScale();
    } else if (command == "AssignDefaultPos") {
        data.AssignDefaultPos();
    } else if (command == "AssignTruetoScaleandTransform") {
        data.AssignTruetoScaleandTransform();
    } else {
        throw AuthoringError("unknown command " + command);
    }
}

// Returns an empty string when no error was logged, and the callers then word the message without
// a reason.
std::string AuthoringSession::FirstLoggedError() const {
    for (const auto& line : _driver->Log().Lines()) {
        if (line.Level == Engine::LogLevel::Error) {
            return line.Text;
        }
    }
    return {};
}

}  // namespace GlimmoDataTool
