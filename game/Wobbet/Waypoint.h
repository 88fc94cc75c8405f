#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Wobbet {

/// A roaming zone of the AI (and of the moving props): a horizontal disc of `radius` around the
/// object's position. The scene must hold at least one.
class Waypoint : public engine::Behaviour {
public:
    /// Radius of the zone in world units (scene-set).
    float radius = 1.0f;

    /// A random point of the zone: the waypoint's position + (p.x × radius, 0, p.z × radius) for p
    /// uniform in the unit ball (the ball projected onto the ground plane; the height is the
    /// waypoint's own).
    engine::Vector3 GetRandomRadius() const;
};

}  // namespace Wobbet
