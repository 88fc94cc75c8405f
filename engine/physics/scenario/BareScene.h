#pragma once
// The shared scenario (floor island, ragdolls) built directly in a Bullet world, without the
// engine: the baseline the engine's physics step is measured against. Includes Bullet; for
// benchmarks and tests of the physics module only.
#include <memory>
#include <vector>

#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/scenario/FloorIsland.h"
#include "engine/physics/scenario/RagdollBuilder.h"

namespace engine::scenario {

class BareScene {
public:
    struct Options {
        physics_detail::WorldTuning tuning = physics_detail::EngineTuning();
        /// Filter contacts between jointed neighbours and between static objects in the broadphase
        /// (what the engine does); off, Bullet's defaults let every pair through.
        bool filterPairs = true;
        /// Joints added the ordinary Bullet way, telling the world to skip contacts between the
        /// two bodies they join (addConstraint's disableCollisionsBetweenLinkedBodies). Only
        /// meaningful with filterPairs off (the filter skips those pairs already).
        bool skipLinkedPairs = false;
        /// Whether resting bodies may fall asleep.
        bool sleeping = false;
        float dt = 0.02f;
    };

    explicit BareScene(const Options& options);
    ~BareScene();
    BareScene(const BareScene&) = delete;
    BareScene& operator=(const BareScene&) = delete;

    void AddFloorIsland(const FloorIslandSettings& settings);
    /// Adds a ragdoll as the engine's builder lays it out; returns its index.
    int AddRagdoll(const RagdollSettings& settings);

    /// One fixed step.
    void Step();

    btDiscreteDynamicsWorld& world() { return *bw_.world; }
    int ragdollCount() const { return static_cast<int>(ragdolls_.size()); }
    /// Bodies of ragdoll r in bone order (root first), and its joints (bone i + 1 to its parent).
    const std::vector<btRigidBody*>& bodies(int r) const { return ragdolls_.at(static_cast<size_t>(r)).bodies; }
    const std::vector<btGeneric6DofSpring2Constraint*>& joints(int r) const {
        return ragdolls_.at(static_cast<size_t>(r)).joints;
    }
    /// Hinge angle in degrees.
    static float JointAngle(btGeneric6DofSpring2Constraint& c);

private:
    struct RagdollParts {
        std::vector<btRigidBody*> bodies;
        std::vector<btGeneric6DofSpring2Constraint*> joints;
    };
    Options options_;
    physics_detail::BulletWorld bw_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
    std::vector<RagdollParts> ragdolls_;
};

}  // namespace engine::scenario
