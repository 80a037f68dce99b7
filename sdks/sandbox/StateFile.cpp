/*
 * Keeps one JSON object per file: a read returns the whole object, a write replaces all of it, and
 * nothing is merged or cached in between. A change is therefore a read, an edit of the value and a
 * write of the full object. Integers are taken from an object already read, so no lookup touches
 * the disk.
 */
#include "sdks/sandbox/StateFile.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace Sdks {

std::optional<nlohmann::json> ReadStateFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, broken or empty text parses to a discarded value, which is_object()
    // refuses just as it does a valid array or number.
    nlohmann::json content = nlohmann::json::parse(text.str(), nullptr, false);
    if (!content.is_object()) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return content;
}

bool WriteStateFile(const std::filesystem::path& file, const nlohmann::json& content) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The block closes the stream before the rename, since Windows may refuse to move an open
        // file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content.dump() << '\n';
        if (!out.flush()) {
            error = std::make_error_code(std::errc::io_error);
        }
    }
    if (!error) {
        std::filesystem::rename(temporary, file, error);
    }
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::optional<int64_t> StateInteger(const nlohmann::json& state, std::string_view key,
                                    int64_t lowest, int64_t highest) {
    if (!state.is_object()) {
        return std::nullopt;
    }
    auto found = state.find(key);
    if (found == state.end() || !found->is_number_integer()) {
        return std::nullopt;
    }
    // Unsigned first: one above the largest int64 would read back wrapped to a negative number.
    if (found->is_number_unsigned() &&
        found->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return std::nullopt;
    }
    const auto value = found->get<int64_t>();
    if (value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

}  // namespace Sdks
