#include <gtest/gtest.h>

#include "engine/base/animation_curve.h"

namespace {

using engine::AnimationCurve;

TEST(AnimationCurve, LinearPassesThroughItsEndsAndHoldsOutside) {
    const AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.8f), 0.8f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.2f), 1.0f);
}

TEST(AnimationCurve, TangentsShapeTheSegment) {
    // Flat tangents give the smooth step: a quarter of the way in it has reached 0.15625.
    const AnimationCurve flat{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    // Keys over a longer span scale their tangents by it; unsorted keys are sorted.
    const AnimationCurve wide{{4.0f, -2.0f, 0.0f, 0.0f}, {0.5f, 1.3f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f, 2.0f}};
    EXPECT_FLOAT_EQ(wide.Evaluate(0.5f), 1.3f);
    // Halfway into the first segment, whose out tangent of 2 spans 0.5 s.
    EXPECT_FLOAT_EQ(wide.Evaluate(0.25f), 0.775f);
    EXPECT_FLOAT_EQ(wide.Evaluate(2.25f), (1.3f - 2.0f) * 0.5f);
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.3f), 0.0f);
}

}  // namespace
