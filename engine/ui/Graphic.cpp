/*
 * Gives drawable UI elements their link to a canvas, their screen quad and their hit test.
 * Attaching registers the graphic with the CanvasSystem, whose nodes canvas() then searches
 * upward. Drawing and hit testing both start from the four screen corners the root canvas
 * computes, and HitTest, Bounds and ScreenScale depend on their order.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    // An object keeps its transform for life.
    if (!rectLooked_) {
        // May be null; rectLooked_ records that the cast was tried, so a failed one is not
        // repeated.
        rect_ = dynamic_cast<RectTransform*>(transform());
        rectLooked_ = true;
    }
    return rect_;
}

// Finds the nearest enabled canvas but returns its root, so graphics on a nested canvas share the
// root's screen mapping.
Canvas* Graphic::canvas() const {
    CanvasSystem* cs = CanvasSystem::Find();
    if (!cs) return nullptr;
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* n = cs->NodeOf(t->gameObject()); n && n->canvas && n->canvas->alive() && n->canvas->enabled())
            return n->canvas->rootCanvas();
    return nullptr;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= groupAlpha;
    return c;
}

std::array<Vector2, 4> Graphic::ScreenCorners(bool* visible) const {
    Canvas* cv = canvas();
    if (!cv) {
        if (visible) *visible = false;
        return {};
    }
    return ScreenCorners(*cv, visible);
}

std::array<Vector2, 4> Graphic::ScreenCorners(const Canvas& cv, bool* visible) const {
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (visible) *visible = false;
        return {};
    }
    return cv.RootScreenCorners(*rt, visible);
}

void Graphic::OnDetached() {
    // Uses Find, not Get, so detaching never creates a canvas system during shutdown.
    if (auto* cs = CanvasSystem::Find()) cs->RemovePart(this);
}

void Graphic::OnAttached() {
    CanvasSystem::Get().AddPart(this);
    if (!rectTransform())
        Debug::LogWarning("UI graphic on '" + gameObject()->name +
                          "' has no RectTransform and is not drawn (create UI objects with "
                          "GameObject::Create<RectTransform> or from a UIPrefab)");
}

namespace {
// The sign tells which side of the line from a to b the point is on; zero means on the line.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }
}  // namespace

bool Graphic::HitTest(Vector2 p) const {
    Canvas* cv = canvas();
    return cv && HitTest(p, *cv);
}

bool Graphic::HitTest(Vector2 p, const Canvas& canvas) const {
    bool visible = true;
    auto q = ScreenCorners(canvas, &visible);
    if (!visible) return false;
    // Inside the convex quad when on the same side of all four edges (either winding).
    bool anyPos = false, anyNeg = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        if (c > 0) anyPos = true;
        if (c < 0) anyNeg = true;
    }
    // Zero counts for neither side, so a point on an edge hits. For corners (0, 0), (0, 10), (10,
    // 10), (10, 0), point (5, 5) gives four negatives; (15, 5) gives mixed signs and misses.
    if (anyPos && anyNeg) return false;
    // A quad collapsed to a point gives zero for every edge and would otherwise be hit everywhere.
    Rect b = Bounds(q);
    return b.width > 0 && b.height > 0;
}

Rect Graphic::Bounds(const std::array<Vector2, 4>& q, bool* axisAligned) {
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (auto& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Also false for a mirrored quad or one turned by 90 degrees, as the corner order must hold.
    if (axisAligned) {
        const float e = 1e-3f;
        *axisAligned = std::fabs(q[0].x - q[1].x) < e && std::fabs(q[2].x - q[3].x) < e &&
                       std::fabs(q[1].y - q[2].y) < e && std::fabs(q[0].y - q[3].y) < e && q[0].x <= q[3].x &&
                       q[0].y <= q[1].y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float Graphic::ScreenScale(const std::array<Vector2, 4>& q, const Canvas& cv) const {
    RectTransform* rt = rectTransform();
    float h = rt ? rt->rect().height : 0;
    // Measured along the edge, so rotation does not matter: 100 px for a height of 50 gives 2. A
    // flat rect falls back to its width, then to the canvas scale, which avoids dividing by zero.
    if (h > 1e-6f) return Vector2::Distance(q[0], q[1]) / h;
    float w = rt ? rt->rect().width : 0;
    if (w > 1e-6f) return Vector2::Distance(q[0], q[3]) / w;
    return cv.scaleFactor();
}

}  // namespace engine
