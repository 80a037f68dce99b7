#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// A PNG file read a row at a time as 8-bit RGBA, top row first, whatever its colour type or
// depth: a large sheet is shrunk as its rows come, never held whole at its file's size.
// Interlaced files, whose rows only come whole after every pass, are read whole first.
class PngRows {
public:
    PngRows() = default;
    ~PngRows();
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Opens `file` and reads its header; false when it is missing or not a readable PNG,
    // Error() then saying why.
    bool Open(const std::filesystem::path& file);
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The next row, Width() * 4 bytes into `into`; false (Error() says why) on a damaged file.
    bool Next(uint8_t* into);
    const std::string& Error() const { return _error; }

    // Writes `height` rows of `width` RGBA pixels, `pitch` bytes apart, as a PNG; false with
    // `error` saying why.
    static bool Write(const std::filesystem::path& file, const uint8_t* pixels, int width,
                      int height, int pitch, std::string& error);

private:
    bool ReadHeader();
    bool ReadWhole();
    void Fail(const char* why);
    friend struct PngRowsErrors;

    std::FILE* _file = nullptr;
    void* _png = nullptr;
    void* _info = nullptr;
    int _width = 0;
    int _height = 0;
    int _row = 0;
    // Set when libpng gave up; its own words, kept until the jump back to the call it came from.
    char _libpngMessage[200] = {};
    std::vector<uint8_t> _whole;  // interlaced files only
    std::string _error;
};

}  // namespace Engine
