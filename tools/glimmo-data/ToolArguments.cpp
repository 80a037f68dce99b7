/*
 * Turns the command line into a ToolArguments that the rest of the tool can rely on, or throws
 * ArgumentError with the reason. ParseArguments first gathers options and positional arguments in
 * whatever order they come, then checks the command, the options that go with it and lastly the
 * asset's path. That last step also rewrites the asset and content paths and works out the content
 * folder if none was given. Whether the asset file exists is left for the session to find out.
 */
#include "tools/glimmo-data/ToolArguments.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "engine/core/Text.h"

namespace GlimmoDataTool {

namespace {

// Each name here needs a branch in AuthoringSession::Apply.
constexpr std::array<std::string_view, 4> Commands = {
    "AssignData", "AssignDefaultScale", "AssignDefaultPos", "AssignTruetoScaleandTransform"};

bool IsCommand(const std::string& name) {
    return std::find(Commands.begin(), Commands.end(), name) != Commands.end();
}

// Spaces around a path are trimmed, so "A, B" gives "A" and "B". A blank piece is an error rather
// than skipped, because a path's position picks its character and dropping one would shift all
// that follow.
std::vector<std::string> SplitPaths(const std::string& list) {
    std::vector<std::string> paths;
    for (std::string_view piece : Engine::Split(list, ",")) {
        std::string_view path = Engine::Trim(piece);
        if (path.empty()) {
            throw ArgumentError("--objects has an empty path in '" + list + "'");
        }
        paths.emplace_back(path);
    }
    return paths;
}

// Data assets are found under CONTENT/assets, so the content folder is the one above the
// nearest "assets" folder that holds the file.
std::filesystem::path ContentFolderOf(const std::filesystem::path& assetFile) {
    // Climbs from the file's own folder: for /p/content/assets/band/X.asset.json it tries band,
    // then assets, and returns /p/content.
    for (std::filesystem::path folder = assetFile.parent_path(); !folder.empty();
         folder = folder.parent_path()) {
        if (folder.filename() == "assets") {
            return folder.parent_path();
        }
        // A root folder is its own parent, so without this stop the climb would never end for a
        // file outside any assets folder.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    throw ArgumentError(assetFile.string() +
                        " is not inside an assets folder; give the content folder with --content");
}

// Compares path text only and never looks at the disk, so both paths must be made absolute and
// normal first. Against /c/assets, /c/assets/a/X becomes "a/X" and is inside, while /c/other/X
// becomes "../other/X" and is not. An empty result means that no relative path exists.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    auto relative = file.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

void CheckAssetFile(ToolArguments& arguments) {
    const std::string name = arguments.AssetFile.filename().string();
    // A name that is nothing but the suffix is refused too, as it would leave an empty asset name.
    if (name.size() <= AssetSuffix.size() || !name.ends_with(AssetSuffix)) {
        throw ArgumentError(arguments.AssetFile.string() + " is not a NAME" +
                            std::string(AssetSuffix) + " file");
    }
    std::error_code ignored;
    // Resolves links and ".." parts before the folders are walked or compared. The weak form
    // accepts a path whose last parts do not exist.
    arguments.AssetFile =
        std::filesystem::weakly_canonical(std::filesystem::absolute(arguments.AssetFile), ignored);
    if (arguments.ContentDir.empty()) {
        arguments.ContentDir = ContentFolderOf(arguments.AssetFile);
        return;
    }
    arguments.ContentDir =
        std::filesystem::weakly_canonical(std::filesystem::absolute(arguments.ContentDir), ignored);
    // A given content folder must hold the asset under its assets folder, since that is where the
    // engine looks for it by name.
    if (!IsInside(arguments.AssetFile, arguments.ContentDir / "assets")) {
        throw ArgumentError(arguments.AssetFile.string() + " is not inside " +
                            (arguments.ContentDir / "assets").string());
    }
}

// AssignData needs both options and the other commands take neither, so a stray option is reported
// instead of being silently ignored.
void CheckSceneOptions(const ToolArguments& arguments, bool sceneGiven, bool objectsGiven) {
    if (arguments.Command == "AssignData") {
        if (!sceneGiven || !objectsGiven) {
            throw ArgumentError("AssignData needs --scene NAME and --objects PATH,PATH,...");
        }
    } else if (sceneGiven || objectsGiven) {
        throw ArgumentError("--scene and --objects belong to AssignData, not " + arguments.Command);
    }
}

}  // namespace

const char* const Usage =
    "Usage: glimmo-data COMMAND ASSET_FILE [--content DIR] [--scene NAME --objects PATH,...]\n"
    "\n"
    "Applies one authoring command to a character data asset (NAME.asset.json of type\n"
    "GlimmoEncore.GlimmoData) and writes it back.\n"
    "\n"
    "Commands:\n"
    "  AssignDefaultScale             every character's scaleFactor becomes defaultScale\n"
    "  AssignDefaultPos               every character's offset becomes defaultPos\n"
    "  AssignTruetoScaleandTransform  every character's alignTransform and alignScale become "
    "true\n"
    "  AssignData                     each character's sprite and animation controller become\n"
    "                                 those shown by the object of the same index\n"
    "\n"
    "Options:\n"
    "  --content DIR     the content folder (default: the folder above the asset's assets/)\n"
    "  --scene NAME      AssignData: the scene that holds the objects (scenes/NAME.scene.json)\n"
    "  --objects PATHS   AssignData: the objects' paths in that scene, comma separated, one\n"
    "                    per character in order; each has a sprite renderer and an animator\n"
    "  --help            this text\n"
    "\n"
    "Exit codes: 0 done, 1 the command or the file failed (the file is left as it was),\n"
    "2 bad arguments.\n";

ToolArguments ParseArguments(const std::vector<std::string>& arguments) {
    ToolArguments result;
    std::vector<std::string> positional;
    bool sceneGiven = false;
    bool objectsGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help wins at once: what follows it is not looked at and the checks after the loop are
        // skipped, so the other fields may be unset. An error earlier on the line is still thrown
        // first.
        if (argument == "--help" || argument == "-h") {
            result.Help = true;
            return result;
        }
        // Only a double dash marks an option; anything else, even with a single dash, counts as
        // positional.
        if (!argument.starts_with("--")) {
            positional.push_back(argument);
            continue;
        }
        if (argument != "--content" && argument != "--scene" && argument != "--objects") {
            throw ArgumentError("unknown option " + argument);
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            throw ArgumentError(argument + " needs a value");
        }
        // Steps over the value so that the loop does not take it for a positional argument. When
        // an option is repeated, the last value replaces the earlier one.
        const std::string& value = arguments[++i];
        if (argument == "--content") {
            result.ContentDir = value;
        } else if (argument == "--scene") {
            result.Scene = value;
            sceneGiven = true;
        } else {
            result.Objects = SplitPaths(value);
            objectsGiven = true;
        }
    }
    // With too many arguments the first surplus one is named, which is at index 2 after the
    // command and the file.
    if (positional.size() != 2) {
        throw ArgumentError(positional.size() < 2 ? "expected COMMAND and ASSET_FILE"
                                                  : "unexpected argument " + positional[2]);
    }
    result.Command = positional[0];
    if (!IsCommand(result.Command)) {
        throw ArgumentError("unknown command " + result.Command);
    }
    result.AssetFile = positional[1];
    CheckSceneOptions(result, sceneGiven, objectsGiven);
    CheckAssetFile(result);
    return result;
}

}  // namespace GlimmoDataTool
