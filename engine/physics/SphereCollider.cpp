/*
 * Stores a sphere's local radius and centre, calls MarkShapeChanged only when a value really
 * differs, and describes both, unscaled, as a ColliderShape.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    MarkShapeChanged();
}

void SphereCollider::SetCenter(Vector3 c) {
    if (center_ == c) return;
    center_ = c;
    MarkShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace engine
