/*
 * Adds a rectangle to a Box2D body by mapping its corners into that body's frame, and asks for a
 * rebuild when the size changes.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

void BoxCollider2D::SetSize(Vector2 s) {
    // The sign is dropped, so (−2, 1) is stored as (2, 1).
    size_ = {std::fabs(s.x), std::fabs(s.y)};
    MarkDirty();
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body* body, const ShapeFrame& frame, float density) {
    // Used only for the thickness test, since Point applies the scale itself. A size of 1 at scale
    // 0.005 falls under the limit and yields no fixture.
    const Vector3 s = frame.scale();
    // The library welds corners closer than a few thousandths: a box thinner than that has no shape.
    if (std::fabs(size_.x * s.x) < 0.01f || std::fabs(size_.y * s.y) < 0.01f) return nullptr;
    const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    const Vector2 o = offset();
    const Vector2 corners[4] = {
        frame.Point({o.x - hx, o.y - hy, 0}),
        frame.Point({o.x + hx, o.y - hy, 0}),
        frame.Point({o.x + hx, o.y + hy, 0}),
        frame.Point({o.x - hx, o.y + hy, 0}),
    };
    b2Vec2 pts[4];
    for (int i = 0; i < 4; ++i) pts[i].Set(corners[i].x, corners[i].y);
    b2PolygonShape shape;
    shape.Set(pts, 4);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    return body->CreateFixture(&def);
}

}  // namespace engine
