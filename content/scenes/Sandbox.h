#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace content {

/// Where things are in the test arena `Sandbox` (tests and the autopilot read it).
struct SandboxLayout {
    /// Edge of the square island; its top is at y = 0, its centre at the origin.
    static constexpr float kIslandSize = 20.0f;
    /// The water surface drawn around the island, below its top.
    static constexpr float kWaterTop = -0.45f;
    /// Top of the kill zone under the water: deep enough that a fighter lying flat on the island
    /// (root about 0.15 up) keeps its feet probe (0.4 down, radius 0.4) out of it, so only a
    /// fighter sinking into the sea dies.
    static constexpr float kKillTop = -1.3f;
    /// The raised deck in the north-west corner and the ramp's slope in degrees.
    static constexpr float kDeckHeight = 1.2f;
    static constexpr float kRampAngle = 18.0f;
    /// Layer of the junction markers (off the ground layers 0 and 1).
    static constexpr int kMarkerLayer = 2;
    /// Camera position relative to the user's fighter at start.
    static constexpr engine::Vector3 kCameraOffset{0, 12.5f, -9.5f};

    struct Spot {
        engine::Vector3 feet;
        float yaw;
    };
    static std::vector<engine::Vector3> Waypoints();
    static std::vector<engine::Vector3> Forks();
    static Spot PlayerSpot();
    static std::vector<Spot> EnemySpots();
};

}  // namespace content
