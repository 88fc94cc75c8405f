#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshBuildInput;

/// Static level geometry offered to the navigation mesh build: a box or a triangle mesh in the
/// object's local space (moved, turned and scaled by its transform at build time).
///
/// Walkable sources give floor (their up-facing surfaces within the slope limit); sources that
/// are not walkable (obstacles, holes, water) give no floor, and a box that is not walkable
/// also blocks all floor inside its volume (so a box dropped over part of a floor cuts a hole
/// there). Only sources on active objects count; the mesh is built when a scene loads, or by
/// NavMesh::Build.
class NavMeshSource : public Component {
public:
    enum class Shape { Box, Mesh };

    Shape shape = Shape::Box;
    /// Box centre and size in local space (default a unit cube around the origin).
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};
    /// Mesh triangles in local space, three corners each, wound clockwise seen from above for
    /// floor ((b − a) × (c − a) points up).
    std::vector<Vector3> triangles;
    bool walkable = true;
    /// Area index of walkable floor (0..15); queries select areas by the mask bit 1 << area.
    int area = 0;

    /// Makes this a box source.
    NavMeshSource& SetBox(Vector3 boxCenter, Vector3 boxSize, bool isWalkable = true);
    /// Appends this source in world space.
    void AppendTo(NavMeshBuildInput& input) const;

protected:
    void OnAttached() override;
};

}  // namespace engine
