#pragma once

#include <filesystem>
#include <string>

#include <cairo.h>

namespace GlimmoArt {

// The PNG encoding (8-bit RGBA, straight alpha) of an ARGB32 image surface. The same pixels
// always give the same bytes: no time stamp or other varying chunk is written.
std::string EncodePng(cairo_surface_t* surface);

// Encodes and writes the image; an ArtError naming the file when it cannot be written.
void WritePng(cairo_surface_t* surface, const std::filesystem::path& file);

}  // namespace GlimmoArt
