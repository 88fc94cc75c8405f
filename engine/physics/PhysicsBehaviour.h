#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
class WorldImpl;
}

/// Base of the physics module's own components (bodies, colliders, joints). Contact and trigger
/// hooks skip them, so that building a hook's argument costs nothing where no game behaviour
/// listens.
class PhysicsBehaviour : public Behaviour {
protected:
    PhysicsBehaviour() = default;
    /// The world of the running engine (created on first use).
    static PhysicsWorld& World();
};

}  // namespace engine
