/*
 * Checks the random sources for repeatability and for the bounds of their ranges. Draws are made
 * in bulk, because a single one could hit a valid value by luck. The global generator is tested
 * through a script that replaces it for the length of a scope.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/base/errors.h"

namespace {

using engine::DoubleRandom;
using engine::Random;
using engine::XorShiftRandomSource;

TEST(GlobalRandom, SameSeedGivesSameSequence) {
    XorShiftRandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.Value();
        EXPECT_EQ(x, b.Value());
        // One differing draw is enough; two seeds may well agree on some of them.
        differs |= x != c.Value();
    }
    EXPECT_TRUE(differs);
}

TEST(GlobalRandom, RangesKeepTheirBounds) {
    XorShiftRandomSource source(7);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const float v = source.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = source.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        const int n = source.Range(2, 5);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 5);  // the maximum is excluded
        seen.insert(n);
        const auto p = source.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
    // Shows that both ends work: 2 is reached, 5 is not, and nothing between them is left out.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty or reversed range gives back its minimum instead of failing.
    EXPECT_EQ(source.Range(5, 5), 5);
    EXPECT_EQ(source.Range(5, 1), 5);
    // The full 32-bit span must not overflow.
    const int wide = source.Range(INT32_MIN, INT32_MAX);
    // The span here is 2^32 - 1, more than a signed 32-bit int can hold.
    EXPECT_LT(wide, INT32_MAX);
}

TEST(GlobalRandom, ScriptedSourcePlaysBackAndFailsWhenExhausted) {
    {
        engine::ScopedRandomScript script;
        script.Script().PushValue(0.25f);
        script.Script().PushInt(3);
        EXPECT_EQ(Random::Value(), 0.25f);
        EXPECT_EQ(Random::Range(0, 10), 3);
        // The one scripted value was used up above, so a further draw has to throw rather than
        // fall back to the real generator.
        EXPECT_THROW(Random::Value(), engine::InvalidOperationError);
    }
    // The real generator is back once the scope ends.
    EXPECT_NO_THROW(Random::Value());
}

TEST(DoubleRandom, DeterministicAndInHalfOpenUnitRange) {
    DoubleRandom a(12345), b(12345);
    for (int i = 0; i < 10000; ++i) {
        const double x = a.NextDouble();
        ASSERT_EQ(x, b.NextDouble());
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
    DoubleRandom c(1);
    for (int i = 0; i < 1000; ++i) {
        const int n = c.Next(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);
    }
    // The one-argument form takes just the upper bound, and with zero it returns zero.
    EXPECT_EQ(c.Next(0), 0);
    EXPECT_EQ(c.Next(4, 4), 4);
}

}  // namespace
