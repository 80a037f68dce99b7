#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

class ContentErrors;
class Resources;

// The JSON description of an asset: none when the file does not exist (a missing asset is the
// caller's to report) or cannot be read or parsed (logged, naming the asset and the file).
std::optional<nlohmann::ordered_json> ReadAssetJson(Resources& resources, std::string_view kind,
                                                    std::string_view name,
                                                    const std::filesystem::path& file);

// Logs every problem, then that the asset failed to load; true when there was none.
bool ReportAssetErrors(Resources& resources, std::string_view kind, std::string_view name,
                       const ContentErrors& errors);

}  // namespace Engine
