#pragma once
#include "engine/math/Vector3.h"

namespace engine {

/// Result of NavMesh::SamplePosition.
struct NavMeshHit {
    /// The nearest point on the mesh.
    Vector3 position;
    /// Distance from the queried point to `position`.
    float distance = 0;
    /// Area bit (1 << area index) of the polygon found.
    int mask = 0;
    bool hit = false;
};

}  // namespace engine
