/*
 * Loads the JSON that sets how the sandbox services behave and keeps it attached to the runtime.
 * For returns the attached profile, or on first use attaches one from the default file or an empty
 * one. Services read through Section, and Set edits the same document in place, so a change shows
 * at the next read. Bad input falls back to empty objects rather than throwing, which leaves each
 * service its own defaults.
 */
#include "sdks/sandbox/SandboxProfile.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/runtime/Runtime.h"

namespace Sdks {

namespace {

// The attached profile lives in the runtime's registry behind this holder, so a script can
// change a value that every service then reads.
struct AttachedProfile {
    SandboxProfile Profile;
};

}  // namespace

std::filesystem::path SandboxProfile::DefaultFile(const std::filesystem::path& contentDir) {
    return contentDir / "sandbox" / "default.json";
}

SandboxProfile& SandboxProfile::For(Engine::Runtime& runtime) {
    if (auto attached = runtime.Extensions().Get<AttachedProfile>()) {
        return attached->Profile;
    }
    std::filesystem::path file = DefaultFile(runtime.Options().ContentDir);
    // With an error code, exists reports a failed check as false instead of throwing, so such a
    // path ends in the empty profile.
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        return Attach(runtime, file);
    }
    // The empty profile is attached too, so later calls return it without looking for the file
    // again, and values put in by Set are kept.
    auto holder = std::make_shared<AttachedProfile>();
    runtime.Extensions().Set(holder);
    return holder->Profile;
}

// A reference obtained earlier belongs to the previous holder, so call For again after attaching.
SandboxProfile& SandboxProfile::Attach(Engine::Runtime& runtime,
                                       const std::filesystem::path& file) {
    auto holder = std::make_shared<AttachedProfile>();
    holder->Profile = Load(file, runtime.GetLog());
    runtime.Extensions().Set(holder);
    return holder->Profile;
}

SandboxProfile SandboxProfile::Load(const std::filesystem::path& file, Engine::Logger& log) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        log.Error("Sandbox profile " + file.string() + " cannot be read; using the defaults");
        return {};
    }
    std::stringstream text;
    text << stream.rdbuf();
    // With exceptions off, a syntax error gives a discarded value. Valid JSON that is not an
    // object, such as [1, 2], is turned down as well, because lookups by key need an object.
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        log.Error("Sandbox profile " + file.string() + " is not a JSON object; using the defaults");
        return {};
    }
    return SandboxProfile(std::move(document));
}

const nlohmann::json& SandboxProfile::Section(std::string_view service) const {
    // Static, because the function returns a reference and needs something that outlives the call.
    static const nlohmann::json empty = nlohmann::json::object();
    auto found = _document.find(service);
    if (found == _document.end() || !found->is_object()) {
        return empty;
    }
    return *found;
}

void SandboxProfile::Set(std::string_view service, std::string_view key, nlohmann::json value) {
    // Indexing creates a missing member as null, which the check below turns into an object; a
    // number or string found there is replaced as well.
    nlohmann::json& section = _document[std::string(service)];
    if (!section.is_object()) {
        section = nlohmann::json::object();
    }
    section[std::string(key)] = std::move(value);
}

// Builds missing levels on the way: on an empty profile, "admob", "interstitial", "fillRate" and
// 0.5 give {"admob": {"interstitial": {"fillRate": 0.5}}}. Other keys of the group stay as they
// were.
void SandboxProfile::Set(std::string_view service, std::string_view group, std::string_view key,
                         nlohmann::json value) {
    nlohmann::json& section = _document[std::string(service)];
    if (!section.is_object()) {
        section = nlohmann::json::object();
    }
    nlohmann::json& entries = section[std::string(group)];
    if (!entries.is_object()) {
        entries = nlohmann::json::object();
    }
    entries[std::string(key)] = std::move(value);
}

uint64_t SandboxProfile::Seed() const {
    return ProfileValue<uint64_t>(_document, "seed", 0);
}

}  // namespace Sdks
