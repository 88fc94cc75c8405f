#pragma once
// Benchmark-only arena levels: Game_0 grown for many fighters (its island scaled up for 40 and
// more, extra spawn points laid out over its floor). Never part of the app's content.
#include <string>

#include "content/levels/LevelBuilder.h"

namespace engine {
class Engine;
}

namespace bench {

/// How much wider and deeper than Game_0's the island is for `fighters` fighters (1 up to 20,
/// then in step with the square root of the count, so the crowd stays as dense as at 20).
float ScaleIslandFactor(int fighters);

/// Game_0 with `fighters` fighters (the user's and fighters − 1 AI) on an island scaled by
/// ScaleIslandFactor: every piece's place and footprint scaled about the centre (heights kept),
/// Game_0's spawn points first, then points of a grid over the floor, clear of edges, holes,
/// platforms, obstacles and each other, in a fixed shuffled order.
content::levels::Level ScaledGame0(int fighters);

/// The scene name of the scaled level ("Scale_<fighters>").
std::string ScaleSceneName(int fighters);

/// Registers the scene ScaleSceneName(fighters) in `engine`, built from ScaledGame0(fighters).
void RegisterScaleScene(engine::Engine& engine, int fighters);

}  // namespace bench
