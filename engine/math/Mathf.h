/*
 * Stateless float helpers that build on one another. Clamp01 limits the interpolation factors, and
 * Repeat does the wrapping for PingPong and DeltaAngle. The other angle functions use DeltaAngle
 * to take the shorter way round.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

/// Scalar helpers. Angles are in degrees unless a name says radians.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // The smallest positive float, a denormal; it is far too small to serve as a general
    // tolerance.
    static constexpr float Epsilon = 1.401298e-45f;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    /// Linear interpolation with t clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends return 0 rather than divide by zero.
    static float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
    static float MoveTowards(float cur, float target, float maxDelta) {
        // Landing on the target here prevents overshoot: from 9 towards 10 with a step of 3 gives
        // 10, not 12.
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + (target > cur ? maxDelta : -maxDelta);
    }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger value, about 0.001 at 1000. The Epsilon term keeps
        // it above zero, so 0 equals 0 under the strict comparison.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
    }
    /// Wraps t into [0, length).
    static float Repeat(float t, float length) {
        // floor rounds down for negatives too, so -30 with length 360 becomes -30 + 360 = 330. The
        // clamp catches rounding errors at the ends.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        // Rises, then falls: with length 3, t = 4 gives 3 - |4 - 3| = 2.
        return length - std::fabs(t - length);
    }
    /// Shortest difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float d = Repeat(target - current, 360.0f);
        // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way.
        if (d > 180.0f) d -= 360.0f;
        return d;
    }
    // The result is not wrapped: halfway from 350 to 10 is 360.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float cur, float target, float maxDelta) {
        float d = DeltaAngle(cur, target);
        if (-maxDelta < d && d < maxDelta) return target;
        // Aims at cur + d, not target, to keep the short direction: from 350 to 10 with a step of
        // 5 it heads for 370 and returns 355.
        return MoveTowards(cur, cur + d, maxDelta);
    }
    // Zero counts as positive.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    /// Nearest integer; halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
    static int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
    static float Round(float f) { return std::nearbyint(f); }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    static float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        // Eases in and out, with zero slope at both ends: t = 0.25 becomes 0.15625.
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
};

}  // namespace engine
