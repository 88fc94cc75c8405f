#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/JointSpring.h"

namespace engine {
class HingeJoint;
}

namespace Wobbet {

/// Leg swing follower on a leg bone with a hinge joint: every frame it turns the joint's spring
/// target towards the fighter's walk rig (the x angle of `footMotion`'s transform), kept 5°
/// inside the joint's limits; `invertido` swings the opposite leg.
class piernasmov : public engine::Behaviour {
public:
    /// Negate the angle (the opposite leg of a pair).
    bool invertido = false;

    /// The spring target for a rig angle `a` in [0, 360): wrapped to (−180, 180], clamped to
    /// [lower + 5, upper − 5], negated when `invert`.
    static float TargetAngle(float rigAngle, float lowerLimit, float upperLimit, bool invert);

    /// Sets the joint's spring target; the argument is not consulted, the joint's own strength
    /// and damper are kept.
    void Spring(const engine::JointSpring& js);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::HingeJoint> hj;
    engine::Ref<engine::Transform> objetivo;
};

}  // namespace Wobbet
