#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What a collision hook (OnCollisionEnter/Stay/Exit) receives: the other side of a contact
/// between two solid colliders. Pointers are valid during the hook only.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's object and transform.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    /// The body of the other collider, or null when it is static.
    Rigidbody* rigidbody = nullptr;
    /// Contact points of this step (empty in an exit hook).
    std::vector<ContactPoint> contacts;
    /// Velocity of this side's body minus the other side's, taken before the step (units/s).
    Vector3 relativeVelocity;
    /// Total impulse the solver applied at the contacts in this step (N·s, world space).
    Vector3 impulse;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine
