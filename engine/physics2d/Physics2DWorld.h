#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

class b2World;

namespace engine {

class Collider2D;
class Rigidbody2D;

/// The 2D physics world of the running engine: one Box2D world stepped once per fixed step.
/// Created on first use (a 2D body or collider, or Get()).
///
/// Each step: bodies whose transforms game code wrote since the last step are moved there,
/// changed collider shapes are rebuilt, the world steps, bodies write their poses back to their
/// transforms, and trigger entries found during the step reach OnTriggerEnter2D.
class Physics2DWorld : public EngineSystem {
public:
    Physics2DWorld();
    ~Physics2DWorld() override;

    /// The current engine's 2D world, created when missing.
    static Physics2DWorld& Get();

    /// Gravity in units/s² (default (0, -9.81)).
    Vector2 gravity() const;
    void SetGravity(Vector2 g);
    /// Solver iterations per step (defaults 8 and 3).
    int velocityIterations = 8;
    int positionIterations = 3;

    /// Runs after the 3D physics step.
    int priority() const override { return 110; }
    void OnFixedStep(float dt) override;

    /// Steps run so far.
    std::uint64_t stepCount() const { return steps_; }

    /// Internal (bodies and colliders).
    b2World* world() const;
    void Add(Rigidbody2D* rb);
    void Remove(Rigidbody2D* rb);
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    /// Brings bodies and shapes up to date with the components (before a step or a mass read).
    void SyncStructure();
    /// Called when a body appears or goes: colliders re-pick the body they join.
    void MarkAllCollidersDirty();
    void MarkStructureDirty() { structureDirty_ = true; }

private:
    friend class Rigidbody2D;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody2D*> bodies_;    // attach order
    std::vector<Collider2D*> colliders_;  // attach order
    bool structureDirty_ = true;
    std::uint64_t steps_ = 0;
};

}  // namespace engine
