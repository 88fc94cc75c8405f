#pragma once
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// What Physics::Raycast reports about the nearest hit. Pointers are valid for the calling frame
/// only; keep a Ref<> to hold on to them.
struct RaycastHit {
    /// World point where the ray met the collider's surface.
    Vector3 point;
    /// Surface normal at that point (unit length, world space).
    Vector3 normal;
    /// Distance from the ray's origin to `point`, in world units.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The body the collider belongs to, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// The transform of the collider's object.
    Transform* transform = nullptr;
};

}  // namespace engine
