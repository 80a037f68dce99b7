#include "PngFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <zlib.h>

#include "ArtError.h"
#include "OutputFiles.h"

namespace GlimmoArt {

namespace {

using Bytes = std::vector<uint8_t>;

void AppendBigEndian(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

void AppendChunk(std::string& out, const char type[5], const uint8_t* data, size_t size) {
    AppendBigEndian(out, static_cast<uint32_t>(size));
    size_t typeAt = out.size();
    out.append(type, 4);
    if (size > 0) {
        out.append(reinterpret_cast<const char*>(data), size);
    }
    uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(out.data() + typeAt), static_cast<uInt>(4 + size));
    AppendBigEndian(out, static_cast<uint32_t>(crc));
}

// Straight channel values for every premultiplied value and alpha: a lookup instead of a
// division per channel.
class Unpremultiply {
public:
    Unpremultiply() {
        for (uint32_t a = 1; a < 256; ++a) {
            for (uint32_t c = 0; c <= a; ++c) {
                _table[a * 256 + c] = static_cast<uint8_t>((c * 255 + a / 2) / a);
            }
        }
    }
    uint8_t operator()(uint32_t alpha, uint32_t channel) const {
        return _table[alpha * 256 + channel];
    }

private:
    std::array<uint8_t, 256 * 256> _table{};
};

// Cairo keeps premultiplied native-endian ARGB words; PNG wants straight RGBA bytes.
void StraightRgba(const uint8_t* row, int width, uint8_t* out) {
    static const Unpremultiply straight;
    const auto* pixels = reinterpret_cast<const uint32_t*>(row);
    for (int x = 0; x < width; ++x) {
        uint32_t p = pixels[x];
        uint32_t a = p >> 24;
        uint8_t* o = out + static_cast<ptrdiff_t>(x) * 4;
        o[0] = straight(a, (p >> 16) & 0xff);
        o[1] = straight(a, (p >> 8) & 0xff);
        o[2] = straight(a, p & 0xff);
        o[3] = static_cast<uint8_t>(a);
    }
}

// Every row is filtered with "Sub" (each byte less the byte of the pixel to its left): of the
// fixed filters it packs these pictures best for its cost, and a per-row search buys little.
constexpr uint8_t SubFilter = 1;

void FilterRow(const uint8_t* row, size_t size, uint8_t* out) {
    constexpr size_t Bpp = 4;
    out[0] = SubFilter;
    uint8_t* filtered = out + 1;
    for (size_t i = 0; i < Bpp; ++i) {
        filtered[i] = row[i];
    }
    for (size_t i = Bpp; i < size; ++i) {
        filtered[i] = static_cast<uint8_t>(row[i] - row[i - Bpp]);
    }
}

// Deflates the filtered rows as they are made, into the IDAT chunk's data, so no copy of the
// whole image is held. Level 3: most of the packing of the default level at well under half its
// time, which keeps the whole content's generation quick.
class RowDeflater {
public:
    RowDeflater() {
        if (deflateInit(&_stream, 3) != Z_OK) {
            throw std::runtime_error("the image compressor could not start");
        }
    }
    ~RowDeflater() { deflateEnd(&_stream); }
    RowDeflater(const RowDeflater&) = delete;
    RowDeflater& operator=(const RowDeflater&) = delete;

    void Add(const uint8_t* data, size_t size, bool last) {
        _stream.next_in = const_cast<Bytef*>(data);
        _stream.avail_in = static_cast<uInt>(size);
        int flush = last ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        do {
            uint8_t chunk[1 << 16];
            _stream.next_out = chunk;
            _stream.avail_out = sizeof chunk;
            result = deflate(&_stream, flush);
            if (result == Z_STREAM_ERROR) {
                throw std::runtime_error("the image could not be compressed");
            }
            _out.insert(_out.end(), chunk, chunk + (sizeof chunk - _stream.avail_out));
        } while (_stream.avail_out == 0 || (last && result != Z_STREAM_END));
    }

    const Bytes& Out() const { return _out; }

private:
    z_stream _stream{};
    Bytes _out;
};

Bytes CompressedImage(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    size_t rowSize = static_cast<size_t>(width) * 4;
    Bytes row(rowSize), filtered(rowSize + 1);
    RowDeflater deflater;
    for (int y = 0; y < height; ++y) {
        StraightRgba(data + static_cast<ptrdiff_t>(y) * stride, width, row.data());
        FilterRow(row.data(), rowSize, filtered.data());
        deflater.Add(filtered.data(), filtered.size(), y + 1 == height);
    }
    return deflater.Out();
}

}  // namespace

std::string EncodePng(cairo_surface_t* surface) {
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    std::string png = "\x89PNG\r\n\x1a\n";
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * i));
    }
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    AppendChunk(png, "IHDR", header, sizeof header);
    Bytes compressed = CompressedImage(surface);
    AppendChunk(png, "IDAT", compressed.data(), compressed.size());
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

void WritePng(cairo_surface_t* surface, const std::filesystem::path& file) {
    std::string png;
    try {
        png = EncodePng(surface);
    } catch (const std::exception& error) {
        throw ArtError(file.string() + ": cannot be written: " + error.what());
    }
    WriteFileIfChanged(file, png);
}

}  // namespace GlimmoArt
