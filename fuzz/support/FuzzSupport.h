#pragma once

// What the fuzz targets share: a check that stops the run with a finding, and a scratch folder
// per process for readers that read files.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace GlimmoFuzz {

// An invariant the reader broke: libFuzzer keeps the input as a crash.
inline void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process under the build's scratch folder, removed at a normal exit.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view target)
        : _root(std::filesystem::path(GLIMMO_FUZZ_SCRATCH) /
                (std::string(target) + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }

    const std::filesystem::path& Root() const { return _root; }

    // Writes bytes to a file below the folder, making its parents.
    std::filesystem::path Write(const std::filesystem::path& relative,
                                std::string_view bytes) const {
        std::filesystem::path file = _root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path _root;
};

}  // namespace GlimmoFuzz
