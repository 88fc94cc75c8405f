#pragma once

namespace engine {

/// The spring of a hinge joint: a torque of spring × (targetPosition − angle) − damper × angular
/// speed about the hinge axis.
struct JointSpring {
    /// Stiffness in N·m per radian (>= 0).
    float spring = 0.0f;
    /// Damping in N·m·s per radian (>= 0).
    float damper = 0.0f;
    /// Target angle in degrees, measured like HingeJoint::angle(). With limits on, a target past a
    /// limit pulls the joint to that limit.
    float targetPosition = 0.0f;
};

}  // namespace engine
