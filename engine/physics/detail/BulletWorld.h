#pragma once
// The Bullet world and its tuning, shared by the engine's PhysicsWorld and the benchmarks that
// compare it with bare Bullet. Physics module internals: game code never includes this.
#include <memory>

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

/// How a Bullet world is set up.
struct WorldTuning {
    /// Sequential-impulse iterations per step.
    int solverIterations = 10;
    /// Broadphase: dynamic AABB trees (true) or 32-bit sweep and prune over `worldHalfExtent`.
    bool dbvtBroadphase = true;
    float worldHalfExtent = 500.0f;
    /// Update the AABBs of resting (static, sleeping) objects every step too.
    bool forceUpdateAllAabbs = true;
    /// Split impulse: penetration recovery without adding velocity.
    bool splitImpulse = true;
    /// Cache friction directions between steps.
    bool frictionDirectionCaching = false;
    /// Solve the two friction directions per contact (off: one).
    bool twoFrictionDirections = false;
    /// Bodies in one island are solved together in batches of at least this many constraints.
    int minimumSolverBatchSize = 128;
};

/// Bullet's own defaults (the library left as shipped).
WorldTuning LibraryDefaults();
/// What the engine runs with: fewer iterations, resting objects skipped, friction cached.
WorldTuning EngineTuning();

/// A Bullet dynamics world with the parts it is made of, owned together.
struct BulletWorld {
    explicit BulletWorld(const WorldTuning& tuning);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

}  // namespace engine::physics_detail
