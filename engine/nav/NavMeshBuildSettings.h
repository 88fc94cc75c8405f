#pragma once
#include "engine/math/Vector3.h"

namespace engine {

/// How the navigation mesh is built and how far queries look for it. Defaults suit a
/// human-sized agent on a level of a few tens of metres.
struct NavMeshBuildSettings {
    /// Agent radius in world units (> 0): walkable area keeps this far from edges and obstacles.
    float agentRadius = 0.5f;
    /// Agent height (> 0): floor under a lower ceiling is not walkable.
    float agentHeight = 2.0f;
    /// Highest step the agent climbs (>= 0).
    float agentClimb = 0.4f;
    /// Steepest walkable slope in degrees (0..89).
    float agentSlope = 45.0f;
    /// Voxel size across (world units); 0 picks agentRadius / 3.
    float cellSize = 0.0f;
    /// Voxel size up; 0 picks cellSize / 2.
    float cellHeight = 0.0f;
    /// Islands smaller than this area (world units²) are dropped.
    float minRegionArea = 0.5f;
    /// Longest polygon edge along the mesh border (world units).
    float maxEdgeLength = 12.0f;
    /// How far border edges may stray from the voxel outline (in cells).
    float maxSimplificationError = 1.3f;
    /// Half size of the box in which queries look for the mesh around a point (path ends, agent
    /// placement). The vertical part lets a point at hip height find the floor below it.
    Vector3 queryExtents{1.0f, 3.0f, 1.0f};
};

}  // namespace engine
