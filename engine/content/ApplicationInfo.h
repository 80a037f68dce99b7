#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "engine/reflect/EnumInfo.h"

namespace Engine {

class Logger;

// Which phone platform's behaviour the game follows.
enum class Platform { Android, IOS };

template <>
struct EnumInfo<Platform> {
    static std::span<const EnumEntry> Entries();
};

// Facts about the application, from content/app.json:
//   {"productName": "...", "version": "1.0.0", "identifier": "com.example.game",
//    "platform": "Android" or "iOS"}
struct ApplicationInfo {
    std::string ProductName = "Unnamed";
    std::string Version = "0.0.0";
    std::string Identifier;
    ::Engine::Platform Platform = ::Engine::Platform::Android;

    void Reflect(class Reflector& reflector);

    // Missing file: a warning and the defaults. Bad file: errors and the defaults.
    static ApplicationInfo Load(const std::filesystem::path& contentDir, Logger& log);
};

}  // namespace Engine
