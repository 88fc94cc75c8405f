#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

namespace Wobbet {

/// A spinning obstacle: turns its own transform by `angularVel` degrees about one local axis
/// every physics step, and zeroes its body's angular velocity so only that step turns it.
class PhysicRotator : public engine::Behaviour {
public:
    /// The axis flag set: none 0, X 1, Y 2, Z 4.
    enum Axis : int { None = 0, X = 1, Y = 2, Z = 4 };

    /// One of X, Y or Z (scene-set); any other value, combined flags included, turns nothing.
    int axis = Y;
    /// Degrees per physics step (scene-set).
    float angularVel = 2.0f;

    engine::Vector3 direction() const { return dir; }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vector3 dir;
    engine::Ref<engine::Rigidbody> body;
};

}  // namespace Wobbet
