/*
 * Adds at most one contact per call between a sphere and a capsule, treating the capsule as a
 * segment with a radius. The nearest segment point gives the direction and the gap, and the
 * contact goes into the manifold held in manifold_. The bodies may arrive in either order, so the
 * roles are sorted out first and the normal is turned to suit at the end.
 */
#include "engine/physics/detail/SphereCapsuleAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine::physics_detail {

void SphereCapsuleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1, const btDispatcherInfo&,
                                              btManifoldResult* result) {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* sphW = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* capW = swapped_ ? body0 : body1;
    const auto* sph = static_cast<const btSphereShape*>(sphW->getCollisionShape());
    const auto* cap = static_cast<const btCapsuleShape*>(capW->getCollisionShape());
    const btTransform& ct = capW->getWorldTransform();
    const btVector3 s = sphW->getWorldTransform().getOrigin();
    const btScalar rs = sph->getRadius(), rc = cap->getRadius();

    // The capsule's segment and the point of it nearest the sphere's centre.
    btVector3 axis(0, 0, 0);
    axis[cap->getUpAxis()] = cap->getHalfHeight();
    const btVector3 a = ct * axis, b = ct * (-axis);
    const btVector3 ab = b - a;
    const btScalar len2 = ab.length2();
    btScalar t = len2 > SIMD_EPSILON ? (s - a).dot(ab) / len2 : btScalar(0);
    t = btClamped(t, btScalar(0), btScalar(1));
    const btVector3 p = a + ab * t;

    btVector3 v = s - p;
    const btScalar d = v.length();
    const btScalar depth = d - rs - rc;
    // Beyond the threshold no contact is added, but old ones are still refreshed so that stale
    // ones can drop out.
    if (depth > manifold_->getContactBreakingThreshold()) {
        result->refreshContactPoints();
        return;
    }
    // From the capsule towards the sphere; a centre on the segment itself is pushed sideways.
    btVector3 n;
    if (d > SIMD_EPSILON) {
        n = v / d;
    } else {
        btVector3 q;
        // With no usable direction, a normal perpendicular to the segment is taken; a zero-length
        // segment borrows the y axis for this.
        btPlaneSpace1(len2 > SIMD_EPSILON ? ab : btVector3(0, 1, 0), n, q);
    }
    if (!swapped_) {
        // Bullet wants the normal pointing from B to A and the point on B's surface. Depth is
        // negative on penetration: radii 0.5 and 0.3 at distance 0.7 give -0.1.
        result->addContactPoint(n, p + n * rc, depth);  // B is the capsule
    } else {
        result->addContactPoint(-n, s - n * rs, depth);  // B is the sphere
    }
    result->refreshContactPoints();
}

}  // namespace engine::physics_detail
