#pragma once
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuilder.h"

namespace engine {

/// A level-sized test island for navigation tests and benchmarks: a 40 × 40 floor (top at
/// y = 0) over water, with a hole left open in the floor, a hole cut by a blocking volume, a long
/// wall, crates, and a ramp up to a raised platform. Described once as boxes, so it can feed a
/// build directly or be placed in a scene as NavMeshSource objects.
class NavIslandLevel {
public:
    struct Box {
        std::string name;
        Vector3 centre;
        Vector3 size;
        Quaternion rotation = Quaternion::identity();
        bool walkable = true;
    };
    /// Footprint in the xz plane.
    struct Rect {
        float minX, minZ, maxX, maxZ;
        /// Whether the point's x, z lie inside, grown by `margin` (negative shrinks).
        bool Contains(Vector3 p, float margin = 0) const {
            return p.x > minX - margin && p.x < maxX + margin && p.z > minZ - margin && p.z < maxZ + margin;
        }
    };

    NavIslandLevel();

    std::vector<Box> boxes;
    /// Places with no floor: the open hole and the cut one.
    std::vector<Rect> holes;
    /// Footprints of the wall and crates.
    std::vector<Rect> obstacles;
    /// The raised platform (top at platformHeight), reached only by the ramp.
    Rect platform;
    float platformHeight = 0;

    NavMeshBuildInput ToBuildInput() const;
    /// Creates one object with a NavMeshSource per box under the active scene.
    void CreateSources() const;
};

}  // namespace engine
