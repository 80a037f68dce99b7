#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace GlimmoDataTool {

// A command line that does not say what to do: the tool stops with exit code 2.
class ArgumentError final : public std::runtime_error {
public:
    explicit ArgumentError(const std::string& message) : std::runtime_error(message) {}
};

// What one run of the tool is asked to do.
struct ToolArguments {
    bool Help = false;
    std::string Command;
    std::filesystem::path AssetFile;
    // The content folder the asset belongs to: given, or the folder above its "assets".
    std::filesystem::path ContentDir;
    // AssignData only: the scene to take the source objects from, and their paths in it.
    std::string Scene;
    std::vector<std::string> Objects;
};

extern const char* const Usage;

// How every asset file's name ends.
inline constexpr std::string_view AssetSuffix = ".asset.json";

// Reads `glimmo-data COMMAND ASSET_FILE [--content DIR] [--scene NAME --objects PATH,...]`.
ToolArguments ParseArguments(const std::vector<std::string>& arguments);

}  // namespace GlimmoDataTool
