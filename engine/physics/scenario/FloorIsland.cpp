/*
 * Computes the island as a list of boxes, turns that list into game objects, and picks standing
 * spots that avoid its obstacles. The boxes are laid out around the origin with the floor's top at
 * y = 0 and shifted by the offset at the end. BuildFloorIsland recognises the ramp, hole and kill
 * zone by name, so the names must match in both functions.
 */
#include "engine/physics/scenario/FloorIsland.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"

namespace engine::scenario {

namespace {
constexpr float kRampThickness = 0.3f;
constexpr float kRampDepth = 6.0f;
constexpr float kPlatformWidth = 4.0f;
}  // namespace

std::vector<IslandBox> FloorIslandBoxes(const FloorIslandSettings& s) {
    std::vector<IslandBox> out;
    const float h = s.size * 0.5f, t = s.thickness, y = -t * 0.5f;
    const float hx0 = s.holeX - s.holeSize * 0.5f, hx1 = s.holeX + s.holeSize * 0.5f;
    const float hz0 = s.holeZ - s.holeSize * 0.5f, hz1 = s.holeZ + s.holeSize * 0.5f;
    auto floor = [&](const char* name, float x0, float x1, float z0, float z1) {
        IslandBox b;
        b.name = name;
        b.center = {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f};
        b.size = {x1 - x0, t, z1 - z0};
        b.layer = s.groundLayer;
        out.push_back(b);
    };
    // Four pieces around the hole.
    floor("FloorSouth", -h, h, -h, hz0);
    floor("FloorNorth", -h, h, hz1, h);
    floor("FloorWest", -h, hx0, hz0, hz1);
    floor("FloorEast", hx1, h, hz0, hz1);

    // A platform in the south-west corner and a ramp leading down from its east edge along +x.
    const float ph = s.platformHeight;
    IslandBox platform;
    platform.name = "Platform";
    platform.center = {-h + kPlatformWidth * 0.5f, ph * 0.5f, -h + kRampDepth * 0.5f};
    platform.size = {kPlatformWidth, ph, kRampDepth};
    platform.layer = s.groundLayer;
    out.push_back(platform);

    const float a = s.rampAngle * Mathf::Deg2Rad;
    // The angle must be above zero, since both divisions depend on it. At 20 degrees and height
    // 1.2 the run is about 3.30 and the slope length about 3.51.
    const float run = ph / std::tan(a), len = ph / std::sin(a);
    const float topX0 = -h + kPlatformWidth;  // high end of the slope, on the platform's edge
    // A negative turn about z lowers the +x end.
    const Quaternion rot = Quaternion::Euler(0, 0, -s.rampAngle);
    const Vector3 normal = rot * Vector3::up();
    const Vector3 mid{topX0 + run * 0.5f, ph * 0.5f, platform.center.z};
    IslandBox ramp;
    ramp.name = "Ramp";
    // mid lies on the slope's surface, so the box drops by half its thickness along the normal to
    // bring its top face there.
    ramp.center = mid - normal * (kRampThickness * 0.5f);
    ramp.size = {len, kRampThickness, kRampDepth};
    ramp.rotation = rot;
    ramp.tag = s.rampTag;
    ramp.layer = s.rampLayer;
    out.push_back(ramp);

    IslandBox hole;
    hole.name = "Hole";
    // The trigger starts half a thickness below the floor's top: at thickness 1 it spans -0.5 to
    // -1.5, so something resting at floor level does not touch it.
    hole.center = {s.holeX, -t, s.holeZ};
    hole.size = {s.holeSize, t, s.holeSize};
    hole.trigger = true;
    hole.walkable = false;
    hole.layer = s.groundLayer;
    out.push_back(hole);

    IslandBox kill;
    kill.name = "KillZone";
    kill.center = {0, -s.killDepth, 0};
    kill.size = {s.size * 8, 2, s.size * 8};
    kill.trigger = true;
    kill.walkable = false;
    kill.tag = s.killTag;
    kill.layer = s.killLayer;
    out.push_back(kill);

    for (auto& b : out) b.center += s.offset;
    return out;
}

FloorIsland BuildFloorIsland(const FloorIslandSettings& s, Transform* parent) {
    FloorIsland island;
    ConstructionScope scope;
    island.root = GameObject::Create("FloorIsland", parent);
    for (const IslandBox& b : FloorIslandBoxes(s)) {
        GameObject* go = GameObject::Create(b.name, island.root->transform());
        go->transform()->SetPositionAndRotation(b.center, b.rotation);
        go->tag = b.tag;
        go->layer = b.layer;
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(b.size);
        box->SetIsTrigger(b.trigger);
        island.boxes.push_back(go);
        if (b.name == "Ramp") {
            island.ramp = go;
            island.rampNormal = b.rotation * Vector3::up();
        }
        if (b.name == "Hole") island.hole = go;
        if (b.name == "KillZone") island.killZone = go;
    }
    return island;
}

std::vector<Vector3> IslandSpots(const FloorIslandSettings& s, int count, float spacing, float margin) {
    std::vector<Vector3> spots;
    const float h = s.size * 0.5f - margin;
    const float clearHole = s.holeSize * 0.5f + 1.5f;
    // Spacing must be positive or the loops would not advance. A margin above half the size leaves
    // nothing to scan and gives an empty list.
    for (float z = -h; z <= h && static_cast<int>(spots.size()) < count; z += spacing) {
        for (float x = -h; x <= h && static_cast<int>(spots.size()) < count; x += spacing) {
            const bool nearHole = std::fabs(x - s.holeX) < clearHole && std::fabs(z - s.holeZ) < clearHole;
            // This corner region covers the platform as well as the ramp. With the defaults it
            // rejects x below about -3.7 together with z below -5.
            const bool onRamp = x < -s.size * 0.5f + kPlatformWidth + s.platformHeight / std::tan(s.rampAngle * Mathf::Deg2Rad) + 1.0f &&
                                z < -s.size * 0.5f + kRampDepth + 1.0f;
            if (nearHole || onRamp) continue;
            spots.push_back(Vector3{x, 0, z} + s.offset);
        }
    }
    return spots;
}

}  // namespace engine::scenario
