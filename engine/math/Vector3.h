/*
 * Supplies the 3D vector arithmetic that the quaternion, matrix and navigation code builds on,
 * plus a plain four-float holder. Functions take and return values, apart from the in-place
 * operators and Normalize. Near-zero lengths are caught in normalized, Project and Angle, which
 * return zero instead of dividing. Angles are in degrees, and their sign follows the cross product
 * order used here.
 */
#pragma once
#include <cmath>
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Three 32-bit floats. Forward is +z, up is +y, right is +x.
/// Equality is approximate: the squared length of the difference is below 1e-10.
struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Places a 2D point on the z = 0 plane.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0) {}
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    // Explicit because z is dropped.
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit vector; a (near) zero vector gives zero, never NaN.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : zero();
    }
    void Normalize() { *this = normalized(); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    // Indices other than 0 and 1 give z, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    friend bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    friend bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order decides the sign: right x up is forward, and up x right is back. Parallel vectors give
    // zero, which callers use to detect that case.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Works per component, so the result may equal neither input. fmin and fmax return the other
    // operand when one is NaN.
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
    /// Linear interpolation, t clamped to [0, 1].
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    // A t outside 0..1 extrapolates along the line, so 2 lands as far beyond b as a is before it.
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    // Steps at most maxDelta and returns target exactly when it is within that distance, so a loop
    // can finish on it. The zero-distance test protects the division when maxDelta is negative.
    static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
        Vector3 d = target - cur;
        float m = d.magnitude();
        if (m <= maxDelta || m == 0.0f) return target;
        return cur + d / m * maxDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.magnitude();
        return m > maxLength && m > 0 ? v * (maxLength / m) : v;
    }
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) onto (2, 0, 0) is 6
    // / 4 = 1.5 times the axis, or (3, 0, 0). A near-zero axis gives zero, so ProjectOnPlane then
    // returns v unchanged.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float d = Dot(onNormal, onNormal);
        return d < 1e-15f ? zero() : onNormal * (Dot(v, onNormal) / d);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    /// Unsigned angle in degrees, 0..180.
    static float Angle(Vector3 from, Vector3 to) {
        float d = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (d < 1e-15f) return 0.0f;
        // Rounding can push the cosine just past 1, where acos would give NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Dot(from, to) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    /// Angle in degrees from `from` to `to`, signed by the rotation sense about `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        float a = Angle(from, to);
        // From forward to right about up gives +90, and the reverse gives -90. When the cross
        // product has no part along axis, as for opposite vectors, the angle stays positive.
        return Dot(axis, Cross(from, to)) < 0 ? -a : a;
    }
    // Needs a unit normal, since the doubled dot product is not divided by its length. (1, -1, 0)
    // off (0, 1, 0) becomes (1, 1, 0).
    static Vector3 Reflect(Vector3 dir, Vector3 normal) { return dir - normal * (2.0f * Dot(dir, normal)); }
};

/// Four floats, for shader parameters and homogeneous points.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Use w = 1 for a point that a matrix should translate and w = 0 for a direction.
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
};

}  // namespace engine
