/*
 * Reads content files whole from the disk, as raw text or as parsed JSON. ReadJsonFile builds on
 * ReadFile, and both hand failures back as an empty optional with a message, leaving it to the
 * caller to log.
 */
#include "engine/content/ContentFile.h"

#include <fstream>
#include <sstream>

namespace Engine {

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    // With an error code the check doesn't throw; a folder, or a path that can't be examined, is
    // reported as missing too.
    if (!std::filesystem::is_regular_file(file, code)) {
        error = file.string() + " does not exist";
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored, without translating line ends.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        error = file.string() + " cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) {
        error = file.string() + " could not be read";
        return std::nullopt;
    }
    return text.str();
}

std::optional<nlohmann::ordered_json> ReadJsonFile(const std::filesystem::path& file,
                                                   std::string& error) {
    auto text = ReadFile(file, error);
    if (!text) {
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(*text);
    } catch (const nlohmann::json::exception& parseError) {
        // Not only syntax: a number beyond a double's range is refused as out of range.
        error = file.string() + " is not valid JSON: " + parseError.what();
        return std::nullopt;
    }
}

}  // namespace Engine
