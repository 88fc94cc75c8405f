#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
class WorldImpl;
}

/// Base of the physics module's behaviours (the colliders). Contact and trigger hooks skip them,
/// so that building a hook's argument costs nothing where no game behaviour listens. (Bodies and
/// joints are plain components: the frame loop calls no hooks on them.)
class PhysicsBehaviour : public Behaviour {
protected:
    PhysicsBehaviour() = default;
    /// The world of the running engine (created on first use).
    static PhysicsWorld& World();
};

}  // namespace engine
