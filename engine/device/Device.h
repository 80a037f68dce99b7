#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/content/ApplicationInfo.h"
#include "engine/reflect/EnumInfo.h"

namespace Engine {

class Logger;
class Reflector;
class Trace;

// How the device reaches the internet, if at all.
enum class NetworkReachability { NotReachable, CarrierData, LocalArea };

template <>
struct EnumInfo<NetworkReachability> {
    static std::span<const EnumEntry> Entries();
};

// The facts a device profile (content/devices/NAME.json) describes:
//   {"model": "...", "memoryMB": 4096, "screenWidth": 1080, "screenHeight": 2400, "dpi": 400,
//    "platform": "Android" or "iOS", "internet": "LocalArea", "CarrierData" or "NotReachable"}
// Missing members keep the defaults, which describe a mid-range Android phone held
// sideways, like content/devices/phone.json.
struct DeviceProfile {
    std::string Model = "Generic mid-range phone";
    int32_t MemoryMB = 4096;
    int32_t ScreenWidth = 1920;
    int32_t ScreenHeight = 1080;
    float Dpi = 420;
    ::Engine::Platform Platform = ::Engine::Platform::Android;
    NetworkReachability Internet = NetworkReachability::LocalArea;

    void Reflect(Reflector& reflector);
};

// The device the game runs on. Everything but connectivity is fixed for the run; connectivity
// changes when a test or script takes the device offline or back online.
class Device {
public:
    Device(DeviceProfile profile, Trace& trace) : _profile(std::move(profile)), _trace(trace) {}

    // The profile named by `nameOrFile`: a name looks in contentDir/devices/NAME.json, anything
    // with a slash or ending in ".json" is a file. Empty gives the defaults. A missing or bad
    // profile is logged and gives the defaults, so the game still starts.
    static DeviceProfile LoadProfile(const std::filesystem::path& contentDir,
                                     const std::string& nameOrFile, Logger& log);

    const DeviceProfile& Profile() const { return _profile; }
    int32_t MemoryMB() const { return _profile.MemoryMB; }
    const std::string& Model() const { return _profile.Model; }
    int32_t ScreenWidth() const { return _profile.ScreenWidth; }
    int32_t ScreenHeight() const { return _profile.ScreenHeight; }
    float Dpi() const { return _profile.Dpi; }
    ::Engine::Platform GetPlatform() const { return _profile.Platform; }

    NetworkReachability Reachability() const { return _profile.Internet; }
    bool IsInternetReachable() const {
        return _profile.Internet != NetworkReachability::NotReachable;
    }
    // Traced as "reachability" when it changes.
    void SetReachability(NetworkReachability reachability);

private:
    DeviceProfile _profile;
    Trace& _trace;
};

}  // namespace Engine
