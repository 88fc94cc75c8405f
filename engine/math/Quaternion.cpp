/*
 * Builds, blends and reads back rotations held as quaternions. The factories take degrees and
 * convert to half angles in radians. Since q and -q are the same rotation, the blending and
 * measuring code picks a sign before it uses a dot product or w. Normalize is the common last step
 * and turns degenerate input into identity, so its callers need not check for that.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

// The rightmost factor acts first, so the product order fixes the roll, pitch, yaw order that
// eulerAngles inverts; change both together. A yaw of 90 alone gives y = w = 0.7071, the sine and
// cosine of 45 degrees.
Quaternion Quaternion::Euler(float pitch, float yaw, float roll) {
    const float hx = pitch * Mathf::Deg2Rad * 0.5f, hy = yaw * Mathf::Deg2Rad * 0.5f,
                hz = roll * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    const Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    const Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    float h = angle * Mathf::Deg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {
// Expects three perpendicular unit vectors. Each branch solves first for a component known to be
// large, with s equal to four times it, so the divisions stay well conditioned. A half turn about
// up has diagonal -1, 1, -1: the trace is -1, the third branch runs, s = 4 and y = 1.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f of a rotation matrix.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    float trace = m00 + m11 + m22;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) { return LookRotation(forward, up, identity()); }

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up, Quaternion fallback) {
    if (!forward.isFinite()) return fallback;
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return fallback;
    // Cross order matters: up x forward gives right, and forward x right gives an up vector that
    // is already unit length. Swapping the operands would mirror the basis.
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Forward parallel to up: turn from the current forward to the wanted one.
        return FromToRotation(Vector3::forward(), f);
    }
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite vectors have a zero cross product, so an axis perpendicular to a is made from
    // right, or from up when a lies along right.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
    // quaternion up to scale. At 90 degrees both are 1 and normalise to 0.7071.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain. Rotations less than about 0.16 degrees apart read as 0.
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(Quaternion q) {
    float m = std::sqrt(Dot(q, q));
    if (m < 1e-12f || !std::isfinite(m)) return identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // Negating b keeps the rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For close rotations sin(th) nears zero, so a normalised linear blend replaces the division
    // by it.
    if (d > 0.9995f) {
        return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t});
    }
    float th = std::acos(d), s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

// Turns by at most maxDegreesDelta without passing `to`; a negative value turns away from it. When
// Angle reports 0 the target is returned exactly, which also avoids dividing by zero.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0 to stay inside
    // the range.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
    Quaternion q = Normalize(*this);
    // Rotation matrix entries of R = Ry * Rx * Rz.
    const float m02 = 2 * (q.x * q.z + q.w * q.y);
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float m10 = 2 * (q.x * q.y + q.w * q.z);
    const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float m20 = 2 * (q.x * q.z - q.w * q.y);
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    // Near a pitch of 90 or -90 degrees yaw and roll turn about the same axis and cannot be told
    // apart. Roll is then set to 0 and yaw carries both: pitch 90, yaw 50, roll 20 reads back as
    // 90, 30, 0.
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // Choosing the sign with w >= 0 keeps the angle within 0..180; a 270 degree turn reads as 90
    // about the opposite axis.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    float s = std::sqrt(std::fmax(0.0f, 1.0f - q.w * q.w));
    // Without a measurable rotation the axis is undefined, so right stands in as a valid unit
    // vector.
    axis = s < 1e-6f ? Vector3::right() : Vector3(q.x / s, q.y / s, q.z / s);
}

bool Quaternion::isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }

}  // namespace engine
