#include "engine/physics/detail/BulletWorld.h"

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

namespace engine::physics_detail {

WorldTuning LibraryDefaults() { return WorldTuning{}; }

WorldTuning EngineTuning() {
    WorldTuning t;
    t.solverIterations = 6;
    t.forceUpdateAllAabbs = false;
    t.frictionDirectionCaching = false;
    return t;
}

BulletWorld::BulletWorld(const WorldTuning& tuning) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    if (tuning.dbvtBroadphase) {
        broadphase = std::make_unique<btDbvtBroadphase>();
    } else {
        const btScalar h = tuning.worldHalfExtent;
        broadphase = std::make_unique<bt32BitAxisSweep3>(btVector3(-h, -h, -h), btVector3(h, h, h));
    }
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setForceUpdateAllAabbs(tuning.forceUpdateAllAabbs);
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_numIterations = tuning.solverIterations;
    info.m_splitImpulse = tuning.splitImpulse ? 1 : 0;
    if (tuning.frictionDirectionCaching) info.m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    if (tuning.twoFrictionDirections) info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    info.m_minimumSolverBatchSize = tuning.minimumSolverBatchSize;
}

BulletWorld::~BulletWorld() {
    // The world goes first: it refers to the other parts.
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

}  // namespace engine::physics_detail
