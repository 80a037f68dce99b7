/*
 * Holds the two ways of converting between floating-point numbers and text against each other.
 * Writing is compared as exact text over chosen values, every power of two and a large random
 * sample; reading is compared on accepted, refused and out-of-range input. A few literal
 * expectations at the end pin the shared behaviour itself.
 */
#include "engine/core/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace EngineTests {
namespace {

namespace CLibrary = Engine::CLibraryFloatText;

// The C library's way is what the web build writes with: it must give to_chars's very text.
TEST(FloatText, TheCLibrarysShortestTextIsToCharsOwn) {
    std::vector<float> values = {0.1f,
                                 100.0f,
                                 1e6f,
                                 123456792.0f,
                                 16777216.0f,
                                 1e-45f,
                                 0.0001234f,
                                 10000.0f,
                                 1e5f,
                                 -2.5f,
                                 3.4028235e38f,
                                 0.0f,
                                 -0.0f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // Powers of two and their neighbours, where the gap below is half the gap above.
    for (int power = -149; power <= 127; ++power) {
        // The range runs from the smallest subnormal, 2^-149, whose lower neighbour is zero, to
        // 2^127, the highest power a float can hold.
        const float value = std::ldexp(1.0f, power);
        values.insert(values.end(), {value, std::nextafter(value, 0.0f),
                                     std::nextafter(value, std::numeric_limits<float>::max())});
    }
    // The fixed seed makes a failure repeatable. Using random bits as floats spreads the sample
    // over all exponents, where a uniform range of values would hardly touch the small ones.
    std::mt19937 random(11);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 100000; ++i) {
        values.push_back(std::bit_cast<float>(bits(random)));
    }
    int mismatches = 0;
    for (float value : values) {
        // Texts are compared, not numbers, so NaN can match and -0 differs from 0. Every mismatch
        // is counted, but only the first ten are printed.
        if (CLibrary::ShortestText(value) != Engine::ShortestText(value) && ++mismatches <= 10) {
            ADD_FAILURE() << Engine::ShortestText(value) << " written as "
                          << CLibrary::ShortestText(value);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FloatText, TheCLibraryReadsWhatFromCharsReadsAndRefusesTheRest) {
    const char* texts[] = {"12",     "0.5",   "-3",     "1e2",      "1E5", "-.5",    "1.",
                           "00012",  "inf",   "-INF",   "infinity", "nan", "1e-310", "4.9e-324",
                           "1e-400", "1e400", "-1e400", "2e-324",   "",    "-",      ".",
                           "+1",     " 1",    "1 ",     "0x1p3",    "1e",  "1e+",    "1_",
                           "infin",  "--1",   "1.5.2"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::optional<double> expected = Engine::ParseDouble(text);
        const std::optional<double> read = CLibrary::ParseDouble(text);
        ASSERT_EQ(read.has_value(), expected.has_value());
        // NaN never equals itself, so for it only the presence of a result is compared.
        if (expected && !std::isnan(*expected)) {
            EXPECT_EQ(*read, *expected);
        }
    }
    // Agreement alone would also hold if both parsers were wrong in the same way.
    EXPECT_EQ(Engine::ParseDouble("-0.25"), -0.25);
    EXPECT_FALSE(Engine::ParseDouble("+1"));
}

}  // namespace
}  // namespace EngineTests
