// The characters' looks as a player tells them apart: within a chapter every character wears a
// costume of its own and differs from every other in colour and in silhouette, and every chapter's
// line-up is its own.
//
// Alike in colour: body colours closer than MinColourDistance in CIELAB (CIE76 ΔE, where about
// 2 is just noticeable and 10 plainly different). Alike in silhouette: the bodies' outlines (body
// and feet filled as the empty slot draws them, feet on one spot, costumes left out since they
// differ anyway) overlap by more than MaxSilhouetteOverlap, as intersection over union: two bodies
// of one shape and size give 1, one shape a fifth narrower about 0.8.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/support/TempFolder.h"
#include "tools/glimmo-art/ArtError.h"
#include "tools/glimmo-art/Canvas.h"
#include "tools/glimmo-art/ChapterRecipe.h"
#include "tools/glimmo-art/CharacterLook.h"
#include "tools/glimmo-art/CharacterPainter.h"
#include "tools/glimmo-art/LookRecipe.h"
#include "tools/glimmo-art/Vocabulary.h"

namespace ArtLookTests {
namespace {

namespace fs = std::filesystem;
using namespace GlimmoArt;

constexpr double MinColourDistance = 18;
constexpr double MaxSilhouetteOverlap = 0.85;

struct Lab {
    double L, A, B;
};

Lab ToLab(const Colour& colour) {
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    double r = linear(colour.R), g = linear(colour.G), b = linear(colour.B);
    // sRGB to XYZ, relative to the D65 white.
    double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double ColourDistance(const Colour& a, const Colour& b) {
    Lab p = ToLab(a), q = ToLab(b);
    return std::hypot(p.L - q.L, p.A - q.A, p.B - q.B);
}

// The body's opaque pixels, feet at the same spot of a canvas roomy enough for any body.
std::vector<bool> BodyMask(const BodyGeometry& body) {
    constexpr int Size = 360;
    constexpr double Scale = 0.5;
    Canvas canvas(Size, Size);
    PaintSilhouette(canvas.Context(), body, Black, Colour{0, 0, 0, 0}, 0, Size / 2.0, Size - 20,
                    Scale);
    cairo_surface_flush(canvas.Surface());
    const unsigned char* data = cairo_image_surface_get_data(canvas.Surface());
    int stride = cairo_image_surface_get_stride(canvas.Surface());
    std::vector<bool> mask(Size * Size);
    for (int y = 0; y < Size; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < Size; ++x) {
            mask[static_cast<size_t>(y * Size + x)] = (row[x] >> 24) >= 128;
        }
    }
    return mask;
}

double Overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either == 0 ? 1 : static_cast<double>(both) / static_cast<double>(either);
}

std::vector<ChapterRecipe> ChapterLineUps() {
    return ReadChapterRecipes(GLIMMO_SOURCE_CONTENT_DIR, std::nullopt);
}

std::string CostumeName(Costume piece) {
    return std::string(CostumeNames[static_cast<size_t>(piece)]);
}

TEST(CharacterLookTest, NoTwoCharactersOfAChapterWearOneCostume) {
    for (const ChapterRecipe& chapter : ChapterLineUps()) {
        std::set<Costume> worn;
        for (const CharacterRecipe& character : chapter.Characters) {
            EXPECT_TRUE(worn.insert(character.Piece).second)
                << chapter.Mode << ": " << character.Id << " wears " << CostumeName(character.Piece)
                << " as an earlier character does";
        }
    }
}

TEST(CharacterLookTest, NoTwoCharactersOfAChapterAreAlikeInColourOrSilhouette) {
    LookRecipe looks = ReadLookRecipe(GLIMMO_SOURCE_CONTENT_DIR);
    for (const ChapterRecipe& chapter : ChapterLineUps()) {
        std::vector<CharacterLook> line;
        std::vector<std::vector<bool>> masks;
        for (size_t i = 0; i < chapter.Characters.size(); ++i) {
            line.push_back(CharacterLook::Of(chapter, i, looks));
            masks.push_back(BodyMask(line.back().Body));
        }
        for (size_t i = 0; i < line.size(); ++i) {
            for (size_t j = i + 1; j < line.size(); ++j) {
                SCOPED_TRACE(chapter.Characters[i].Id + " and " + chapter.Characters[j].Id);
                EXPECT_GE(ColourDistance(line[i].BodyColour, line[j].BodyColour),
                          MinColourDistance);
                EXPECT_LE(Overlap(masks[i], masks[j]), MaxSilhouetteOverlap);
            }
        }
    }
}

TEST(CharacterLookTest, EveryChapterHasALineUpOfItsOwn) {
    std::vector<ChapterRecipe> chapters = ChapterLineUps();
    ASSERT_GE(chapters.size(), 2u);
    for (size_t a = 0; a < chapters.size(); ++a) {
        for (size_t b = a + 1; b < chapters.size(); ++b) {
            SCOPED_TRACE(chapters[a].Mode + " and " + chapters[b].Mode);
            // Body shapes are a chapter's own: one character's outline names its chapter.
            std::set<BodyShape> shapes;
            for (const CharacterRecipe& character : chapters[a].Characters) {
                shapes.insert(character.Look.Body);
            }
            for (const CharacterRecipe& character : chapters[b].Characters) {
                EXPECT_FALSE(shapes.contains(character.Look.Body))
                    << character.Id << "'s body shape is also " << chapters[a].Mode << "'s";
            }
            std::vector<Costume> costumesA, costumesB;
            for (const CharacterRecipe& character : chapters[a].Characters) {
                costumesA.push_back(character.Piece);
            }
            for (const CharacterRecipe& character : chapters[b].Characters) {
                costumesB.push_back(character.Piece);
            }
            EXPECT_NE(costumesA, costumesB) << "the same costumes in the same tray order";
        }
    }
}

// A recipe that breaks the look's rules stops the generator naming the file and the member.
TEST(CharacterLookTest, ACharacterLookTheRecipeCannotUseIsNamed) {
    struct Case {
        const char* Name;
        std::string From, To;
        const char* Says;
    };
    const Case cases[] = {
        {"a costume twice", "\"costume\": \"cap\"", "\"costume\": \"headphones\"",
         "characters[1].costume: \"headphones\" is worn by an earlier character"},
        {"unknown body", "\"body\": \"pear\"", "\"body\": \"cube\"",
         "characters[1].look.body: unknown body shape \"cube\""},
        {"body too wide", "\"width\": 0.9", "\"width\": 3", "characters[0].look.width"},
        {"no colour", "\"colour\": \"#e0b45a\"", "\"colour\": 5", "characters[1].look.colour"},
        {"no look", "\"costume\": \"cap\",\n            \"look\"",
         "\"costume\": \"cap\",\n            \"loo\"", "characters[1]"},
    };
    const fs::path source =
        fs::path(GLIMMO_SOURCE_CONTENT_DIR) / "recipes" / "chapters" / "Mode1.chapter.json";
    std::ifstream stream(source, std::ios::binary);
    const std::string original{std::istreambuf_iterator<char>(stream), {}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        EngineTests::TempFolder scratch;
        std::string text = original;
        auto at = text.find(test.From);
        ASSERT_NE(at, std::string::npos) << test.From;
        text.replace(at, test.From.size(), test.To);
        scratch.Write("Mode1.chapter.json", text);
        try {
            ReadChapterRecipe(scratch.Path / "Mode1.chapter.json");
            ADD_FAILURE() << "read without complaint";
        } catch (const ArtError& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("Mode1.chapter.json"));
            EXPECT_THAT(error.what(), ::testing::HasSubstr(test.Says));
        }
    }
}

}  // namespace
}  // namespace ArtLookTests
