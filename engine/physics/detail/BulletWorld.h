#pragma once
// The Bullet world and its tuning, shared by the engine's PhysicsWorld and the benchmarks that
// compare it with bare Bullet. Physics module internals: game code never includes this.
#include <memory>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/JointLimits.h"
#include "engine/physics/detail/CapsuleBoxAlgorithm.h"
#include "engine/physics/detail/SphereCapsuleAlgorithm.h"
#include "engine/physics/JointSpring.h"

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
    /// Sweep and prune: room for this many objects, and a tree beside it for ray casts.
    int maxObjects = 1500000;
    bool rayAccelerator = true;
    /// The solver stops iterating once the squared residual falls below this (0: never early).
    float residualThreshold = 0.0f;
    /// Widen each moving body's box by its predicted motion (finds contacts a step sooner).
    bool predictiveAabbs = true;
    /// Gyroscopic torque of spinning bodies (bodies built with this world should apply it).
    bool gyroscopic = true;
    /// Exact capsule-box contacts (both ends of a lying capsule at once) instead of Bullet's
    /// general convex search.
    bool capsuleBoxContacts = false;
    /// Exact sphere-capsule contacts (nearest point of the segment) instead of the convex search.
    bool sphereCapsuleContacts = false;
    /// Error reduction of hinge limits per step (Bullet's 0.2 lets impacts bend joints far past them).
    float limitErp = 0.2f;
};

/// Bullet's own defaults (the library left as shipped).
WorldTuning LibraryDefaults();
/// What the engine runs with (measured in bench/bench_physics.cpp against LibraryDefaults()).
WorldTuning EngineTuning();

/// Friction of every surface. Bullet multiplies the two sides' values, so this gives a combined
/// coefficient of 0.6 between any two colliders.
inline constexpr btScalar kFriction = 0.7745967f;
/// Below these speeds (units/s, radians/s) a body may fall asleep.
inline constexpr btScalar kSleepLinear = 0.1f;
inline constexpr btScalar kSleepAngular = 0.1f;

/// Bullet's damping coefficient that scales a velocity by max(0, 1 − drag × dt) per step of dt.
btScalar DampingFor(float drag, float dt);
/// A rotation whose x axis is `axis` (a zero axis counts as x).
btQuaternion BasisForAxis(const btVector3& axis);
/// Locks every degree of freedom of a 6-DoF spring constraint but the rotation about its x axis.
void ConfigureHinge(btGeneric6DofSpring2Constraint& c, const WorldTuning& tuning);
/// The hinge angle in degrees: the right-hand rotation of the second body relative to the first
/// about the frames' x axis. (Bullet's own angle has the opposite sign.)
float HingeAngle(btGeneric6DofSpring2Constraint& c);
/// The hinge's limits (degrees) and spring (N·m/rad, N·m·s/rad, target degrees) about x.
void ApplyHingeMotor(btGeneric6DofSpring2Constraint& c, bool useLimits, const JointLimits& limits, bool useSpring,
                     const JointSpring& spring);

/// Applies the per-body parts of the tuning to a new body.
void TuneBody(btRigidBody& body, const WorldTuning& tuning);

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
    WorldTuning tuning;
    CapsuleBoxAlgorithm::CreateFunc capsuleBox, boxCapsule;
    SphereCapsuleAlgorithm::CreateFunc sphereCapsule, capsuleSphere;
};

}  // namespace engine::physics_detail
