#include "engine/audio/roll_off_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/errors.h"

namespace engine {
namespace {

// The two curves the game's sound effects fall off along.
const RollOffCurve Loud{{0, 1}, {0.2812697f, 0.9154363f}, {0.771373f, 0.07859666f}, {1, 0}};
const RollOffCurve Normal{
    {0, 1}, {0.1669145f, 0.9261854f}, {0.5511072f, 0.2189305f}, {0.7786723f, 0.03918298f}, {1, 0}};

TEST(RollOffCurveTest, PassesThroughEveryKey) {
    for (const RollOffCurve* curve : {&Loud, &Normal})
        for (const RollOffCurve::Key& key : curve->Keys())
            EXPECT_FLOAT_EQ(curve->Evaluate(key.distance), key.gain) << key.distance;
}

TEST(RollOffCurveTest, HoldsTheEndGainsOutsideItsKeys) {
    struct Case {
        float distance;
        float loud;
        float normal;
    };
    const Case cases[] = {{-5.0f, 1, 1}, {-0.001f, 1, 1}, {1.001f, 0, 0}, {3.0f, 0, 0}, {1e9f, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Loud.Evaluate(c.distance), c.loud) << c.distance;
        EXPECT_EQ(Normal.Evaluate(c.distance), c.normal) << c.distance;
    }
}

TEST(RollOffCurveTest, FallsSmoothlyBetweenKeysWithoutOvershoot) {
    for (const RollOffCurve* curve : {&Loud, &Normal}) {
        const auto& keys = curve->Keys();
        float previous = curve->Evaluate(0);
        float previousStep = 0;
        for (int i = 1; i <= 1000; ++i) {
            const float d = i / 1000.0f;
            const float gain = curve->Evaluate(d);
            EXPECT_LE(gain, previous) << d;  // never swells back up
            // Smooth: no jump between neighbouring samples much larger than the step before.
            const float step = previous - gain;
            if (i > 1) {
                EXPECT_LT(std::abs(step - previousStep), 0.01f) << d;
            }
            previous = gain;
            previousStep = step;
        }
        // Strictly between neighbouring keys, not a straight line and not a flat stair.
        for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
            const float mid = (keys[k].distance + keys[k + 1].distance) / 2;
            EXPECT_LT(curve->Evaluate(mid), keys[k].gain);
            EXPECT_GT(curve->Evaluate(mid), keys[k + 1].gain);
        }
    }
}

TEST(RollOffCurveTest, ShapesBetweenKeys) {
    // Two keys make a straight line; a peak stays at its key instead of bulging past it.
    const RollOffCurve line{{0, 1}, {1, 0}};
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 0.5f);
    const RollOffCurve peak{{0, 0}, {1, 1}, {2, 0}};
    for (int i = 0; i <= 200; ++i) EXPECT_LE(peak.Evaluate(i / 100.0f), 1.0f);
    EXPECT_FLOAT_EQ(peak.Evaluate(1), 1);
    // A single key, or none, is flat.
    EXPECT_EQ(RollOffCurve({{0.5f, 0.3f}}).Evaluate(0.9f), 0.3f);
    EXPECT_EQ(RollOffCurve().Evaluate(42), 1.0f);
}

TEST(RollOffCurveTest, RejectsKeysOutOfOrderOrNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<RollOffCurve::Key>> cases = {
        {{0, 1}, {0, 0}},          // same distance twice
        {{0.5f, 1}, {0.2f, 0}},    // falling distance
        {{0, nan}},                // gain not a number
        {{0, 1}, {inf, 0}},        // infinite distance
    };
    for (const auto& keys : cases) EXPECT_THROW(RollOffCurve{keys}, ArgumentOutOfRangeError) << keys.size();
}

}  // namespace
}  // namespace engine
