/*
 * Checks that PngRows turns PNG files into 8-bit RGBA rows and says why when it cannot. WritePng
 * makes small files with libpng directly, so reading is tested apart from PngRows's own writer;
 * ReadAll then pulls the rows through Next, which follows a successful Open. The second test gives
 * it a missing, a foreign and a truncated file, and ends with a round trip through PngRows::Write.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/PngRows.h"
#include "tests/engine/support/TempFolder.h"

namespace PngRowsTests {
namespace {

using Engine::PngRows;

// A 3x2 PNG of any colour type, depth and interlacing, written with libpng's full interface;
// `rows` holds each pixel's samples as the colour type has them (palette indices, grey, ...).
void WritePng(const std::filesystem::path& file, int colourType, int depth, bool interlaced,
              const std::vector<std::vector<uint8_t>>& rows) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out);
    // The header comes first: libpng checks a palette against the colour type and depth set here.
    png_set_IHDR(png, info, 3, 2, depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
        png_set_PLTE(png, info, palette, 2);
        // One alpha for each palette entry: index 0 is opaque, index 1 clear but still coloured,
        // so it is expected as 200, 100, 50, 0.
        png_byte alpha[2] = {255, 0};
        png_set_tRNS(png, info, alpha, 2, nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (const auto& row : rows) {
        pointers.push_back(const_cast<png_bytep>(row.data()));
    }
    // Takes all the rows at once, because an interlaced picture is written in several passes over
    // them.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
}

// Needs an opened reader and uses it up; a 3x2 picture gives 24 bytes. A row that fails is
// reported and the loop goes on, so the result keeps its full size.
std::vector<uint8_t> ReadAll(PngRows& png) {
    std::vector<uint8_t> pixels(static_cast<size_t>(png.Width()) * png.Height() * 4);
    for (int y = 0; y < png.Height(); ++y) {
        EXPECT_TRUE(png.Next(pixels.data() + static_cast<size_t>(y) * png.Width() * 4))
            << png.Error();
    }
    return pixels;
}

struct Kind {
    const char* Name;
    int ColourType;
    int Depth;
    bool Interlaced;
    std::vector<std::vector<uint8_t>> Rows;
    std::vector<uint8_t> Expected;  // every pixel as RGBA, rows top first
};

// Whatever a file holds comes out as 8-bit RGBA, top row first.
TEST(PngRowsTest, EveryColourTypeAndDepthReadsAsRgbaRows) {
    // Grey 128 becomes 128, 128, 128, 255. The 16-bit case shares these values: its samples are
    // two bytes, high byte first, so 128, 0 is 32768 of 65535, or 128 in 8 bits.
    const std::vector<uint8_t> greys = {0,   0,   0,   255, 128, 128, 128, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 128, 128, 128, 255, 0,   0,   0,   255};
    const std::vector<Kind> kinds = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false, {{0, 128, 255}, {255, 128, 0}}, greys},
        {"grey interlaced", PNG_COLOR_TYPE_GRAY, 8, true, {{0, 128, 255}, {255, 128, 0}}, greys},
        {"grey 16-bit",
         PNG_COLOR_TYPE_GRAY,
         16,
         false,
         {{0, 0, 128, 0, 255, 255}, {255, 255, 128, 0, 0, 0}},
         greys},
        {"palette with a clear entry",
         PNG_COLOR_TYPE_PALETTE,
         8,
         false,
         {{0, 1, 0}, {1, 0, 1}},
         {10,  20,  30, 255, 200, 100, 50, 0,   10,  20,  30, 255,
          200, 100, 50, 0,   10,  20,  30, 255, 200, 100, 50, 0}},
        {"RGB",
         PNG_COLOR_TYPE_RGB,
         8,
         false,
         {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 9, 8, 7, 255, 6, 5, 4, 255, 3, 2, 1, 255}},
        {"RGBA",
         PNG_COLOR_TYPE_RGBA,
         8,
         true,
         {{1, 2, 3, 0, 4, 5, 6, 100, 7, 8, 9, 255}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1}},
         {1, 2, 3, 0, 4, 5, 6, 100, 7, 8, 9, 255, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1}},
    };
    EngineTests::TempFolder folder;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        const std::filesystem::path file = folder.Path / "picture.png";
        WritePng(file, kind.ColourType, kind.Depth, kind.Interlaced, kind.Rows);
        PngRows png;
        ASSERT_TRUE(png.Open(file)) << png.Error();
        EXPECT_EQ(png.Width(), 3);
        EXPECT_EQ(png.Height(), 2);
        EXPECT_EQ(ReadAll(png), kind.Expected);
        uint8_t past[3 * 4];
        // ReadAll has taken both rows, so a third has to be refused.
        EXPECT_FALSE(png.Next(past));
    }
}

// A file that is not a PNG fails at Open, one cut short at the row it loses; each says why.
TEST(PngRowsTest, AMissingForeignOrCutShortFileSaysWhy) {
    EngineTests::TempFolder folder;
    PngRows missing;
    EXPECT_FALSE(missing.Open(folder.Path / "none.png"));
    EXPECT_NE(missing.Error().find("cannot open"), std::string::npos) << missing.Error();

    std::ofstream(folder.Path / "text.png") << "not a picture at all";
    PngRows foreign;
    EXPECT_FALSE(foreign.Open(folder.Path / "text.png"));
    EXPECT_EQ(foreign.Error(), "it is not a PNG file");

    // A wide picture of noise, so that its pixels take many bytes, cut in the middle.
    const std::filesystem::path whole = folder.Path / "whole.png";
    std::vector<uint8_t> noise(256 * 256 * 4);
    uint32_t seed = 1;
    for (uint8_t& byte : noise) {
        // The fixed seed gives the same bytes on every run. The product wraps at 32 bits, and the
        // top byte is taken because the low bits of such a generator soon repeat; the first byte
        // is 1015568748 >> 24 = 60.
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    std::string error;
    ASSERT_TRUE(PngRows::Write(whole, noise.data(), 256, 256, 256 * 4, error)) << error;
    const auto size = std::filesystem::file_size(whole);
    std::filesystem::copy_file(whole, folder.Path / "cut.png");
    // Half the length keeps the header, so Open still succeeds, but noise hardly compresses, so
    // the lost half holds rows.
    std::filesystem::resize_file(folder.Path / "cut.png", size / 2);
    PngRows cut;
    ASSERT_TRUE(cut.Open(folder.Path / "cut.png")) << cut.Error();
    std::vector<uint8_t> row(256 * 4);
    int read = 0;
    // The bound stops a complete read at Height, where the check below would fail.
    while (read < cut.Height() && cut.Next(row.data())) {
        ++read;
    }
    EXPECT_LT(read, cut.Height());
    EXPECT_NE(cut.Error().find("damaged"), std::string::npos) << cut.Error();

    PngRows again;
    // Reading the uncut file to its end shows that the damage came from the cut and not from
    // Write.
    ASSERT_TRUE(again.Open(whole));
    std::vector<uint8_t> back(noise.size());
    for (int y = 0; y < 256; ++y) {
        ASSERT_TRUE(again.Next(back.data() + static_cast<size_t>(y) * 256 * 4));
    }
    EXPECT_EQ(back, noise) << "what Write wrote reads back the same";
}

}  // namespace
}  // namespace PngRowsTests
