/*
 * The two ends of loading an asset from JSON: reading its description, then reporting the problems
 * gathered while its fields were read. Both write to the log of the Resources they are given.
 */
#include "engine/content/AssetFile.h"

#include <string>

#include "engine/content/ContentFile.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/ContentErrors.h"

namespace Engine {

std::optional<nlohmann::ordered_json> ReadAssetJson(Resources& resources, std::string_view kind,
                                                    std::string_view name,
                                                    const std::filesystem::path& file) {
    // Takes the failure in place of an exception, so a path that cannot be checked is treated as
    // missing.
    std::error_code code;
    if (!std::filesystem::exists(file, code)) {
        return std::nullopt;
    }
    std::string error;
    auto description = ReadJsonFile(file, error);
    if (!description) {
        resources.Log().Error("The " + std::string(kind) + " '" + std::string(name) +
                              "' failed to load: " + error);
    }
    // Empty here if reading failed, so the caller gets the same result as for a missing file.
    return description;
}

bool ReportAssetErrors(Resources& resources, std::string_view kind, std::string_view name,
                       const ContentErrors& errors) {
    if (errors.Empty()) {
        return true;
    }
    for (const std::string& message : errors.Messages()) {
        resources.Log().Error(message);
    }
    resources.Log().Error("The " + std::string(kind) + " '" + std::string(name) +
                          "' failed to load");
    return false;
}

}  // namespace Engine
