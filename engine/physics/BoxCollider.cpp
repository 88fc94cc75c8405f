/*
 * Keeps a box's size and centre, marks the shape changed only when a setter brings a different
 * value, and reports both unscaled.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector3 s) {
    if (size_ == s) return;
    size_ = s;
    MarkShapeChanged();
}

void BoxCollider::SetCenter(Vector3 c) {
    if (center_ == c) return;
    center_ = c;
    MarkShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace engine
