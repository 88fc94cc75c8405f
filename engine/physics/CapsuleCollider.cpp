/*
 * Holds a capsule's local dimensions, and each setter that really changes one marks the shape
 * changed so the physics world hears of it.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (height_ == h) return;
    height_ = h;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamping before comparing makes 5 count as 2, so a capsule already along z is not marked
    // again.
    axis = std::clamp(axis, 0, 2);
    if (direction_ == axis) return;
    direction_ = axis;
    MarkShapeChanged();
}

void CapsuleCollider::SetCenter(Vector3 c) {
    if (center_ == c) return;
    center_ = c;
    MarkShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace engine
