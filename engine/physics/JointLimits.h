#pragma once

namespace engine {

/// Angle limits of a hinge joint, in degrees relative to the rest pose (min <= max, each within
/// [-180, 180]).
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    /// Restitution at the limit, 0..1 (default 0: the joint stops dead).
    float bounciness = 0.0f;
};

}  // namespace engine
