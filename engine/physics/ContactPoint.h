#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;

/// One point of contact between two colliders, seen from the receiving collider's side.
struct ContactPoint {
    /// World position of the contact (midway between the two surfaces).
    Vector3 point;
    /// Unit normal pointing from the other collider towards this one.
    Vector3 normal;
    /// Signed distance between the surfaces: negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
