// Building a read level into the scene: sky, sea and island, hazards, zones, fighters, the match
// and its screens.
#include "content/levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/prefabs/ArenaHud.h"
#include "content/prefabs/ArenaIntro.h"
#include "content/prefabs/ArenaMusic.h"
#include "content/prefabs/ArenaProps.h"
#include "content/prefabs/ArenaResults.h"
#include "content/prefabs/Fighter.h"
#include "content/prefabs/Services.h"
#include "content/scenes/AspectFit.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/Wobbet/CameraController.h"
#include "game/Wobbet/FinishCallback.h"
#include "game/Wobbet/Fork.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/HoleSuck.h"
#include "game/Wobbet/ObjectSpawner.h"
#include "game/Wobbet/PhysicRotator.h"
#include "game/Wobbet/RagdollController.h"
#include "game/Wobbet/Slope.h"
#include "game/Wobbet/Waypoint.h"

namespace content::levels {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quaternion;
using engine::ShaderKind;
using engine::Transform;
using engine::Vector3;

// ---- building ----

namespace {

constexpr int kGroundLayer = 0;
constexpr int kKillLayer = 1;
constexpr float kSlab = 0.35f;        // grass slab thickness
constexpr float kCliff = 2.4f;        // cliff depth under the slab
constexpr float kSeaLevel = -1.0f;    // the water surface, and the top of the kill zone
constexpr float kMouthHeight = 0.3f;  // how far a hole's kill volume reaches above the floor

Material* Paint(GameObject* go, std::shared_ptr<Mesh> mesh, Color color, ShaderKind shader = ShaderKind::Lit,
                float gloss = 0.15f) {
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    mr->SetMaterial(Material::Create(shader, color));
    mr->material()->SetFloat("_Glossiness", gloss);
    return mr->material();
}

GameObject* Piece(const std::string& name, Transform* parent, Vector3 pos, Quaternion rot = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(pos);
    go->transform()->SetRotation(rot);
    return go;
}

/// A solid box: collider on `layer`, optional navigation source, drawn in `color`.
GameObject* SolidBox(const std::string& name, Transform* parent, Vector3 centre, Vector3 size, Quaternion rot,
                     Color color, int layer, int nav /* 1 walkable, 0 blocks, -1 none */) {
    GameObject* go = Piece(name, parent, centre, rot);
    go->layer = layer;
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    if (nav >= 0) go->AddComponent<engine::NavMeshSource>()->SetBox(Vector3::zero(), size, nav == 1);
    Paint(go, Mesh::Box(size), color);
    return go;
}

/// An obstacle's navigation block: from a little under the floor to its top.
void BlockNav(GameObject* go, Vector3 size) {
    go->AddComponent<engine::NavMeshSource>()->SetBox({0, 0.1f, 0}, {size.x + 0.1f, size.y + 0.4f, size.z + 0.1f},
                                                      false);
}

struct Cell {
    float x0, x1, z0, z1;
};

/// The floor's footprint minus the holes over it, as few rectangles as a sweep gives.
std::vector<Cell> CutFloor(const Floor& f, const std::vector<Hole>& holes) {
    const float fx0 = f.center.x - f.size.w / 2, fx1 = f.center.x + f.size.w / 2;
    const float fz0 = f.center.z - f.size.d / 2, fz1 = f.center.z + f.size.d / 2;
    std::vector<float> xs{fx0, fx1}, zs{fz0, fz1};
    std::vector<Cell> cuts;
    for (const Hole& h : holes) {
        Cell c{h.center.x - h.size.w / 2, h.center.x + h.size.w / 2, h.center.z - h.size.d / 2,
               h.center.z + h.size.d / 2};
        if (c.x1 <= fx0 || c.x0 >= fx1 || c.z1 <= fz0 || c.z0 >= fz1) continue;
        cuts.push_back(c);
        for (float x : {c.x0, c.x1})
            if (x > fx0 && x < fx1) xs.push_back(x);
        for (float z : {c.z0, c.z1})
            if (z > fz0 && z < fz1) zs.push_back(z);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end()), zs.end());
    auto open = [&](size_t i, size_t j) {
        const float cx = (xs[i] + xs[i + 1]) / 2, cz = (zs[j] + zs[j + 1]) / 2;
        for (const Cell& c : cuts)
            if (cx > c.x0 && cx < c.x1 && cz > c.z0 && cz < c.z1) return false;
        return true;
    };
    // Rows of merged cells, then rows with the same span merged downwards.
    std::vector<Cell> out;
    for (size_t j = 0; j + 1 < zs.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size();) {
            if (!open(i, j)) {
                ++i;
                continue;
            }
            size_t k = i;
            while (k + 1 < xs.size() - 1 && open(k + 1, j)) ++k;
            Cell strip{xs[i], xs[k + 1], zs[j], zs[j + 1]};
            bool merged = false;
            for (Cell& o : out)
                if (o.x0 == strip.x0 && o.x1 == strip.x1 && o.z1 == strip.z0) {
                    o.z1 = strip.z1;
                    merged = true;
                    break;
                }
            if (!merged) out.push_back(strip);
            i = k + 1;
        }
    }
    return out;
}

float GroundAt(const Level& l, Point p);

Color Shade(Color c, float k) {
    return Color(c.r * k, c.g * k, c.b * k, c.a);
}
Color Tint(Color c, Color to, float k) {
    return Color::Lerp(c, to, k);
}

void BuildSky(const Level& l) {
    engine::RenderSettings::Reset();
    engine::RenderSettings::skyTopColor = l.skyTop;
    engine::RenderSettings::skyHorizonColor = l.skyHorizon;
    // Tops get about the full colour (ambient + sun), so the bright palettes stay saturated.
    engine::RenderSettings::ambientSkyColor = Shade(Tint(l.skyTop, Color::white(), 0.35f), 0.42f);
    engine::RenderSettings::ambientEquatorColor = Shade(Tint(l.skyHorizon, Color::white(), 0.2f), 0.36f);
    engine::RenderSettings::ambientGroundColor = Shade(l.grass, 0.25f);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(52, -38, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->intensity = 0.85f;
    light->shadowStrength = 0.5f;
}

void BuildSea(const Level& l, Transform* parent) {
    GameObject* water = Piece("Water", parent, {0, kSeaLevel, 0});
    Material* m = Paint(water, Mesh::Plane(400, 4), l.sea, ShaderKind::Lit, 0.75f);
    (void)m;
    water->GetComponent<engine::MeshRenderer>()->castShadows = false;
    // Lighter shallows round every floor.
    int k = 0;
    for (const Floor& f : l.floors) {
        GameObject* shallow =
            Piece("Shallows", parent, {f.center.x, kSeaLevel + 0.02f + 0.003f * static_cast<float>(k++), f.center.z},
                  Quaternion::Euler(0, f.yaw, 0));
        shallow->transform()->SetLocalScale({f.size.w + 3.0f, 1, f.size.d + 3.0f});
        Paint(shallow, Mesh::Plane(1, 1), Tint(l.sea, Color(0.85f, 1, 0.95f, 1), 0.38f), ShaderKind::Lit, 0.6f);
        shallow->GetComponent<engine::MeshRenderer>()->castShadows = false;
    }
    // Every fall into the sea ends in the kill zone: a trigger whose top is the water surface.
    GameObject* kill = Piece("KillZone", parent, {0, kSeaLevel - 10.0f, 0});
    kill->tag = Wobbet::RagdollController::FINISH_TAG;
    kill->layer = kKillLayer;
    auto* box = kill->AddComponent<engine::BoxCollider>();
    box->SetSize({400, 20, 400});
    box->SetIsTrigger(true);
    // A sea bed keeps the sunk from falling for ever.
    GameObject* bed = Piece("SeaBed", parent, {0, -9.0f, 0});
    bed->layer = kKillLayer;
    bed->tag = Wobbet::RagdollController::FINISH_TAG;
    bed->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});
}

void BuildFloors(const Level& l, Transform* parent) {
    int n = 0;
    for (const Floor& f : l.floors) {
        std::vector<Cell> cells;
        if (f.yaw == 0)
            cells = CutFloor(f, l.holes);
        else
            cells.push_back({f.center.x - f.size.w / 2, f.center.x + f.size.w / 2, f.center.z - f.size.d / 2,
                             f.center.z + f.size.d / 2});
        const Quaternion rot = Quaternion::Euler(0, f.yaw, 0);
        for (const Cell& c : cells) {
            const float w = c.x1 - c.x0, d = c.z1 - c.z0;
            // For a turned floor the one cell is the whole piece, centred on the floor's centre.
            const float cx = f.yaw == 0 ? (c.x0 + c.x1) / 2 : f.center.x,
                        cz = f.yaw == 0 ? (c.z0 + c.z1) / 2 : f.center.z;
            const std::string name = "Floor" + std::to_string(n++);
            GameObject* slab =
                SolidBox(name, parent, {cx, f.top - kSlab / 2, cz}, {w, kSlab, d}, rot, l.grass, kGroundLayer, 1);
            (void)slab;
            SolidBox(name + "Cliff", parent, {cx, f.top - kSlab - kCliff / 2, cz}, {w, kCliff, d}, rot, l.cliff,
                     kGroundLayer, -1);
        }
    }
    for (size_t i = 0; i < l.holes.size(); ++i) {
        const Hole& h = l.holes[i];
        // The trigger fills the opening from just under the floor's top down into the sea, and
        // reaches a little under its rims, so a fighter wedged in the opening or hanging on its
        // edge dies too instead of hanging there for good.
        const float holeTop = GroundAt(l, h.center) - 0.05f, holeBottom = kSeaLevel - 1.0f;
        GameObject* hole =
            Piece("Hole" + std::to_string(i), parent, {h.center.x, (holeTop + holeBottom) / 2, h.center.z});
        hole->layer = content::kHazardLayer;
        auto* trigger = hole->AddComponent<engine::BoxCollider>();
        trigger->SetSize({h.size.w + 0.6f, holeTop - holeBottom, h.size.d + 0.6f});
        trigger->SetIsTrigger(true);
        hole->AddComponent<Wobbet::HoleSuck>();
        // The mouth: the opening itself up to a little over the floor's top, so a fighter whose
        // body rests in the opening (lying across a corner, caught on the rims) dies as well; a
        // fighter standing at the edge carries its body higher than this.
        const float mouthTop = GroundAt(l, h.center) + kMouthHeight;
        GameObject* mouth = Piece("Mouth", hole->transform(), {h.center.x, (holeTop + mouthTop) / 2, h.center.z});
        mouth->layer = content::kHazardLayer;
        auto* mouthTrigger = mouth->AddComponent<engine::BoxCollider>();
        mouthTrigger->SetSize({h.size.w, mouthTop - holeTop, h.size.d});
        mouthTrigger->SetIsTrigger(true);
        mouth->AddComponent<Wobbet::HoleSuck>();
        // A dark well inside, so the opening reads as a deep hole.
        GameObject* well = Piece("Well", hole->transform(), {h.center.x, kSeaLevel + 0.1f, h.center.z});
        well->transform()->SetLocalScale({h.size.w, 1, h.size.d});
        Paint(well, Mesh::Plane(1, 1), Color(0.04f, 0.1f, 0.2f, 1), ShaderKind::Unlit);
        // A warning rim round the opening, just above the floor.
        const float top = GroundAt(l, h.center) + 0.012f, band = 0.3f;
        const Color rimColor = Tint(l.accent, Color::white(), 0.1f);
        for (int side = 0; side < 4; ++side) {
            const bool alongX = side < 2;
            const float sign = side % 2 ? 1.0f : -1.0f;
            const Vector3 at = alongX ? Vector3(h.center.x, top, h.center.z + sign * (h.size.d + band) / 2)
                                      : Vector3(h.center.x + sign * (h.size.w + band) / 2, top, h.center.z);
            GameObject* rim = Piece("Rim", hole->transform(), at);
            rim->transform()->SetLocalScale(alongX ? Vector3(h.size.w + 2 * band, 1, band)
                                                   : Vector3(band, 1, h.size.d));
            Paint(rim, Mesh::Plane(1, 1), rimColor, ShaderKind::Lit);
            rim->GetComponent<engine::MeshRenderer>()->castShadows = false;
        }
    }
}

void BuildPlatforms(const Level& l, Transform* parent) {
    for (size_t i = 0; i < l.platforms.size(); ++i) {
        const Platform& p = l.platforms[i];
        const std::string name = "Platform" + std::to_string(i);
        SolidBox(name, parent, {p.center.x, p.height - kSlab / 2, p.center.z}, {p.size.w, kSlab, p.size.d},
                 Quaternion::identity(), Tint(l.grass, Color::white(), 0.12f), kGroundLayer, 1);
        // The wall reaches down into the sea, so a platform standing in water does not float.
        const float wallTop = p.height - kSlab, wallBottom = -kSlab - kCliff;
        SolidBox(name + "Wall", parent, {p.center.x, (wallTop + wallBottom) / 2, p.center.z},
                 {p.size.w, wallTop - wallBottom, p.size.d}, Quaternion::identity(), Shade(l.cliff, 0.9f), kGroundLayer,
                 -1);
    }
    for (size_t i = 0; i < l.ramps.size(); ++i) {
        const Ramp& r = l.ramps[i];
        const float dx = r.to.x - r.from.x, dz = r.to.z - r.from.z;
        const float run = std::sqrt(dx * dx + dz * dz), rise = r.toY - r.fromY;
        const float yaw = std::atan2(dx, dz) * engine::Mathf::Rad2Deg;
        const float pitch = -std::atan2(rise, run) * engine::Mathf::Rad2Deg;
        const Quaternion rot = Quaternion::Euler(pitch, yaw, 0);
        constexpr float thick = 0.3f;
        // The top runs exactly from `from` to `to`, the high end on the edge of the top it climbs
        // to (FitRamps): no lip where it meets the floor or a platform.
        const float len = std::sqrt(run * run + rise * rise);
        const Vector3 mid{(r.from.x + r.to.x) / 2, (r.fromY + r.toY) / 2, (r.from.z + r.to.z) / 2};
        const Vector3 centre = mid - rot * Vector3(0, thick / 2, 0);
        GameObject* ramp = SolidBox("Ramp" + std::to_string(i), parent, centre, {r.width, thick, len}, rot,
                                    Tint(l.accent, Color(0.7f, 0.45f, 0.25f, 1), 0.55f), kGroundLayer, 1);
        ramp->tag = Wobbet::RagdollController::GROUND_TAG;
        auto* slope = ramp->AddComponent<Wobbet::Slope>();
        slope->forceUp = r.forceUp;
        slope->forceDown = r.forceDown;
        // Planks across the ramp.
        const int planks = std::max(2, static_cast<int>(len / 0.7f));
        for (int k = 0; k < planks; ++k) {
            GameObject* plank = GameObject::Create("Plank", ramp->transform());
            const float z = -len / 2 + (static_cast<float>(k) + 0.5f) * len / static_cast<float>(planks);
            plank->transform()->SetLocalPosition({0, thick / 2 + 0.01f, z});
            Paint(plank, Mesh::Box({r.width * 0.96f, 0.03f, 0.12f}),
                  Shade(Tint(l.accent, Color(0.6f, 0.38f, 0.2f, 1), 0.6f), 0.8f));
        }
    }
}

float GroundAt(const Level& l, Point p) {
    for (const Platform& pl : l.platforms)
        if (std::fabs(p.x - pl.center.x) <= pl.size.w / 2 && std::fabs(p.z - pl.center.z) <= pl.size.d / 2)
            return pl.height;
    for (const Floor& f : l.floors)
        if (Inside(f, p)) return f.top;
    return 0;
}

void BuildObstacles(const Level& l, Transform* parent) {
    for (size_t i = 0; i < l.obstacles.size(); ++i) {
        const Obstacle& o = l.obstacles[i];
        const float base = o.at.y != 0 ? o.at.y : GroundAt(l, o.at);
        const std::string name = o.kind + std::to_string(i);
        const Quaternion rot = Quaternion::Euler(0, o.yaw, 0);
        if (o.kind == "crate" || o.kind == "pillar") {
            const Vector3 size{o.size.w, o.height, o.size.d};
            const Color c = o.kind == "crate" ? Color(0.78f, 0.55f, 0.3f, 1) : Tint(l.cliff, Color::white(), 0.35f);
            GameObject* box =
                SolidBox(name, parent, {o.at.x, base + o.height / 2, o.at.z}, size, rot, c, kGroundLayer, -1);
            BlockNav(box, size);
            if (o.kind == "crate") {
                GameObject* band = GameObject::Create("Band", box->transform());
                Paint(band, Mesh::Box({size.x * 1.02f, size.y * 0.18f, size.z * 1.02f}), Color(0.55f, 0.36f, 0.18f, 1));
            }
        } else if (o.kind == "rock") {
            const Vector3 size{o.size.w, o.height, o.size.d};
            GameObject* rock = Piece(name, parent, {o.at.x, base + o.height / 2, o.at.z}, rot);
            rock->layer = kGroundLayer;
            rock->AddComponent<engine::BoxCollider>()->SetSize(size * 0.9f);
            BlockNav(rock, size);
            GameObject* look = GameObject::Create("Look", rock->transform());
            look->transform()->SetLocalScale(size);
            Paint(look, Mesh::Sphere(0.58f, 14, 10), Color(0.6f, 0.6f, 0.64f, 1));
        } else {  // palm
            GameObject* palm = Piece(name, parent, {o.at.x, base, o.at.z}, rot);
            palm->layer = kGroundLayer;
            auto* trunkBox = palm->AddComponent<engine::BoxCollider>();
            trunkBox->SetSize({0.6f, o.height + 1.5f, 0.6f});
            trunkBox->SetCenter({0, (o.height + 1.5f) / 2, 0});
            palm->AddComponent<engine::NavMeshSource>()->SetBox({0, 0.5f, 0}, {0.9f, 1.6f, 0.9f}, false);
            const float h = o.height + 1.5f;
            for (int k = 0; k < 4; ++k) {
                GameObject* seg = GameObject::Create("Trunk", palm->transform());
                seg->transform()->SetLocalPosition(
                    {0.05f * static_cast<float>(k), h * (static_cast<float>(k) + 0.5f) / 4, 0});
                Paint(seg, Mesh::Cylinder(0.22f - 0.025f * static_cast<float>(k), h / 4 + 0.05f, 10),
                      k % 2 ? Color(0.62f, 0.45f, 0.28f, 1) : Color(0.55f, 0.39f, 0.24f, 1));
            }
            for (int k = 0; k < 6; ++k) {
                GameObject* leaf = GameObject::Create("Leaf", palm->transform());
                leaf->transform()->SetLocalPosition({0.2f, h, 0});
                leaf->transform()->SetLocalRotation(Quaternion::Euler(25, static_cast<float>(k) * 60.0f, 0));
                GameObject* blade = GameObject::Create("Blade", leaf->transform());
                blade->transform()->SetLocalPosition({0, 0, 1.0f});
                Paint(blade, Mesh::Box({0.55f, 0.06f, 2.0f}),
                      Shade(Color(0.25f, 0.7f, 0.3f, 1), 0.9f + 0.04f * static_cast<float>(k % 3)));
            }
        }
    }
}

void BuildSpinners(const Level& l, Transform* parent) {
    for (size_t i = 0; i < l.spinners.size(); ++i) {
        const Spinner& s = l.spinners[i];
        const float base = s.at.y != 0 ? s.at.y : GroundAt(l, s.at);
        const std::string name = "Spinner" + std::to_string(i);
        // The hub's post.
        const bool flat = s.axis == "Y";
        const float postH = s.height + 0.25f;
        GameObject* post = Piece(name + "Post", parent, {s.at.x, base + postH / 2, s.at.z});
        post->layer = kGroundLayer;
        post->AddComponent<engine::BoxCollider>()->SetSize({0.5f, postH, 0.5f});
        BlockNav(post, {0.5f, postH, 0.5f});
        Paint(post, Mesh::Cylinder(0.28f, postH, 14), Color(0.35f, 0.35f, 0.42f, 1), ShaderKind::Lit, 0.5f);

        GameObject* rotor = Piece(name, parent, {s.at.x, base + s.height, s.at.z}, Quaternion::Euler(0, s.yaw, 0));
        rotor->layer = content::kHazardLayer;
        auto* body = rotor->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* rot = rotor->AddComponent<Wobbet::PhysicRotator>();
        rot->axis = s.axis == "X"   ? Wobbet::PhysicRotator::X
                    : s.axis == "Z" ? Wobbet::PhysicRotator::Z
                                    : Wobbet::PhysicRotator::Y;
        rot->angularVel = s.speed;
        for (int b = 0; b < s.bars; ++b) {
            // A flat arm lies along local z; a paddle wheel's bars stand in the plane across its axis.
            Quaternion barRot = Quaternion::identity();
            if (flat)
                barRot = Quaternion::Euler(0, static_cast<float>(b) * 90.0f, 0);
            else if (s.axis == "X")
                barRot = Quaternion::Euler(static_cast<float>(b) * 90.0f, 0, 0);
            else
                barRot = Quaternion::Euler(0, 0, static_cast<float>(b) * 90.0f) * Quaternion::Euler(90, 0, 0);
            GameObject* bar = GameObject::Create("Bar", rotor->transform());
            bar->layer = content::kHazardLayer;
            bar->transform()->SetLocalRotation(barRot);
            const Vector3 size{0.36f, 0.36f, s.length};
            bar->AddComponent<engine::BoxCollider>()->SetSize(size);
            // Red and white bands.
            const int bands = 7;
            for (int k = 0; k < bands; ++k) {
                GameObject* band = GameObject::Create("Band", bar->transform());
                band->transform()->SetLocalPosition(
                    {0, 0, -s.length / 2 + (static_cast<float>(k) + 0.5f) * s.length / bands});
                Paint(band, Mesh::Box({size.x, size.y, s.length / bands}),
                      k % 2 ? Color::white() : Color(0.92f, 0.2f, 0.22f, 1), ShaderKind::Lit, 0.45f);
            }
        }
        GameObject* cap = GameObject::Create("Cap", rotor->transform());
        Paint(cap, Mesh::Sphere(0.34f, 14, 10), l.accent, ShaderKind::Lit, 0.6f);
    }
}

engine::Prefab PropPrefab(const std::string& kind) {
    return kind == "wheel" ? ArenaWheelPrefab() : ArenaRockPrefab();
}

void BuildProps(const Level& l) {
    for (const Prop& p : l.props) {
        GameObject* go = engine::Instantiate(PropPrefab(p.kind));
        go->transform()->SetPosition({p.at.x, GroundAt(l, p.at) + (p.kind == "wheel" ? 1.15f : 1.0f), p.at.z});
    }
    for (const Spawner& s : l.spawners) {
        GameObject* go = GameObject::Create("ObjectSpawner");
        auto* spawner = go->AddComponent<Wobbet::ObjectSpawner>();
        spawner->appearRaito = s.chance;
        spawner->spawnDelay = s.delay;
        for (const std::string& k : s.props) spawner->props.push_back(PropPrefab(k));
    }
}

void BuildZones(const Level& l) {
    for (size_t i = 0; i < l.waypoints.size(); ++i) {
        const Zone& z = l.waypoints[i];
        GameObject* go = GameObject::Create("Waypoint" + std::to_string(i));
        go->transform()->SetPosition({z.at.x, z.at.y != 0 ? z.at.y : GroundAt(l, z.at), z.at.z});
        go->AddComponent<Wobbet::Waypoint>()->radius = z.radius;
    }
    for (size_t i = 0; i < l.forks.size(); ++i) {
        const Point& p = l.forks[i];
        GameObject* go = GameObject::Create("Fork" + std::to_string(i));
        go->layer = content::kHazardLayer;
        go->transform()->SetPosition({p.x, (p.y != 0 ? p.y : GroundAt(l, p)) + 0.2f, p.z});
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.5f);
        sphere->SetIsTrigger(true);
        go->AddComponent<Fork>();
    }
}

Vector3 StandAt(const Level& l, Point p) {
    return {p.x, GroundAt(l, p) + content::kFighterRootHeight, p.z};
}

/// Turns a fighter about the vertical to face `target` (fighters stand with the −90° roll).
void Face(GameObject* fighter, Vector3 target) {
    Vector3 d = target - fighter->transform()->position();
    d.y = 0;
    if (d.sqrMagnitude() < 1e-6f) return;
    const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const Vector3 e = fighter->transform()->eulerAngles();
    fighter->transform()->SetRotation(Quaternion::Euler(e.x, yaw, e.z));
}

}  // namespace

void BuildLevel(const Level& l) {
    // Paths keep the fighters' bodies clear of walls, posts and edges, and never step onto a ramp
    // from its side: a fighter cannot climb more than a few centimetres without a ramp.
    auto& nav = engine::NavMeshWorld::Get().buildSettings;
    nav = engine::NavMeshBuildSettings{};
    nav.agentRadius = 0.7f;
    nav.agentClimb = 0.16f;
    // Fine voxels: a ramp rises a few centimetres per cell, and the build drops any cell whose
    // neighbours differ by more than the climb, so coarse ones (a climb of one cell) would drop
    // every ramp and leave the raised tops cut off from the floor.
    nav.cellSize = 0.2f;
    nav.cellHeight = 0.05f;
    content::RegisterFighterTemplates();
    content::PlaceServices();
    content::PlaceArenaMusic();
    BuildSky(l);

    GameObject* island = GameObject::Create("Island");
    BuildSea(l, island->transform());
    BuildFloors(l, island->transform());
    BuildPlatforms(l, island->transform());
    BuildObstacles(l, island->transform());
    BuildSpinners(l, island->transform());
    BuildZones(l);
    BuildProps(l);

    // The fighters, the user's first; everyone faces the middle of the island.
    Vector3 middle;
    for (const Zone& z : l.waypoints) middle = middle + z.at.v();
    middle = middle * (1.0f / static_cast<float>(l.waypoints.size()));
    GameObject* player = engine::Instantiate(content::PlayerFighterPrefab());
    player->transform()->SetPosition(StandAt(l, l.player));
    Face(player, middle);
    for (size_t i = 0; i < l.enemies.size(); ++i) {
        GameObject* enemy = engine::Instantiate(content::EnemyFighterPrefab());
        enemy->name = "Enemy" + std::to_string(i);
        enemy->transform()->SetPosition(StandAt(l, l.enemies[i]));
        Face(enemy, middle);
    }

    // The camera: above and behind the user's fighter, looking down at it.
    // The controller moves the rig; the camera inside it backs off on narrow screens.
    GameObject* rig = GameObject::Create("CameraRig");
    const Vector3 at = player->transform()->position();
    rig->transform()->SetPosition(at + Vector3(0, 19.0f, -14.0f));
    rig->transform()->LookAt(at);
    GameObject* camGo = GameObject::Create("Main Camera", rig->transform());
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->fieldOfView = 50;
    cam->farClipPlane = 500;
    cam->cullingMask = ~(1 << content::kPodiumLayer);
    FitPerspective(camGo, 50.0f);
    rig->AddComponent<Wobbet::CameraController>()->target = player->transform();

    // The match manager after the fighters, the leaderboard after the manager.
    GameObject* gmGo = GameObject::Create("GameManager");
    auto* gm = gmGo->AddComponent<Wobbet::GameManager>();
    gm->ragdollNames = l.names;
    gm->ragdollColors = l.colors;
    gm->boss = content::BossPrefab();
    gm->groundBlood = l.groundBlood;
    gm->exploreOnDeath = l.exploreOnDeath;
    gmGo->AddComponent<Wobbet::FinishCallback>();

    BuildArenaHud();
    BuildArenaResults();
    BuildArenaIntro();
    BuildArenaJoystick();
}

void RegisterArenaLevels(engine::Engine& engine) {
    for (int n = 0; n < kLevelCount; ++n) {
        const std::string name = "Game_" + std::to_string(n);
        engine.RegisterScene(name, [name] { BuildLevel(LoadLevel(name)); });
        engine::Resources::RegisterAsset("levels/" + name, [name] { (void)LoadLevel(name); });
    }
}

}  // namespace content::levels
