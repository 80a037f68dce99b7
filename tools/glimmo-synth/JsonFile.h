#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace GlimmoSynth {

// The JSON document in `file`; a RecipeError naming the file when it cannot be read or parsed.
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

}  // namespace GlimmoSynth
