/*
 * Attaches the profile first, then, when a seed is given, reads its JSON again and replaces the
 * profile with one that has the seed put in.
 */
#include "app/session/SandboxSetup.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.h"
#include "sdks/sandbox/SandboxProfile.h"

namespace GlimmoApp {

namespace {

// The profile's document as it stands in its file, or an empty one (the profile's own reader
// has logged why).
nlohmann::json ProfileDocument(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return nlohmann::json::object();
    }
    std::stringstream text;
    text << stream.rdbuf();
    // With exceptions off, text that does not parse gives a discarded value; that is no object, so
    // it ends as the empty one too.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    return document.is_object() ? document : nlohmann::json::object();
}

}  // namespace

void AttachSandboxProfile(Engine::Runtime& runtime,
                          const std::optional<std::filesystem::path>& file,
                          std::optional<uint64_t> seed) {
    Sdks::SandboxProfile& profile =
        file ? Sdks::SandboxProfile::Attach(runtime, *file) : Sdks::SandboxProfile::For(runtime);
    if (!seed) {
        return;
    }
    nlohmann::json document = ProfileDocument(
        file.value_or(Sdks::SandboxProfile::DefaultFile(runtime.Options().ContentDir)));
    document["seed"] = *seed;
    // The name is a reference, so this assigns to the attached profile itself, not to a local
    // copy.
    profile = Sdks::SandboxProfile(std::move(document));
}

}  // namespace GlimmoApp
