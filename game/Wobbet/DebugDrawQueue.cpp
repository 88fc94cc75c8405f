/*
 * Keeps requested debug shapes as callbacks and strokes them over the picture once per frame. The
 * public shape methods capture only geometry in a lambda; `Draw` stores it with a finish time and
 * puts its colour at the same index of a second array. `LateUpdate` fills the file-wide `g_ctx`
 * with the draw list, camera and current colour, runs each callback, then drops the expired ones.
 * Circles and boxes all end in `Segment`, which projects two world points and adds one thin screen
 * quad.
 */
#include "game/Wobbet/DebugDrawQueue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderSystem.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// What the shape callbacks draw into while the queue walks its drawers.
struct DrawContext {
    // Null except while `LateUpdate` walks the queue, so a callback run at another time draws
    // nothing.
    engine::DrawList2D* list = nullptr;
    const engine::Camera* camera = nullptr;
    Color color;
};
DrawContext g_ctx;

constexpr float kLinePixels = 3.0f;
constexpr int kCircleSegments = 20;

void Segment(Vector3 a, Vector3 b) {
    if (!g_ctx.list || !g_ctx.camera) return;
    const Vector3 pa = g_ctx.camera->WorldToScreenPoint(a), pb = g_ctx.camera->WorldToScreenPoint(b);
    // With either end behind the camera the whole segment is dropped, not clipped, because such a
    // point has no usable screen position.
    if (pa.z <= 0 || pb.z <= 0) return;  // behind the camera
    const Vector2 p(pa.x, pa.y), q(pb.x, pb.y);
    Vector2 d = q - p;
    const float len = d.magnitude();
    // Guards the division by `len` below, for instance when a line is seen end-on.
    if (len < 1e-3f) return;
    // The perpendicular of the line, scaled to half the thickness: d = (10, 0) gives n = (0, 1.5),
    // so the quad is 3 pixels wide at whatever distance.
    const Vector2 n = Vector2(-d.y, d.x) * (kLinePixels * 0.5f / len);
    g_ctx.list->AddQuadCorners({p - n, p + n, q + n, q - n}, {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)},
                               g_ctx.color);
}

/// A circle facing the camera.
void Circle(Vector3 centre, float radius) {
    // Checked here as well as in `Segment`, because the camera's axes are read first.
    if (!g_ctx.camera) return;
    const Vector3 right = g_ctx.camera->transform()->right() * radius, up = g_ctx.camera->transform()->up() * radius;
    Vector3 prev = centre + right;
    // Twenty chords of 18 degrees; the last k comes back to the start angle and closes the ring.
    for (int k = 1; k <= kCircleSegments; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / kCircleSegments;
        const Vector3 next = centre + right * std::cos(a) + up * std::sin(a);
        Segment(prev, next);
        prev = next;
    }
}

void Box(Vector3 centre, Vector3 size) {
    const Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the index pick the sign of x, y and z: corner 5 is (+x, -y, +z).
    auto corner = [&](int i) {
        return centre + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    // Joins corners that differ in one bit, and only from the end where that bit is clear, so each
    // of the 12 edges is drawn once.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) Segment(corner(i), corner(i | bit));
}

}  // namespace

// Each operation packages its shape (not its colour) into a drawing callback.

void DebugDrawQueue::DrawSphere(Vector3 position, float size, Color color, float duration) {
    // `size` is used as the radius, not the diameter.
    Draw([position, size] { Circle(position, size); }, color, duration);
}
void DebugDrawQueue::DrawWireSphere(Vector3 position, float size, Color color, float duration) {
    Draw([position, size] { Circle(position, size); }, color, duration);
}
void DebugDrawQueue::DrawCube(Vector3 center, Vector3 size, Color color, float duration) {
    Draw([center, size] { Box(center, size); }, color, duration);
}
void DebugDrawQueue::DrawWireCube(Vector3 center, Vector3 size, Color color, float duration) {
    Draw([center, size] { Box(center, size); }, color, duration);
}
void DebugDrawQueue::DrawLine(Vector3 from, Vector3 to, Color color, float duration) {
    Draw([from, to] { Segment(from, to); }, color, duration);
}
void DebugDrawQueue::DrawRay(Vector3 origin, Vector3 direction, Color color, float duration) {
    // The length of `direction` is the length drawn; it is not normalised.
    Draw([origin, direction] { Segment(origin, origin + direction); }, color, duration);
}

void DebugDrawQueue::Draw(std::function<void()> drawer, Color color, float duration) {
    // An empty function is refused here, before it can take a slot.
    if (!debugView_ || !drawer) return;
    drawers.emplace_back(std::move(drawer), engine::Time::realtimeSinceStartup() + std::max(duration, 0.0f));
    colors_.push_back(color);
}

void DebugDrawQueue::SetDebugView(bool on) {
    debugView_ = on;
    if (!on) {
        drawers.clear();
        colors_.clear();
    }
}

void DebugDrawQueue::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F3)) SetDebugView(!debugView_);
}

void DebugDrawQueue::LateUpdate() {
    // Leaves before looking up the render system when there is nothing to draw.
    if (drawers.empty()) return;
    engine::RenderSystem* rs = engine::RenderSystem::Find();
    // Without a render system or main camera nothing is drawn, but the expiry below still runs, so
    // shapes do not pile up.
    g_ctx.list = rs ? &rs->drawList() : nullptr;
    g_ctx.camera = engine::Camera::main();
    for (size_t k = 0; k < drawers.size(); ++k) {
        g_ctx.color = k < colors_.size() ? colors_[k] : Color::white();
        if (drawers[k].drawCallback) drawers[k].drawCallback();
    }
    g_ctx = DrawContext{};
    // Every shape lives at least the frame it was sent in; longer ones until their finish time.
    const float now = engine::Time::realtimeSinceStartup();
    size_t out = 0;
    for (size_t k = 0; k < drawers.size(); ++k) {
        // Tested after drawing, so a shape with duration 0 is seen once and then goes.
        if (drawers[k].finishTime <= now) continue;
        drawers[out] = std::move(drawers[k]);
        // The colour takes the same new slot as its shape, or later shapes would show in the wrong
        // colours.
        colors_[out] = colors_[k];
        ++out;
    }
    drawers.resize(out);
    colors_.resize(out);
}
