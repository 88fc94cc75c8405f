/*
 * Adds a circle to a Box2D body, with its centre mapped into the body's frame and its radius
 * scaled separately.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {

void CircleCollider2D::SetRadius(float r) {
    radius_ = std::max(r, 0.0f);
    MarkDirty();
}

b2Fixture* CircleCollider2D::CreateFixture(b2Body* body, const ShapeFrame& frame, float density) {
    const Vector3 s = frame.scale();
    // A circle cannot become an ellipse: radius 0.5 at scale (2, −3) gives 1.5.
    const float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
    if (r <= 0.0f) return nullptr;
    b2CircleShape shape;
    const Vector2 c = frame.Point({offset().x, offset().y, 0});
    shape.m_p.Set(c.x, c.y);
    shape.m_radius = r;
    b2FixtureDef def;
    def.shape = &shape;
    def.density = density;
    return body->CreateFixture(&def);
}

}  // namespace engine
