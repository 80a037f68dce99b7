/*
 * Writes output files only when their content differs. HoldsExactly compares what is on disk with
 * the new bytes; on a difference WriteFileIfChanged makes the folder, writes a neighbouring
 * partial file and renames it over the target, so a failed write leaves the old file in place.
 */
#include "OutputFiles.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "ArtError.h"

namespace GlimmoArt {

namespace {

bool HoldsExactly(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    // A missing file sets the error code and counts as different. Comparing sizes first spares
    // reading a file that cannot match.
    if (error || size != bytes.size()) {
        return false;
    }
    std::ifstream stream(file, std::ios::binary);
    std::string existing((std::istreambuf_iterator<char>(stream)),
                         std::istreambuf_iterator<char>());
    return existing == bytes;
}

}  // namespace

void WriteFileIfChanged(const std::filesystem::path& file, std::string_view bytes) {
    if (HoldsExactly(file, bytes)) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        throw ArtError(file.string() + ": cannot be written: its folder cannot be made (" +
                       error.message() + ")");
    }
    // Written beside and renamed, so a reader never sees half a file.
    std::filesystem::path partial = file;
    // Appends to the name, "a.png" becoming "a.png.partial", so the file stays in the target's
    // folder and the rename need not cross file systems.
    partial += ".partial";
    {
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test because buffered bytes may fail only when flushed, as on a full
        // disk.
        stream.close();
        if (!stream) {
            std::filesystem::remove(partial, error);
            throw ArtError(file.string() + ": cannot be written (" + std::strerror(errno) + ")");
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        // A separate code, so the clean-up doesn't overwrite the rename's error before it is
        // reported.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw ArtError(file.string() + ": cannot be written (" + error.message() + ")");
    }
}

}  // namespace GlimmoArt
