#include "sdks/sandbox/StateFile.h"

#include <fstream>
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

}  // namespace Sdks
