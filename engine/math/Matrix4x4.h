#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Column-major 4x4 matrix (m[col * 4 + row]), as OpenGL expects.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    /// Translation * rotation * scale.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    static Matrix4x4 Translate(Vector3 t) { return TRS(t, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    /// Right-handed view-to-clip projection (OpenGL clip space), fov in degrees.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// World-to-view matrix of a camera at `eye` with rotation `rot` (looking along +z of `rot`).
    static Matrix4x4 View(Vector3 eye, Quaternion rot);

    Matrix4x4 inverse() const;
    Vector3 MultiplyPoint(Vector3 p) const;      ///< with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;   ///< affine
    Vector3 MultiplyVector(Vector3 v) const;     ///< no translation
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

/// An axis-aligned rectangle: x, y of the lower-left corner, width and height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

}  // namespace engine
