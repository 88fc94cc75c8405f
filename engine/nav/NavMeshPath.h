#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    /// The path reaches the target.
    PathComplete,
    /// The path ends at the reachable point nearest the target.
    PathPartial,
    /// No path: an end is off the mesh, or no mesh is built.
    PathInvalid,
};

/// A computed path: its corners in order, from the start (projected onto the mesh) to the end.
/// Callers may edit the corners in place (the AI snaps them to junction markers).
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Length along the corners.
    float length() const {
        float d = 0;
        for (size_t i = 1; i < corners.size(); ++i) d += Vector3::Distance(corners[i - 1], corners[i]);
        return d;
    }
};

}  // namespace engine
