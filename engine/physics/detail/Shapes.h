#pragma once
// Building Bullet shapes from collider descriptions, and exact overlap tests between a query
// volume and a shape. Physics module internals.
#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/physics/Collider.h"

namespace engine::physics_detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    /// Shape centre in the object's frame, scaled.
    btVector3 center{0, 0, 0};
    /// Volume in cubic units (for mass distribution over several colliders).
    double volume = 0;
};

/// The collider's primitive at the given lossy scale.
BuiltShape BuildShape(const ColliderShape& s, Vector3 lossyScale);

/// Whether a sphere (world centre, radius) meets a sphere, capsule or box shape at `xf`.
bool SphereOverlapsShape(const btCollisionShape& shape, const btTransform& xf, const btVector3& center, btScalar radius);
/// Whether an oriented box (world pose, half extents) meets a sphere, capsule or box shape at `xf`.
bool BoxOverlapsShape(const btCollisionShape& shape, const btTransform& xf, const btTransform& box,
                      const btVector3& halfExtents);

}  // namespace engine::physics_detail
