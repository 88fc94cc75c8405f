#pragma once
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

/// Navigation mesh queries on the running engine's mesh (see NavMeshWorld).
class NavMesh {
public:
    /// Area mask with every area.
    static constexpr int AllAreas = -1;

    /// Computes a path between two points over the areas in `areaMask`. Both ends are first
    /// moved onto the mesh (within the build settings' query extents; the target is looked for
    /// eight times as far across before giving up). Returns true for a complete or a partial
    /// path (the target not reachable: the path ends at the reachable point nearest to it) and
    /// false when the source is off the mesh or no mesh is built; `path` then has no corners
    /// and the status PathInvalid.
    static bool CalculatePath(Vector3 source, Vector3 target, int areaMask, NavMeshPath& path);
    /// Finds the point of the mesh nearest `position` within `maxDistance`.
    static bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask);
    /// Rebuilds from the active NavMeshSource components (the scene load does this by itself).
    static bool Build();
    static bool Build(const NavMeshBuildSettings& settings);
    /// Removes the mesh; agents lose it until the next build.
    static void Clear();
    static bool isBuilt();
};

}  // namespace engine
