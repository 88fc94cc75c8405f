#pragma once
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::scenario {

/// One box of the floor island in world space (before the island's offset).
struct IslandBox {
    std::string name;
    Vector3 center;
    Vector3 size;
    Quaternion rotation;
    bool trigger = false;
    std::string tag = "Untagged";
    int layer = 0;
    /// Whether agents may walk on its top (holes and the kill zone may not).
    bool walkable = true;
};

/// A square floor island (top at y = 0) over a kill zone, with a square hole and a ramp up to a
/// raised platform.
struct FloorIslandSettings {
    Vector3 offset;
    /// Edge of the island square.
    float size = 24.0f;
    float thickness = 1.0f;
    /// Hole: centre (x, z) and edge of the square opening.
    float holeX = 6.0f, holeZ = 6.0f, holeSize = 3.0f;
    /// Ramp: slope in degrees and height of the platform it leads to.
    float rampAngle = 20.0f;
    float platformHeight = 1.2f;
    /// Tags: ramps that help walking, kill zones.
    std::string rampTag = "GameController";
    std::string killTag = "Finish";
    int groundLayer = 0;
    int rampLayer = 0;
    int killLayer = 0;
    /// How far below the floor's top the kill zone lies.
    float killDepth = 6.0f;
};

/// The island's boxes: floor pieces, "Platform", "Ramp", the trigger "Hole" in the opening and the
/// trigger "KillZone" under everything.
std::vector<IslandBox> FloorIslandBoxes(const FloorIslandSettings& settings);

/// The built island: a root object "FloorIsland" with one child per box.
struct FloorIsland {
    GameObject* root = nullptr;
    std::vector<GameObject*> boxes;
    GameObject* ramp = nullptr;
    GameObject* hole = nullptr;
    GameObject* killZone = nullptr;
    /// The slope's surface normal.
    Vector3 rampNormal;
};

FloorIsland BuildFloorIsland(const FloorIslandSettings& settings, Transform* parent = nullptr);

/// Spots on the island clear of the hole and the ramp where `count` ragdolls can stand, at least
/// `spacing` apart and `margin` in from the edge, at floor height (fewer when they do not fit).
std::vector<Vector3> IslandSpots(const FloorIslandSettings& settings, int count, float spacing = 3.5f,
                                 float margin = 3.0f);

}  // namespace engine::scenario
