#pragma once
// Exact contacts between a capsule and a box, in place of Bullet's general convex-convex search:
// limbs meet floor boxes all the time, and this gives both ends of a lying capsule at once.
// Physics module internals.
#include "engine/physics/detail/PairAlgorithm.h"

namespace engine::physics_detail {

class CapsuleBoxAlgorithm : public PairAlgorithm {
public:
    using PairAlgorithm::PairAlgorithm;  // swapped: body0 is the box

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    using CreateFunc = PairAlgorithm::CreateFunc<CapsuleBoxAlgorithm>;
    /// Registers the algorithm for capsule-box and box-capsule pairs (contact points).
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& capsuleBox, CreateFunc& boxCapsule) {
        PairAlgorithm::Register(dispatcher, CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBox, boxCapsule);
    }
};

}  // namespace engine::physics_detail
