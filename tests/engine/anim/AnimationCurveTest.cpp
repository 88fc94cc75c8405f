/*
 * Checks the animation curve against values worked out by hand: evaluation inside and outside the
 * keys, smoothing that must not overshoot, and insertion in time order. Each test builds its own
 * curves, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, EvaluatesAgainstHandValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    // Flat at both ends, this is 3s² - 2s³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve constant = AnimationCurve::Constant(0, 1, 7);
    // Leaves at slope 2, arrives flat: h10 * 2 + h01 at s = 0.5 is 0.125 * 2 + 0.5.
    const AnimationCurve tangents({{0, 0, 0, 2}, {1, 1, 0, 0}});
    // An infinite tangent holds the first value until the next key's time, so 0.99 still gives 1
    // and exactly 1.0 gives 5.
    const AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    const AnimationCurve unsorted({{1, 10}, {0, 0}});
    struct Case {
        const char* what;
        const AnimationCurve& curve;
        float t, expected;
    } cases[] = {
        {"linear before start", linear, -1.0f, 0.0f},  {"linear inside", linear, 0.5f, 1.0f},
        {"linear after end", linear, 3.0f, 4.0f},      {"ease quarter", ease, 0.25f, 0.15625f},
        {"ease half", ease, 0.5f, 0.5f},               {"ease three quarters", ease, 0.75f, 0.84375f},
        {"constant", constant, 0.3f, 7.0f},            {"tangents", tangents, 0.5f, 0.75f},
        {"infinite tangent steps", step, 0.99f, 1.0f}, {"step reaches the key", step, 1.0f, 5.0f},
        {"keys sorted", unsorted, 1.0f, 10.0f},        {"NaN reads the first key", linear, std::nanf(""), 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.what;

    // No keys evaluates to 0; a single key gives its value at every time, before or after it.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({{0.3f, 2.0f}}).Evaluate(-4.0f), 2.0f);
    EXPECT_EQ(AnimationCurve({{0.3f, 2.0f}}).Evaluate(9.0f), 2.0f);
}

TEST(AnimationCurveTest, SmoothThroughNeverOvershootsItsKeys) {
    const AnimationCurve c = AnimationCurve::SmoothThrough({{0, 0}, {1, 1}, {2, 0}, {3, 0.5f}, {4, 2}});
    for (float t = 0; t <= 4.0f; t += 0.01f) {
        const float v = c.Evaluate(t);
        EXPECT_GE(v, -1e-6f) << t;
        EXPECT_LE(v, 2.0f + 1e-6f) << t;
        // The keys up to t = 2 peak at 1, so the general bound of 2 would miss an overshoot at
        // that peak.
        if (t < 2.0f) {
            EXPECT_LE(v, 1.0f + 1e-6f) << t;
        }
    }
    // A key between a lower and a higher neighbour takes their slope: (2 - 0) / 2 at t = 3.
    EXPECT_FLOAT_EQ(c[3].outTangent, 1.0f);
    // The key at t = 1 is a local peak, so its tangent must be flat; any slope would carry the
    // curve above 1 on one side.
    EXPECT_FLOAT_EQ(c[1].outTangent, 0.0f);
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    // The result is the new key's index: 0.5 lands between the two keys at 1, then 2.0 follows
    // three keys at 3.
    EXPECT_EQ(c.AddKey(Keyframe(0.5f, 3.0f)), 1);
    EXPECT_EQ(c.AddKey(Keyframe(2.0f, 3.0f)), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3.0f);
    EXPECT_FLOAT_EQ(c.endTime(), 2.0f);
}
