#pragma once
// Exact contacts between a sphere and a capsule (the nearest point of the capsule's segment), in
// place of Bullet's general convex-convex search: fists' reach spheres and rocks meet limbs all
// the time. Physics module internals.
#include "engine/physics/detail/PairAlgorithm.h"

namespace engine::physics_detail {

class SphereCapsuleAlgorithm : public PairAlgorithm {
public:
    using PairAlgorithm::PairAlgorithm;  // swapped: body0 is the capsule

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    using CreateFunc = PairAlgorithm::CreateFunc<SphereCapsuleAlgorithm>;
    /// Registers the algorithm for sphere-capsule and capsule-sphere pairs (contact points).
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& sphereCapsule, CreateFunc& capsuleSphere) {
        PairAlgorithm::Register(dispatcher, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, sphereCapsule, capsuleSphere);
    }
};

}  // namespace engine::physics_detail
