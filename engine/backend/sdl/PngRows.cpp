/*
 * Wraps libpng so that a file's rows come out one by one as RGBA, with its fatal errors turned
 * into a false return and a message. Open checks the signature, then ReadHeader sets the
 * conversions and, for an interlaced file, has ReadWhole decode everything into _whole. Next
 * serves from that buffer when it is filled and from libpng otherwise. Open must succeed before
 * Next; Write stands apart and needs no object.
 */
#include "engine/backend/sdl/PngRows.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace Engine {

// libpng reports a fatal error by a long jump back to the call that set its jump buffer: each
// method below that calls it sets one first and holds nothing that needs destroying past it.
struct PngRowsErrors {
    static void OnError(png_structp png, png_const_charp message) {
        auto* rows = static_cast<PngRows*>(png_get_error_ptr(png));
        // Copied into the object because the jump abandons the call that owns the message; longer
        // text is cut to fit. Fail later adds it in brackets to its own reason.
        std::snprintf(rows->_libpngMessage, sizeof rows->_libpngMessage, "%s", message);
        png_longjmp(png, 1);
    }
    static void OnWarning(png_structp, png_const_charp) {}
};

namespace {

png_structp PngOf(void* png) {
    return static_cast<png_structp>(png);
}
png_infop InfoOf(void* info) {
    return static_cast<png_infop>(info);
}

constexpr size_t ReadBufferBytes = 64 * 1024;

// Apart from what calls it, so that nothing of its caller's lives past the jump.
bool ReadImage(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

}  // namespace

PngRows::~PngRows() {
    if (_png != nullptr) {
        png_structp png = PngOf(_png);
        png_infop info = InfoOf(_info);
        // libpng clears the pointers it is handed, hence the local copies; info is still null when
        // only its creation failed.
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

void PngRows::Fail(const char* why) {
    _error = why;
    if (_libpngMessage[0] != '\0') {
        _error += std::string(" (") + _libpngMessage + ")";
    }
}

bool PngRows::Open(const std::filesystem::path& file) {
    _file = std::fopen(file.c_str(), "rb");
    if (_file == nullptr) {
        _error = "cannot open it: " + std::string(std::strerror(errno));
        return false;
    }
    // Has to come before the first read of the stream.
    std::setvbuf(_file, nullptr, _IOFBF, ReadBufferBytes);
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, _file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        _error = "it is not a PNG file";
        return false;
    }
    // `this` becomes the error pointer that OnError casts back, so the object must stay at its
    // address while the reader lives.
    _png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngRowsErrors::OnError,
                                  &PngRowsErrors::OnWarning);
    if (_png != nullptr) {
        _info = png_create_info_struct(PngOf(_png));
    }
    if (_png == nullptr || _info == nullptr) {
        _error = "out of memory for its reader";
        return false;
    }
    return ReadHeader();
}

bool PngRows::ReadHeader() {
    png_structp png = PngOf(_png);
    png_infop info = InfoOf(_info);
    if (setjmp(png_jmpbuf(png)) != 0) {
        Fail("its header is damaged");
        return false;
    }
    png_init_io(png, _file);
    // Open has already consumed the eight signature bytes, so libpng must be told not to expect
    // them.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    // Every colour type and depth to 8-bit RGBA, as the pictures are kept.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Files without alpha get a fully opaque one; the row size check below confirms that the
    // conversions came to four bytes a pixel.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    _width = static_cast<int>(png_get_image_width(png, info));
    _height = static_cast<int>(png_get_image_height(png, info));
    if (_width <= 0 || _height <= 0 ||
        png_get_rowbytes(png, info) != static_cast<size_t>(_width) * 4) {
        Fail("its pixels cannot be read as RGBA");
        return false;
    }
    return passes == 1 || ReadWhole();
}

bool PngRows::ReadWhole() {
    _whole.resize(static_cast<size_t>(_width) * _height * 4);
    std::vector<png_bytep> rows(static_cast<size_t>(_height));
    for (int y = 0; y < _height; ++y) {
        rows[y] = _whole.data() + static_cast<size_t>(y) * _width * 4;
    }
    if (!ReadImage(PngOf(_png), rows.data())) {
        Fail("its pixels are damaged");
        return false;
    }
    return true;
}

bool PngRows::Next(uint8_t* into) {
    if (_row >= _height) {
        _error = "it has no more rows";
        return false;
    }
    const size_t bytes = static_cast<size_t>(_width) * 4;
    if (!_whole.empty()) {
        std::memcpy(into, _whole.data() + static_cast<size_t>(_row++) * bytes, bytes);
        return true;
    }
    png_structp png = PngOf(_png);
    // Set anew for each row: the jump point ReadHeader set ended with that call. _row moves on
    // only after a row has been read.
    if (setjmp(png_jmpbuf(png)) != 0) {
        Fail("its pixels are damaged");
        return false;
    }
    png_read_row(png, into, nullptr);
    ++_row;
    return true;
}

bool PngRows::Write(const std::filesystem::path& file, const uint8_t* pixels, int width, int height,
                    int pitch, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // This interface reports failure by its return value and image.message, so no jump point is
    // needed. Its stride counts components, which at 8 bits each equals bytes.
    if (png_image_write_to_file(&image, file.c_str(), 0, pixels, pitch, nullptr) == 0) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace Engine
