#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {
class Logger;
class Runtime;
}  // namespace Engine

namespace Sdks {

// How the sandboxes behave: one JSON object with a member per service, for example
//   {"seed": 7,
//    "analytics": {"dependencyStatus": "Available"},
//    "consent": {"geography": "EEA", "updateLatency": 0.4},
//    "admob": {"interstitial": {"fillRate": 0.9, "loadLatency": 1.5}}}
// A service reads its own member and keeps its defaults for whatever is missing.
class SandboxProfile {
public:
    // Where a runtime looks when no profile was attached: content/sandbox/default.json.
    static std::filesystem::path DefaultFile(const std::filesystem::path& contentDir);
    // The profile attached to the runtime; the default file's (or an empty one) on first use.
    static SandboxProfile& For(Engine::Runtime& runtime);
    // Attaches the profile in `file` to the runtime, replacing any. A missing or bad file is
    // logged and gives the empty profile, so every service keeps its defaults.
    static SandboxProfile& Attach(Engine::Runtime& runtime, const std::filesystem::path& file);

    SandboxProfile() = default;
    explicit SandboxProfile(nlohmann::json document) : _document(std::move(document)) {}
    static SandboxProfile Load(const std::filesystem::path& file, Engine::Logger& log);

    // The service's member, or an empty object.
    const nlohmann::json& Section(std::string_view service) const;
    // Changes one value of a service's member (a script's or test's "sandbox" command).
    void Set(std::string_view service, std::string_view key, nlohmann::json value);
    // Changes one value one level deeper, as an ad network's policy of one ad kind.
    void Set(std::string_view service, std::string_view group, std::string_view key,
             nlohmann::json value);
    // Seeds each service's random numbers: the profile's "seed", 0 when it has none.
    uint64_t Seed() const;

private:
    nlohmann::json _document = nlohmann::json::object();
};

// A member of a profile section, or `fallback` when it is missing or of another kind (logged
// once by the caller if it wants).
template <class T>
T ProfileValue(const nlohmann::json& section, std::string_view key, T fallback) {
    auto found = section.find(key);
    if (found == section.end() || found->is_null()) {
        return fallback;
    }
    try {
        return found->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

}  // namespace Sdks
