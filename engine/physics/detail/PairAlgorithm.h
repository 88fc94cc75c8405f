#pragma once
// What the exact contact algorithms for one pair of shape types share: Bullet's plumbing for an
// algorithm with a manifold of its own, its creation and its registration. Physics module internals.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <new>

namespace engine::physics_detail {

class PairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    /// `swapped`: body0 holds the second shape type of the pair.
    PairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                  const btCollisionObjectWrapper* body1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
        if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject()))
            manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    }
    ~PairAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    /// Makes `Algorithm` (a PairAlgorithm with the same constructor) for the dispatcher.
    template <class Algorithm>
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
            return new (mem) Algorithm(ci, body0, body1, m_swapped);
        }
    };

    /// Registers `first`-`second` pairs through `straight` and `second`-`first` pairs through
    /// `swapped` (contact points).
    template <class Algorithm>
    static void Register(btCollisionDispatcher& dispatcher, int first, int second, CreateFunc<Algorithm>& straight,
                         CreateFunc<Algorithm>& swapped) {
        straight.m_swapped = false;
        swapped.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(first, second, &straight);
        dispatcher.registerCollisionCreateFunc(second, first, &swapped);
    }

protected:
    btPersistentManifold* manifold_ = nullptr;
    bool swapped_;
};

}  // namespace engine::physics_detail
