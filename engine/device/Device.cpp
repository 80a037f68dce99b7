/*
 * Loads the description of a simulated device from a JSON file and lets its network reachability
 * change afterwards. LoadProfile turns a name into a path, reads the fields through
 * DeviceProfile::Reflect and checks the values. Any failure is logged and yields a
 * default-constructed profile, so callers get a profile either way and learn of the problem only
 * from the log.
 */
#include "engine/device/Device.h"

#include "engine/content/ContentFile.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/reflect/JsonFieldReader.h"

namespace Engine {

std::span<const EnumEntry> EnumInfo<NetworkReachability>::Entries() {
    // Static, so the returned span stays valid after the call.
    static constexpr EnumEntry entries[] = {
        {"NotReachable", 0}, {"CarrierData", 1}, {"LocalArea", 2}};
    return entries;
}

// LoadProfile reads the file through this, so these strings are the names a profile file uses;
// CheckScreen's message repeats two of them.
void DeviceProfile::Reflect(Reflector& reflector) {
    reflector.Field("model", Model);
    reflector.Field("memoryMB", MemoryMB);
    reflector.Field("screenWidth", ScreenWidth);
    reflector.Field("screenHeight", ScreenHeight);
    reflector.Field("dpi", Dpi);
    reflector.Field("platform", Platform);
    reflector.Field("internet", Internet);
}

namespace {

// A slash or a .json extension means a path used as given, not joined to contentDir; otherwise
// "tablet" becomes devices/tablet.json under contentDir.
std::filesystem::path ProfileFile(const std::filesystem::path& contentDir,
                                  const std::string& nameOrFile) {
    bool isFile = nameOrFile.find('/') != std::string::npos ||
                  std::filesystem::path(nameOrFile).extension() == ".json";
    return isFile ? std::filesystem::path(nameOrFile)
                  : contentDir / "devices" / (nameOrFile + ".json");
}

// Returns the problem, or an empty string when there is none. Zero passes for dpi and memoryMB but
// not for the screen sides.
std::string CheckScreen(const DeviceProfile& profile) {
    if (profile.ScreenWidth <= 0 || profile.ScreenHeight <= 0) {
        return "the screen must be at least 1 by 1 pixel";
    }
    if (profile.Dpi < 0 || profile.MemoryMB < 0) {
        return "dpi and memoryMB may not be negative";
    }
    return {};
}

}  // namespace

DeviceProfile Device::LoadProfile(const std::filesystem::path& contentDir,
                                  const std::string& nameOrFile, Logger& log) {
    if (nameOrFile.empty()) {
        return {};
    }
    // Text with a slash is taken as a path and skips this name check; "tablet.json" without one
    // still goes through it.
    if (nameOrFile.find('/') == std::string::npos && !Resources::IsSafeName(nameOrFile)) {
        log.Error("Device profile name '" + nameOrFile +
                  "' is not a plain name; using the default phone");
        return {};
    }
    std::filesystem::path file = ProfileFile(contentDir, nameOrFile);
    std::string error;
    auto description = ReadJsonFile(file, error);
    if (!description) {
        log.Error("Device profile could not be read (" + error + "); using the default phone");
        return {};
    }
    DeviceProfile loaded;
    ContentErrors errors;
    ReadPlainRecord(
        *description, file, log, [&](Reflector& reflector) { loaded.Reflect(reflector); }, errors);
    // Runs even when reading the fields already found errors, so one load reports both kinds.
    if (std::string problem = CheckScreen(loaded); !problem.empty()) {
        errors.Add(file.string() + ": " + problem);
    }
    for (const std::string& message : errors.Messages()) {
        log.Error(message);
    }
    // A single error discards the whole profile, so a partly read one is never returned.
    if (!errors.Empty()) {
        log.Error("Device profile " + file.string() + " is not usable; using the default phone");
        return {};
    }
    return loaded;
}

void Device::SetReachability(NetworkReachability reachability) {
    // Setting the current value again records nothing, so the trace holds only real changes.
    if (reachability == _profile.Internet) {
        return;
    }
    _profile.Internet = reachability;
    _trace.Record("reachability", {{"value", EnumName(reachability)}});
}

}  // namespace Engine
