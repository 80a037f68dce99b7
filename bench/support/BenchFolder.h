#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Bench {

// This run's own folder under the system's temporary folder, made with mkdtemp on first use and
// removed with all it holds when the run ends, so two runs, or two users, never share one.
inline const std::filesystem::path& PrivateFolder() {
    struct Folder {
        std::filesystem::path Path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "glimmo-bench-XXXXXX");
            if (!mkdtemp(pattern.data())) {
                throw std::runtime_error("cannot make a temporary folder from " + pattern);
            }
            Path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    };
    static const Folder folder;
    return folder.Path;
}

}  // namespace Bench
