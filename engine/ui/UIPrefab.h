#pragma once
#include <string>

#include "engine/core/Prefab.h"

namespace engine {

/// A template whose root carries a RectTransform, for UI pieces instantiated under a canvas
/// (leaderboard rows, finger circles, matchmaking slots).
Prefab UIPrefab(std::string name, Prefab::Builder build);

}  // namespace engine
