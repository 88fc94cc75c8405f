/*
 * Picks random points in a waypoint's zone, denser towards the centre because a ball is flattened
 * onto a disc.
 */
#include "game/Wobbet/Waypoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace Wobbet {

engine::Vector3 Waypoint::GetRandomRadius() const {
    const engine::Vector3 p = engine::Random::insideUnitSphere();
    return transform()->position() + engine::Vector3(p.x * radius, 0.0f, p.z * radius);
}

}  // namespace Wobbet
