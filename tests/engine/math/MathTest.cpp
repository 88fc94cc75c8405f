/*
 * Pins down the conventions that code using the math types relies on: the order and range of Euler
 * angles, what degenerate input gives, clamped interpolation, tolerant comparison and rounding to
 * bytes. Rotations are compared by effect, either through SameRotation or by turning a known axis,
 * because different numbers can describe the same rotation. Vectors are compared with their own
 * approximate equality.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

using namespace engine;

namespace {
bool Finite(Quaternion q) { return q.isFinite(); }
bool SameRotation(Quaternion a, Quaternion b) { return std::fabs(Quaternion::Dot(a, b)) > 0.9999f; }
}  // namespace

TEST(Math, EulerRoundTripsInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30},   {-30, 45, -90}, {0, 270, -90},
                             {80, -170, 5}, {45, 359.5f, 0}, {-89, 0, 0},   {0, 90, -90}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // Negative input comes back in the positive range, such as 330 for -30; 360 itself
            // must read as 0.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles may differ from the input and still be right, so the rebuilt rotation is
        // compared.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q)) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Math, EulerAppliesRollThenPitchThenYaw) {
    // Roll -90 about forward turns up into +x (right); a yaw of 90 then turns +x into -z.
    Quaternion q = Quaternion::Euler(0, 90, -90);
    EXPECT_EQ(q * Vector3::up(), Vector3(0, 0, -1));
    // Pitch 90 about right turns forward into down.
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

TEST(Math, ZeroVectorsNeverGiveNaN) {
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
    Quaternion heading = Quaternion::Euler(0, 123, -90);
    // Without a direction to face, the third argument is returned, so an object keeps its heading.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero(), Vector3::up(), heading), heading));
    EXPECT_TRUE(Finite(Quaternion::LookRotation(Vector3::zero())));
    EXPECT_TRUE(Finite(Quaternion::LookRotation(Vector3::up())));  // parallel to up
    EXPECT_TRUE(Finite(Quaternion::LookRotation({NAN, 0, 1})));
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // Equal ends have no angle between them, where a plain slerp would divide by the sine of zero.
    EXPECT_TRUE(Finite(Quaternion::Slerp(heading, heading, 0.5f)));
}

TEST(Math, LookRotationFacesTheDirection) {
    Vector3 d = Vector3(1, 0, 1).normalized();
    EXPECT_EQ(Quaternion::LookRotation(d) * Vector3::forward(), d);
    EXPECT_NEAR(Quaternion::LookRotation(d).eulerAngles().y, 45.0f, 1e-3f);
}

TEST(Math, InterpolationsClampTheirParameter) {
    // A parameter of 2 counts as 1; without the clamp x would be 20.
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, -1.0f), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(Mathf::Lerp(1, 3, 0.5f), 2.0f);
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 5.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
}

TEST(Math, VectorEqualityIsApproximate) {
    // A difference of a millionth is equal, one of a thousandth is not.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.001f));
}

TEST(Math, ColorBytesRoundHalfToEven) {
    Color32 c = Color(0.5f, 0.04f, 1.0f, 0.0f);
    EXPECT_EQ(c.r, 128);  // 127.5 -> 128 (even)
    // 0.04 * 255 = 10.2, which rounds to 10.
    EXPECT_EQ(c.g, 10);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.a, 0);
    // A half goes to the even neighbour, so 2.5 gives 2, not 3.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(-0.5f), 0);
}
