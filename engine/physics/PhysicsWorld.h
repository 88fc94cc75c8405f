#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
namespace physics_detail {
class WorldImpl;
}

/// The 3D physics world of the running engine (Bullet underneath), created on first use by a
/// body, collider, joint or the Physics facade.
///
/// Each fixed step: components added, removed or resized since the last step are brought into
/// the world; bodies whose transforms game code wrote (or an ancestor's) move there; forces added
/// since the last step are applied; the world steps exactly one fixed step; bodies write their
/// poses back to their transforms, parents before children; then contact and trigger hooks for
/// the pairs that started, went on or ended touching in this step reach the behaviours of the
/// objects involved (and of the body's object for a collider on a child object).
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    /// The running engine's world, created when missing.
    static PhysicsWorld& Get();

    /// Before the 2D world's step.
    int priority() const override { return 100; }
    void OnFixedStep(float dt) override;

    /// Gravity in units/s² (default (0, −9.81, 0)).
    Vector3 gravity() const;
    void SetGravity(Vector3 g);
    /// Solver iterations per step (default 6; more: stiffer joint chains, slower steps).
    int solverIterations() const;
    void SetSolverIterations(int n);
    /// Whether resting bodies may fall asleep (default true). Off, every body is simulated every step.
    bool sleepingAllowed() const;
    void SetSleepingAllowed(bool on);

    /// Steps run so far; pairs of colliders touching after the last step.
    std::uint64_t stepCount() const;
    std::size_t touchingPairCount() const;

    /// Brings bodies and colliders up to date with the components and transforms now.
    void Sync();

    /// Internal: the implementation the physics components talk to.
    physics_detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
