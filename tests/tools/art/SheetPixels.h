/*
 * Decodes a PNG once, at construction, then serves single pixels straight from cairo's memory;
 * check Loaded before reading, and keep coordinates inside the image.
 */
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace ArtTests {

// A generated sheet's pixels as cairo decodes them: premultiplied ARGB words, rows from the top.
class SheetPixels {
public:
    explicit SheetPixels(const std::filesystem::path& file)
        : _surface(cairo_image_surface_create_from_png(file.string().c_str())) {}
    ~SheetPixels() { cairo_surface_destroy(_surface); }
    // A copy would share the surface and destroy it twice.
    SheetPixels(const SheetPixels&) = delete;
    SheetPixels& operator=(const SheetPixels&) = delete;

    // Cairo reports a failed read through the surface's status, not a null pointer.
    bool Loaded() const { return cairo_surface_status(_surface) == CAIRO_STATUS_SUCCESS; }
    int Height() const { return cairo_image_surface_get_height(_surface); }
    // Rows are stepped in bytes by the stride, which may exceed four times the width.
    uint32_t At(int x, int yFromTop) const {
        const unsigned char* row =
            cairo_image_surface_get_data(_surface) +
            static_cast<ptrdiff_t>(yFromTop) * cairo_image_surface_get_stride(_surface);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    uint32_t Alpha(int x, int yFromTop) const { return At(x, yFromTop) >> 24; }

private:
    cairo_surface_t* _surface;
};

}  // namespace ArtTests
