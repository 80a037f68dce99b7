/*
 * Reads the application's facts from app.json through the same Reflect that names their fields,
 * and falls back to defaults when that fails.
 */
#include "engine/content/ApplicationInfo.h"

#include "engine/content/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonFieldReader.h"

namespace Engine {

std::span<const EnumEntry> EnumInfo<Platform>::Entries() {
    // The numbers must match the order of the Platform enumerators, and the names are what
    // app.json spells.
    static constexpr EnumEntry entries[] = {{"Android", 0}, {"iOS", 1}};
    return entries;
}

void ApplicationInfo::Reflect(Reflector& reflector) {
    reflector.Field("productName", ProductName);
    reflector.Field("version", Version);
    reflector.Field("identifier", Identifier);
    reflector.Field("platform", Platform);
}

ApplicationInfo ApplicationInfo::Load(const std::filesystem::path& contentDir, Logger& log) {
    ApplicationInfo info;
    std::filesystem::path file = contentDir / "app.json";
    // With an error code exists does not throw; a path that cannot be checked counts as missing.
    std::error_code code;
    if (!std::filesystem::exists(file, code)) {
        log.Warning("No application facts: " + file.string() + " does not exist");
        return info;
    }
    std::string error;
    auto description = ReadJsonFile(file, error);
    if (!description) {
        log.Error("The application facts could not be read: " + error);
        return info;
    }
    // Read into a second record, so that one bad field gives the defaults as a whole, not a mix of
    // read and default values.
    ApplicationInfo loaded;
    ContentErrors errors;
    ReadPlainRecord(
        *description, file, log, [&](Reflector& reflector) { loaded.Reflect(reflector); }, errors);
    for (const std::string& message : errors.Messages()) {
        log.Error(message);
    }
    return errors.Empty() ? loaded : info;
}

}  // namespace Engine
