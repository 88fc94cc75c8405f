/*
 * Converts transforms to Bullet poses, tells whether a pose or collider shape has changed, and
 * edits small lists. The functions hold no state and work only on their arguments.
 */
#pragma once
// Small pose and list helpers the physics world's units share. Physics module internals.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsState.h"

namespace engine::physics_detail {

inline Pose PoseOf(const Transform* t) {
    Vector3 p;
    Quaternion q;
    t->GetPositionAndRotation(p, q);
    return Pose(ToBt(q), ToBt(p));
}

inline int DepthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

/// The same pose up to float rounding (a coarser test would swallow slow turns written by game code).
inline bool Close(const Pose& a, const Pose& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > btScalar(1e-12)) return false;
    btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    // q and -q describe the same rotation, so one is flipped before the components are compared.
    if (qa.dot(qb) < 0) qa = -qa;
    const btQuaternion d = qa - qb;
    return std::fabs(d.x()) <= btScalar(2e-7) && std::fabs(d.y()) <= btScalar(2e-7) &&
           std::fabs(d.z()) <= btScalar(2e-7) && std::fabs(d.w()) <= btScalar(2e-7);
}

// A difference in a field the kind does not use, such as a sphere's height, also counts.
inline bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.radius == b.radius && a.height == b.height &&
           a.direction == b.direction && a.size == b.size;
}

template <class V, class T>
void EraseOne(V& v, T x) {
    auto it = std::find(v.begin(), v.end(), x);
    // Removes the first match only; a missing value leaves the list as it was.
    if (it != v.end()) v.erase(it);
}

inline void InsertByCreation(std::vector<ColliderState*>& v, ColliderState* x) {
    // The list must already be sorted by creation order; an equal entry goes after those present.
    auto it = std::upper_bound(v.begin(), v.end(), x, [](const ColliderState* a, const ColliderState* b) {
        return a->c->creationOrder() < b->c->creationOrder();
    });
    v.insert(it, x);
}

}  // namespace engine::physics_detail
