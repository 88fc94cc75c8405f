#pragma once
#include "engine/core/Prefab.h"

namespace content {

/// Layer of hazard volumes that are neither ground nor fighters (holes, props' reach, spinners,
/// junction markers): the ground probes (layers 0 and 1) never see them.
inline constexpr int kHazardLayer = 2;

/// A big rolling wheel: a Wheel moving prop (box reach on its child "Reach") on a navigation
/// agent, its rim rolling as it goes.
engine::Prefab ArenaWheelPrefab();
/// A boulder: a Rock moving prop (sphere reach) on a navigation agent, rolling as it goes.
engine::Prefab ArenaRockPrefab();

}  // namespace content
