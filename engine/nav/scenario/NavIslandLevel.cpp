#include "engine/nav/scenario/NavIslandLevel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

NavIslandLevel::NavIslandLevel() {
    const float t = 1.0f;  // floor thickness
    // Floor around the open hole x, z in [-4, 4]: four slabs.
    boxes.push_back({"FloorWest", {-12, -t / 2, 0}, {16, t, 40}});
    boxes.push_back({"FloorEast", {12, -t / 2, 0}, {16, t, 40}});
    boxes.push_back({"FloorNorth", {0, -t / 2, 12}, {8, t, 16}});
    boxes.push_back({"FloorSouth", {0, -t / 2, -12}, {8, t, 16}});
    holes.push_back({-4, -4, 4, 4});
    // A hole cut into the east slab by a blocking volume (the kill zone's trigger shape).
    boxes.push_back({"HoleCut", {11, -1, -11}, {6, 2.4f, 6}, Quaternion::identity(), false});
    holes.push_back({8, -14, 14, -8});
    // Water below everything.
    boxes.push_back({"Water", {0, -3.5f, 0}, {60, 1, 60}, Quaternion::identity(), false});
    // A long wall and a few crates.
    boxes.push_back({"Wall", {-13, 1, 3}, {2, 2, 26}, Quaternion::identity(), false});
    obstacles.push_back({-14, -10, -12, 16});
    const Vector3 crates[] = {{6, 0, 6}, {-8, 0, -14}, {16, 0, 0}, {-17, 0, -17}, {2, 0, 16}};
    for (const Vector3& c : crates) {
        boxes.push_back({"Crate", {c.x, 0.75f, c.z}, {1.5f, 1.5f, 1.5f}, Quaternion::identity(), false});
        obstacles.push_back({c.x - 0.75f, c.z - 0.75f, c.x + 0.75f, c.z + 0.75f});
    }
    // A platform 1.5 up in the north-east corner (too high to step onto) with a ramp from the south.
    platformHeight = 1.5f;
    boxes.push_back({"Platform", {15, platformHeight / 2, 15}, {8, platformHeight, 8}});
    platform = {11, 11, 19, 19};
    const float rampRun = 6.0f;
    const float slope = std::atan2(platformHeight, rampRun);
    const float len = std::sqrt(rampRun * rampRun + platformHeight * platformHeight);
    boxes.push_back({"Ramp", {15, platformHeight / 2 - 0.25f, 11 - rampRun / 2}, {4, 0.5f, len + 0.4f},
                     Quaternion::Euler(-slope * 57.2957795f, 0, 0)});
}

NavMeshBuildInput NavIslandLevel::ToBuildInput() const {
    NavMeshBuildInput in;
    for (const Box& b : boxes) {
        Vector3 c[8];
        for (int i = 0; i < 8; ++i) {
            const Vector3 local((i & 1 ? 0.5f : -0.5f) * b.size.x, (i & 2 ? 0.5f : -0.5f) * b.size.y,
                                (i & 4 ? 0.5f : -0.5f) * b.size.z);
            c[i] = b.centre + b.rotation * local;
        }
        in.AddBox(c, b.walkable);
    }
    return in;
}

void NavIslandLevel::CreateSources() const {
    for (const Box& b : boxes) {
        GameObject* go = GameObject::Create(b.name);
        go->transform()->SetPositionAndRotation(b.centre, b.rotation);
        go->AddComponent<NavMeshSource>()->SetBox({0, 0, 0}, b.size, b.walkable);
    }
}

}  // namespace engine
