#include "engine/core/Random.h"

#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

std::vector<uint64_t> Draw(Random& random, int count) {
    std::vector<uint64_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.NextU64());
    }
    return values;
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(1234);
    Random b(1234);
    Random other(1235);
    const auto first = Draw(a, 100);
    EXPECT_EQ(first, Draw(b, 100));
    EXPECT_NE(first, Draw(other, 100));

    a.Seed(1234);
    EXPECT_EQ(first, Draw(a, 100));

    // Seed 0 must not leave the generator stuck at zero.
    Random zero(0);
    const auto values = Draw(zero, 10);
    EXPECT_EQ(std::set<uint64_t>(values.begin(), values.end()).size(), 10u);
}

TEST(RandomTest, KnownSequenceOnEveryPlatform) {
    // Pinned xoshiro256** outputs (splitmix64-seeded): a change here changes every seeded replay.
    Random random(42);
    EXPECT_EQ(Draw(random, 3), (std::vector<uint64_t>{0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL,
                                                      0xae17533239e499a1ULL}));
}

TEST(RandomTest, IntRangeStaysInBoundsAndHitsEveryValue) {
    Random random(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t value = random.Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 7u);

    // The widest span must not overflow.
    for (int i = 0; i < 1000; ++i) {
        const int32_t value = random.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(value, INT32_MAX);
    }
    EXPECT_EQ(random.Range(5, 6), 5);
}

TEST(RandomTest, EmptyRangesReturnTheMinimum) {
    Random random(7);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, -5), 5);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.Range(2.5f, 1.0f), 2.5f);
}

TEST(RandomTest, FloatRangeAndValueStayInBounds) {
    Random random(99);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float f = random.Range(-1.5f, 2.0f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.0f);
        const double v = random.Value();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        sum += v;
    }
    // A gross mapping fault (all zero, only the top half) moves the mean far from one half.
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

}  // namespace
}  // namespace Engine
