/*
 * Gives a test a private folder on disk and helpers to write and read files in it. The folder
 * exists from construction to destruction of the object, and paths passed in are taken relative to
 * it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace EngineTests {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        Path = std::filesystem::temp_directory_path() /
               ("glimmo-test-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(Path);
    }
    // Two copies would share one path, and the first to be destroyed would delete the folder under
    // the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // The overload with an error code does not throw on file system errors; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }

    void Write(const std::filesystem::path& relative, std::string_view text) const {
        std::filesystem::path file = Path / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed by the end of this statement and
        // the text can be read back at once. Binary mode keeps line endings as given.
        std::ofstream(file, std::ios::binary) << text;
    }
    // The file's bytes; empty when there is none.
    std::string Read(const std::filesystem::path& relative) const {
        std::ifstream in(Path / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path Path;
};

}  // namespace EngineTests
