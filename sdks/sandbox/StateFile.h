#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Sdks {

// The small JSON files in which sandboxes keep what a real service would keep on the phone
// (a consent choice, a launch count). Reading: none when there is no file; a file that holds
// no JSON object reads as a discarded value, so the caller can say what it lost.
std::optional<nlohmann::json> ReadStateFile(const std::filesystem::path& file);
// Written beside and renamed over, so a crash leaves the old content or the new. False when it
// could not be written; the caller says what then holds for this run only.
bool WriteStateFile(const std::filesystem::path& file, const nlohmann::json& content);
// The member `key` of `state` when it is an integer from `lowest` to `highest`; none when it is
// missing, of another kind or out of that range, so a crafted number never overflows what the
// caller counts with it.
std::optional<int64_t> StateInteger(const nlohmann::json& state, std::string_view key,
                                    int64_t lowest, int64_t highest);

}  // namespace Sdks
