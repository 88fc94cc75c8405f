#pragma once
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsBehaviour.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderState;
}

/// The primitive a collider describes, in its object's local space before scale.
struct ColliderShape {
    enum class Kind { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    Vector3 center;
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule height, end to end (caps included).
    float height = 2.0f;
    /// Capsule axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;
    /// Box edge lengths.
    Vector3 size{1, 1, 1};
};

/// A collision volume on a scene object. It joins the nearest Rigidbody on its object or one of
/// its parents (the body's shape is all such colliders); with none it is a static collider.
/// A trigger detects (trigger hooks, queries) but does not collide.
///
/// The object's `layer` (0..31) is the collider's layer: the layer-collision matrix filters
/// contacts between layers and queries filter by layer mask. Disabling the collider (or its
/// object) takes it out of contacts and queries at once. A change of the object's scale, or of a
/// parent's, rescales the shape at the next physics step or query.
class Collider : public PhysicsBehaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);

    /// World-space box around the collider (as of the last physics step or query).
    Bounds bounds() const;
    /// The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    /// The primitive in local space (before scale).
    virtual ColliderShape shape() const = 0;

protected:
    Collider() = default;
    void OnAttached() override;
    void OnActiveChanged(bool on) override;
    void OnDetached() override;
    /// Subclasses call this when a size, centre or axis changes.
    void MarkShapeChanged();

private:
    friend class physics_detail::WorldImpl;
    physics_detail::ColliderState* state_ = nullptr;
    bool isTrigger_ = false;
};

}  // namespace engine
