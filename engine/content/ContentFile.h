#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

class Logger;

// Reads a whole file; none (with the reason in error) when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error);
// Reads and parses a JSON file; none (with the reason in error, naming the file) when either fails.
std::optional<nlohmann::ordered_json> ReadJsonFile(const std::filesystem::path& file,
                                                   std::string& error);

}  // namespace Engine
