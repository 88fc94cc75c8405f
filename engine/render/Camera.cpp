/*
 * Finds active cameras and converts points between world, viewport and screen space. The viewport
 * conversions hold the projection maths, and the screen versions add only the pixel rectangle's
 * offset and scale. drawsSomething guards the projection, the viewport conversions and the rays,
 * so degenerate settings take a fallback instead of dividing by zero. Cameras register with the
 * render system when attached and leave it when detached, and the static lookups search that list.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace engine {

Camera* Camera::main() {
    auto* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras()) {
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (auto* rs = RenderSystem::Find()) {
        for (Camera* c : rs->cameras()) {
            if (c->isActiveAndEnabled()) out.push_back(c);
        }
    }
    return out;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Both edges are clamped, not the width, so a rect partly off screen keeps its visible part: x
    // = -0.5 with width 1 covers 0 to 0.5.
    const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

bool Camera::drawsSomething() const {
    const Rect r = pixelRect();
    // Written as a negated comparison so that NaN sizes are refused too; the near and far test
    // below does the same.
    if (!(r.width >= 1 && r.height >= 1)) return false;
    if (!(nearClipPlane < farClipPlane) || !std::isfinite(nearClipPlane) || !std::isfinite(farClipPlane)) return false;
    if (orthographic) return orthographicSize > 0 && std::isfinite(orthographicSize);
    return fieldOfView > 0 && fieldOfView < 180 && nearClipPlane > 0;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::View(transform()->position(), transform()->rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (!drawsSomething()) return Matrix4x4::identity();
    const float a = aspect();
    if (orthographic) {
        // The size is half the height, so the volume spans -h to h and the width follows from the
        // aspect.
        const float h = orthographicSize, w = h * a;
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    // Undoes the camera's position and rotation, leaving z as the distance along its forward axis.
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    const float z = local.z;
    if (!drawsSomething()) return Vector3(0.5f, 0.5f, z);
    float nx, ny;  // -1..1 across the viewport
    if (orthographic) {
        nx = local.x / (orthographicSize * aspect());
        ny = local.y / orthographicSize;
    } else {
        // At depth z half the view height is z * t2. With a field of view of 90, t2 is 1, so a
        // point 2 up at depth 4 has ny = 0.5 and viewport y = 0.75.
        const float t2 = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // A point in the camera's plane has no image: keep it finite.
        const float zz = std::fabs(z) < 1e-6f ? (z < 0 ? -1e-6f : 1e-6f) : z;
        nx = local.x / (zz * t2 * aspect());
        ny = local.y / (zz * t2);
    }
    return Vector3(nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

// Inverse of WorldToViewportPoint: with a field of view of 90, viewport y 0.75 at depth 4 gives ny
// = 0.5 and a local height of 2.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Transform* t = transform();
    if (!drawsSomething()) return t->position() + t->forward() * v.z;
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vector3 local;
    if (orthographic) {
        local = Vector3(nx * orthographicSize * aspect(), ny * orthographicSize, v.z);
    } else {
        const float t2 = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = Vector3(nx * v.z * t2 * aspect(), ny * v.z * t2, v.z);
    }
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const Rect r = pixelRect();
    // An empty viewport would divide by zero below; its points map to the centre at the requested
    // depth.
    if (r.width <= 0 || r.height <= 0) return ViewportToWorldPoint(Vector3(0.5f, 0.5f, s.z));
    return ViewportToWorldPoint(Vector3((s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z));
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    const Transform* t = transform();
    if (!drawsSomething()) return Ray(t->position(), t->forward());
    if (orthographic) {
        // Orthographic rays are parallel, so the screen point moves the origin, on the near plane,
        // and not the direction.
        const Vector3 o = ScreenToWorldPoint(Vector3(s.x, s.y, nearClipPlane));
        return Ray(o, t->forward());
    }
    // Every positive depth gives the same direction from the camera, so 1 serves; the caller's z
    // is unused.
    const Vector3 p = ScreenToWorldPoint(Vector3(s.x, s.y, 1.0f));
    return Ray(t->position(), p - t->position());
}

void Camera::OnAttached() { RenderSystem::Get().Register(this); }
void Camera::OnDetached() {
    // Find can return null, and then there is no list to leave.
    if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace engine
