#pragma once
// Exact contacts between a sphere and a capsule (the nearest point of the capsule's segment), in
// place of Bullet's general convex-convex search: fists' reach spheres and rocks meet limbs all
// the time. Physics module internals.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::physics_detail {

class SphereCapsuleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    SphereCapsuleAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                           const btCollisionObjectWrapper* body1, bool swapped);
    ~SphereCapsuleAlgorithm() override;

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

    /// Registers the algorithm for sphere-capsule and capsule-sphere pairs (contact points).
    static void Register(btCollisionDispatcher& dispatcher, CreateFunc& sphereCapsule, CreateFunc& capsuleSphere);

private:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;  // body0 is the capsule
};

}  // namespace engine::physics_detail
