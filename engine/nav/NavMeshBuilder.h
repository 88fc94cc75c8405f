#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

/// World-space geometry for a navigation mesh build.
struct NavMeshBuildInput {
    /// Triangles, three corners each. Walkable triangles count as floor when their normal
    /// (b − a) × (c − a) points up within the slope limit (clockwise seen from above).
    std::vector<Vector3> triangleCorners;
    /// Per triangle: the area index (0..15) when walkable, or -1 when not.
    std::vector<int> triangleAreas;
    /// Volumes in which no floor is walkable (obstacles, holes, water): a convex outline in the
    /// xz plane and a height range.
    struct Volume {
        std::vector<Vector3> outline;  // y ignored
        float minY = 0, maxY = 0;
    };
    std::vector<Volume> blockedVolumes;

    /// Adds one triangle.
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, int area);
    /// Adds the 12 triangles of a box given by its eight corners (any orientation). Walkable
    /// boxes offer their up-facing side as floor; blocked boxes also block their whole volume.
    void AddBox(const Vector3 (&corners)[8], bool walkable, int area = 0);
    /// Adds an axis-aligned box.
    void AddBox(Vector3 centre, Vector3 size, bool walkable, int area = 0);
    bool empty() const { return triangleCorners.empty(); }
};

/// Outcome of a build: Detour tile data, or the reason there is none.
struct NavMeshBuildResult {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> data;
    int polygonCount = 0;
    int gridWidth = 0, gridHeight = 0;
};

/// Builds navigation mesh data from geometry with Recast (one tile): voxelise, drop ledges,
/// low ceilings, blocked volumes, keep the agent radius off every edge, then polygons and
/// height detail.
class NavMeshBuilder {
public:
    static NavMeshBuildResult Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& settings);
};

}  // namespace engine
