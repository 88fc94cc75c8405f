/*
 * Describes one piece of level geometry and, when a build asks, writes it into the build input in
 * world space, as a box or as separate triangles.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

NavMeshSource& NavMeshSource::SetBox(Vector3 boxCenter, Vector3 boxSize, bool isWalkable) {
    shape = Shape::Box;
    center = boxCenter;
    size = boxSize;
    walkable = isWalkable;
    return *this;
}

void NavMeshSource::OnAttached() {
    // The navigation system must exist by the time the scene finishes loading.
    NavMeshWorld::Get();
}

void NavMeshSource::AppendTo(NavMeshBuildInput& input) const {
    const Transform* t = transform();
    const int a = walkable ? area : -1;
    if (shape == Shape::Box) {
        Vector3 c[8];
        for (int i = 0; i < 8; ++i) {
            const Vector3 local = center + Vector3((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                                                   (i & 4 ? 0.5f : -0.5f) * size.z);
            c[i] = t->TransformPoint(local);
        }
        // The corners are already transformed, so turned, scaled and mirrored boxes need no
        // special case; AddBox winds the sides itself.
        input.AddBox(c, walkable, area);
        return;
    }
    // Stops before an incomplete last triple: 7 points give 2 triangles and the seventh is
    // ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        input.AddTriangle(t->TransformPoint(triangles[i]), t->TransformPoint(triangles[i + 1]),
                          t->TransformPoint(triangles[i + 2]), a);
}

}  // namespace engine
