#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c->rootCanvas();
    return nullptr;
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= groupAlpha;
    return c;
}

std::array<Vector2, 4> Graphic::ScreenCorners(bool* visible) const {
    RectTransform* rt = rectTransform();
    Canvas* cv = canvas();
    if (!rt || !cv) {
        if (visible) *visible = false;
        return {};
    }
    return cv->ScreenCorners(*rt, visible);
}

namespace {
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }
}  // namespace

bool Graphic::HitTest(Vector2 p) const {
    bool visible = true;
    auto q = ScreenCorners(&visible);
    if (!visible) return false;
    // Inside the convex quad when on the same side of all four edges (either winding).
    bool anyPos = false, anyNeg = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        if (c > 0) anyPos = true;
        if (c < 0) anyNeg = true;
    }
    if (anyPos && anyNeg) return false;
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
    if (axisAligned) {
        const float e = 1e-3f;
        *axisAligned = std::fabs(q[0].x - q[1].x) < e && std::fabs(q[2].x - q[3].x) < e &&
                       std::fabs(q[1].y - q[2].y) < e && std::fabs(q[0].y - q[3].y) < e && q[0].x <= q[3].x &&
                       q[0].y <= q[1].y;
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

float Graphic::ScreenScale(const std::array<Vector2, 4>& q) const {
    RectTransform* rt = rectTransform();
    float h = rt ? rt->rect().height : 0;
    if (h > 1e-6f) return Vector2::Distance(q[0], q[1]) / h;
    float w = rt ? rt->rect().width : 0;
    if (w > 1e-6f) return Vector2::Distance(q[0], q[3]) / w;
    Canvas* cv = canvas();
    return cv ? cv->scaleFactor() : 1.0f;
}

}  // namespace engine
