#pragma once
#include "engine/math/Vector3.h"

namespace engine {

/// A rotation as four 32-bit floats (x, y, z, w).
/// Euler angles are degrees (x pitch, y yaw, z roll) applied roll about forward first, then pitch
/// about right, then yaw about up; read back in [0, 360).
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion Euler(float pitch, float yaw, float roll);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    /// Rotation of `angle` degrees about `axis` (a zero axis gives identity).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    /// The rotation whose forward is `forward` and whose up is as close as possible to `up`.
    /// A zero forward gives identity; use the overload with a fallback to keep a heading.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    /// As LookRotation, but a zero (or non-finite) forward returns `fallback` unchanged.
    static Quaternion LookRotation(Vector3 forward, Vector3 up, Quaternion fallback);
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    /// Angle between two rotations in degrees (0..180).
    static float Angle(Quaternion a, Quaternion b);
    /// Spherical interpolation, t clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation, t clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Normalize(Quaternion q);

    Quaternion normalized() const { return Normalize(*this); }
    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    void ToAngleAxis(float& angle, Vector3& axis) const;
    bool isFinite() const;

    friend Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v) {
        // v' = v + 2w(u x v) + 2u x (u x v)
        Vector3 u(q.x, q.y, q.z);
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    /// Rotations are equal when they are (nearly) the same rotation, whatever the sign.
    friend bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999999f || Dot(a, b) < -0.999999f; }
    friend bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

}  // namespace engine
