#pragma once
// Exact contacts between a capsule and a box, in place of Bullet's general convex-convex search:
// limbs meet floor boxes all the time, and this gives both ends of a lying capsule at once.
// Physics module internals.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::physics_detail {

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(btPersistentManifold* mf, const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool swapped);
    ~CapsuleBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    /// Registers the algorithm for capsule-box and box-capsule pairs (contact points).
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& capsuleBox, CreateFunc& boxCapsule);

private:
    bool ownManifold_ = false;
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;  // body0 is the box
};

}  // namespace engine::physics_detail
