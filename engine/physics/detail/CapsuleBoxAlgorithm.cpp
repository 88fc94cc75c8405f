#include "engine/physics/detail/CapsuleBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {

struct BoxContact {
    btVector3 normal;  // box local, from the box towards the point
    btVector3 onBox;   // box local surface point
    btScalar distance; // from the box surface to the point (negative inside)
};

/// The box's nearest surface point to p, with the outward direction towards p.
BoxContact Nearest(const btVector3& p, const btVector3& h) {
    BoxContact c;
    btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z()));
    const btVector3 v = p - q;
    const btScalar d2 = v.length2();
    if (d2 > btScalar(1e-12)) {
        const btScalar d = std::sqrt(d2);
        c.normal = v / d;
        c.onBox = q;
        c.distance = d;
        return c;
    }
    // Inside: out through the nearest face.
    int axis = 0;
    btScalar best = h.x() - std::fabs(p.x());
    for (int i = 1; i < 3; ++i) {
        const btScalar e = h[i] - std::fabs(p[i]);
        if (e < best) {
            best = e;
            axis = i;
        }
    }
    c.normal = btVector3(0, 0, 0);
    c.normal[axis] = p[axis] >= 0 ? btScalar(1) : btScalar(-1);
    c.onBox = p;
    c.onBox[axis] = c.normal[axis] * h[axis];
    c.distance = -best;
    return c;
}

btScalar Distance2(const btVector3& p, const btVector3& h) {
    btScalar d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar e = std::fabs(p[i]) - h[i];
        if (e > 0) d2 += e * e;
    }
    return d2;
}

/// Parameter of the segment point nearest the box (distance is convex along the segment).
btScalar NearestOnSegment(const btVector3& a, const btVector3& b, const btVector3& h) {
    btScalar lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        const btScalar m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (Distance2(a + (b - a) * m1, h) <= Distance2(a + (b - a) * m2, h)) hi = m2;
        else lo = m1;
    }
    return (lo + hi) / 2;
}

}  // namespace

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* capW = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxW = swapped_ ? body0 : body1;
    const auto* cap = static_cast<const btCapsuleShape*>(capW->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxW->getCollisionShape());
    const btTransform& ct = capW->getWorldTransform();
    const btTransform& bt = boxW->getWorldTransform();
    const btVector3 h = box->getHalfExtentsWithMargin();
    const btScalar r = cap->getRadius();
    btVector3 half(0, 0, 0);
    half[cap->getUpAxis()] = cap->getHalfHeight();
    const btTransform toBox = bt.inverse() * ct;
    const btVector3 a = toBox * half, b = toBox * (-half);
    const btScalar threshold = manifold_->getContactBreakingThreshold();

    auto add = [&](const btVector3& p) {
        const BoxContact c = Nearest(p, h);
        const btScalar depth = c.distance - r;
        if (depth > threshold) return false;
        const btVector3 n = bt.getBasis() * c.normal;  // world, from the box towards the capsule
        const btVector3 onBox = bt * c.onBox;
        if (!swapped_) {
            result->addContactPoint(n, onBox, depth);  // B is the box
        } else {
            result->addContactPoint(-n, onBox + n * depth, depth);  // B is the capsule
        }
        return true;
    };
    const bool ea = add(a);
    const bool eb = add(b);
    if (!ea && !eb) {
        // Neither end is near: the middle of the segment may still cross an edge or a corner.
        const btScalar t = NearestOnSegment(a, b, h);
        if (t > btScalar(0.01) && t < btScalar(0.99)) add(a + (b - a) * t);
    }
    result->refreshContactPoints();
}

}  // namespace engine::physics_detail
