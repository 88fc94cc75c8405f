// The test arena: a sandy island over water (the kill zone), a ramp up to a raised deck, a few
// crates, roaming zones and path junctions, four AI fighters and the user's fighter. Tests,
// the autopilot and the demo use it.
#include "content/scenes/Sandbox.h"
#include "content/scenes/AspectFit.h"

#include <cmath>
#include <string>

#include "content/prefabs/Fighter.h"
#include "content/prefabs/Services.h"
#include "content/scenes/Scenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/Tamsel/Health/HealthManager.h"
#include "game/Wobbet/CameraController.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/Fork.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/KnockdownBars.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/Slope.h"
#include "game/Wobbet/Waypoint.h"
#if __has_include("content/prefabs/ArenaHud.h")
#include "content/prefabs/ArenaHud.h"
// Records that the header was found, so that BuildSandbox calls BuildArenaJoystick only in builds
// that have it.
#define SANDBOX_HAS_JOYSTICK 1
#endif

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quaternion;
using engine::ShaderKind;
using engine::Vector3;

namespace {

/// A visible box: renderer and, unless `visualOnly`, a collider and a navigation source.
GameObject* Block(const std::string& name, Vector3 centre, Vector3 size, Color color,
                  Quaternion rot = Quaternion::identity(), bool walkable = true, bool visualOnly = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(centre, rot);
    // The mesh, the collider and the navigation box all use the same size around the object's own
    // centre, so what is seen, what is hit and what paths are planned on stay in line under any
    // rotation.
    go->AddComponent<engine::MeshFilter>()->SetMesh(Mesh::Box(size));
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    mr->SetMaterial(Material::Create(ShaderKind::Lit, color));
    // Leaves before the collider and the navigation source are added, so such a block can neither
    // be stood on nor change the paths.
    if (visualOnly) return go;
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->AddComponent<engine::NavMeshSource>()->SetBox(Vector3::zero(), size, walkable);
    return go;
}

// Places a mesh for looks only. It gets no collider and no navigation source, so fighters and
// paths pass straight through it.
void Decor(const std::string& name, Vector3 pos, std::shared_ptr<Mesh> mesh, Color color,
           Vector3 scale = Vector3::one()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetMaterial(Material::Create(ShaderKind::Lit, color));
}

// Builds the ground, the deck with its ramp, the obstacles and the sea. The island is centred on
// the origin, so its edges lie at -h and h, and the deck, ramp, palms and stone are placed from
// those edges and move along when the island size changes.
void PlaceIsland() {
    const Color sand(0.96f, 0.84f, 0.55f, 1), grass(0.45f, 0.80f, 0.36f, 1), wood(0.72f, 0.47f, 0.26f, 1);
    const float h = SandboxLayout::kIslandSize * 0.5f;
    // Floor: top at y = 0, a grass top on sand sides.
    Block("Island", {0, -1.0f, 0}, {SandboxLayout::kIslandSize, 2.0f, SandboxLayout::kIslandSize}, sand);
    // Spans y = 0 to 0.01, just enough to cover the sand. It is visual only, so feet still rest on
    // the island's top at 0. Being 1.2 smaller than the island, it leaves a sand rim of 0.6 on
    // each side.
    Block("Grass", {0, 0.005f, 0}, {SandboxLayout::kIslandSize - 1.2f, 0.01f, SandboxLayout::kIslandSize - 1.2f}, grass,
          Quaternion::identity(), true, true);

    // A raised deck in the north-west corner, reached by a ramp that climbs towards −x.
    const float deckH = SandboxLayout::kDeckHeight, deckW = 5.0f, deckD = 6.0f;
    // The ramp (4 wide) meets the deck's east side in the middle.
    const Vector3 deckCentre{-h + deckW * 0.5f, deckH * 0.5f, h - deckD * 0.5f};
    // The centre lies half a deck in from the west and north edges, so those two sides are flush
    // with the island's, and half its height up, so the top is at deckH.
    Block("Deck", deckCentre, {deckW, deckH, deckD}, wood);
    const float angle = SandboxLayout::kRampAngle;
    const float rad = angle * 3.14159265f / 180.0f;
    // The ramp is the long side of a right triangle whose upright side is the deck height. For
    // example, a height of 2 at 30 degrees gives a length of 2 / 0.5 = 4 and a run of about 3.46.
    // The angle must stay above 0 and below 90, since 0 would divide by zero.
    const float len = deckH / std::sin(rad), run = deckH / std::tan(rad), thick = 0.3f;
    // A negative turn about z lowers the +x end, so the ramp rises towards the deck on its -x
    // side.
    const Quaternion rot = Quaternion::Euler(0, 0, -angle);
    // The way out of the ramp's upper face. The box is moved against it by half its thickness less
    // 0.03, that is 0.15 - 0.03 = 0.12, which brings the upper face, not the middle of the box, to
    // the line of the slope.
    const Vector3 normal = rot * Vector3::up();
    // The middle of the slope line, which runs from the deck's east edge at deckH down to the
    // ground, one run further east.
    const Vector3 mid{-h + deckW + run * 0.5f, deckH * 0.5f, deckCentre.z};
    // Its top end stands a little proud of the deck: a lip there would catch the fighters' feet.
    GameObject* ramp =
        Block("Ramp", mid - normal * (thick * 0.5f - 0.03f), {len, thick, 4.0f}, Color::Lerp(wood, sand, 0.4f), rot);
    // Block sets no tag, so the ramp gets the ground tag here.
    ramp->tag = Wobbet::RagdollController::GROUND_TAG;
    ramp->AddComponent<Wobbet::Slope>();

    // Crates: obstacles the paths go around.
    const Color crate(0.62f, 0.40f, 0.22f, 1);
    // Not walkable, which makes the navigation box an obstacle. With a height of 1 and its centre
    // at 0.5, the crate stands on the ground.
    Block("Crate", {6.5f, 0.5f, 1.0f}, {1, 1, 1}, crate, Quaternion::Euler(0, 20, 0), false);
    Block("Crate", {-5.5f, 0.5f, -6.5f}, {1.2f, 1, 1.2f}, crate, Quaternion::Euler(0, -15, 0), false);

    // Palms and stones, looks only.
    for (auto [x, z] :
         {std::pair{h - 1.2f, h - 1.2f}, std::pair{h - 1.0f, -h + 1.6f}, std::pair{-h + 1.3f, -h + 1.1f}}) {
        // The centre is at half the trunk's height of 2.8, so its foot is at y = 0.
        Decor("Trunk", {x, 1.4f, z}, Mesh::Cylinder(0.18f, 2.8f, 10), Color(0.55f, 0.38f, 0.22f, 1));
        Decor("Leaves", {x, 2.9f, z}, Mesh::Sphere(1.0f, 14, 10), Color(0.20f, 0.62f, 0.28f, 1), {1.4f, 0.45f, 1.4f});
    }
    Decor("Stone", {-h + 0.9f, 0.15f, 1.5f}, Mesh::Sphere(0.5f, 12, 8), Color(0.6f, 0.62f, 0.66f, 1),
          {1.2f, 0.6f, 1.0f});

    // The sea: a kill zone tagged "Finish" under the water surface, on layer 1 (the fighters'
    // probes look at layers 0 and 1).
    GameObject* water = GameObject::Create("Water");
    water->tag = Wobbet::RagdollController::FINISH_TAG;
    water->layer = 1;
    // The box is 3 high, so a centre 1.5 below kKillTop puts its upper face exactly at kKillTop.
    // Change the height and this offset has to follow.
    water->transform()->SetPosition({0, SandboxLayout::kKillTop - 1.5f, 0});
    auto* box = water->AddComponent<engine::BoxCollider>();
    box->SetSize({200, 3, 200});
    // A trigger reports contact without holding anything up, so a fighter sinks in instead of
    // standing on the sea.
    box->SetIsTrigger(true);
    // Marked as not walkable, so no path is planned across the water.
    water->AddComponent<engine::NavMeshSource>()->SetBox(Vector3::zero(), {200, 3, 200}, false);
    Decor("Sea", {0, SandboxLayout::kWaterTop, 0}, Mesh::Plane(200, 4), Color(0.13f, 0.55f, 0.86f, 1));
    // Lies 0.01 above the sea so that the two planes do not flicker through each other. It reaches
    // 1.5 past the island on each side.
    Decor("Shallows", {0, SandboxLayout::kWaterTop + 0.01f, 0}, Mesh::Plane(SandboxLayout::kIslandSize + 3.0f, 2),
          Color(0.35f, 0.80f, 0.90f, 1));
}

// Places the markers the AI fighters roam by. A waypoint is a bare position with a radius; a fork
// also has a collider, so it can be found by touch or by a physics query.
void PlaceRoutes() {
    for (const Vector3& p : SandboxLayout::Waypoints()) {
        GameObject* go = GameObject::Create("Waypoint");
        go->transform()->SetPosition(p);
        go->AddComponent<Wobbet::Waypoint>()->radius = 2.5f;
    }
    for (const Vector3& p : SandboxLayout::Forks()) {
        GameObject* go = GameObject::Create("Fork");
        go->layer = SandboxLayout::kMarkerLayer;
        go->transform()->SetPosition(p);
        auto* sphere = go->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(0.6f);
        // As a trigger the fork does not get in the way of a fighter walking through it.
        sphere->SetIsTrigger(true);
        go->AddComponent<Fork>();
    }
}

// Creates the user's fighter and one AI fighter for each enemy spot. Only the user's controller is
// returned, because the camera has to follow it.
Wobbet::PlayerController* PlaceFighters() {
    // A spot says where the feet go, while a prefab is placed by its root, so the root height is
    // added. The yaw comes from the spot; the -90 about z is the same for all fighters.
    auto at = [](const engine::Prefab& prefab, const SandboxLayout::Spot& s) {
        return engine::Instantiate(prefab, s.feet + Vector3(0, kFighterRootHeight, 0),
                                   Quaternion::Euler(0, s.yaw, -90));
    };
    auto* player = at(PlayerFighterPrefab(), SandboxLayout::PlayerSpot())->GetComponent<Wobbet::PlayerController>();
    for (const auto& s : SandboxLayout::EnemySpots()) at(EnemyFighterPrefab(), s);
    return player;
}

// Needs a player that is already placed, because its position is read at once and its transform
// becomes the camera's target.
void PlaceCameraAndLight(Wobbet::PlayerController* player) {
    // The controller moves the rig; the camera inside it backs off on narrow screens.
    GameObject* rig = GameObject::Create("CameraRig");
    const Vector3 target = player->transform()->position();
    // The rig is put at its offset and turned to the player here, so the view is right before the
    // controller first moves it.
    rig->transform()->SetPosition(target + SandboxLayout::kCameraOffset);
    rig->transform()->LookAt(target);
    GameObject* cam = GameObject::Create("Main Camera", rig->transform());
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 55.0f;
    camera->backgroundColor = Color(0.55f, 0.80f, 0.98f, 1);
    // Works on the camera object rather than the rig, so its adjustments and the controller's
    // movement do not overwrite each other.
    FitPerspective(cam, 35.0f);
    rig->AddComponent<Wobbet::CameraController>()->target = player->transform();

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({52, -35, 0});
    sun->AddComponent<engine::Light>()->intensity = 1.05f;
}

}  // namespace

// The first four points are on the island's floor; the last is at deck height, so a fighter
// heading for it has to use the ramp.
std::vector<Vector3> SandboxLayout::Waypoints() {
    return {{-5.0f, 0, -5.0f}, {5.0f, 0, -5.0f}, {5.0f, 0, 4.0f}, {-2.0f, 0, 1.0f}, {-7.5f, kDeckHeight, 7.0f}};
}
std::vector<Vector3> SandboxLayout::Forks() {
    return {{-1.0f, 0, -1.0f}, {0.2f, 0, 7.0f}};
}
// Feet on the floor, south of the middle, with no yaw.
SandboxLayout::Spot SandboxLayout::PlayerSpot() {
    return {{0, 0, -3.5f}, 0};
}
// Positions of the feet with a yaw in degrees. PlaceFighters creates one AI fighter per entry, so
// the length of this list sets their number.
std::vector<SandboxLayout::Spot> SandboxLayout::EnemySpots() {
    return {{{-4.5f, 0, 0.5f}, 120}, {{4.5f, 0, -1.0f}, -110}, {{1.0f, 0, 4.5f}, 160}, {{4.5f, 0, 4.5f}, -150}};
}

/// The debug view's knock-down bars (F3): a small two-tone bar over every fighter.
static void PlaceKnockdownBars() {
    auto* go = GameObject::Create("KnockdownBars");
    go->AddComponent<Wobbet::KnockdownBars>();
    auto* manager = go->AddComponent<Tamsel::HealthManager>();
    // The template is a function that fills in an empty root, so no bar appears in the scene from
    // this assignment alone. Each run makes its own texture and sprite.
    manager->Source = engine::Prefab("KnockdownBar", [](GameObject& root) {
        auto tex = engine::Texture2D::Create(64, 8, engine::Color32(90, 230, 120, 255));
        auto* r = root.AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::Sprite::Create(tex);
        root.AddComponent<Tamsel::Health>();
        root.transform()->SetLocalScale({2.4f, 2.4f, 1.0f});
    });
}

// Builds the arena in an order that matters: the fighter templates are registered before any
// fighter is created, the ground comes before those who stand on it, and the camera comes after
// the player it follows.
void BuildSandbox() {
    RegisterFighterTemplates();
    engine::RenderSettings::skyTopColor = Color(0.35f, 0.65f, 0.97f, 1);
    engine::RenderSettings::skyHorizonColor = Color(0.82f, 0.93f, 1.0f, 1);
    PlaceServices();
    PlaceIsland();
    PlaceRoutes();
    Wobbet::PlayerController* player = PlaceFighters();
    // After the fighters: start hooks run in creation order.
    auto* gm = GameObject::Create("GameManager")->AddComponent<Wobbet::GameManager>();
    // Six names and six colours for the five fighters placed above, so there are enough for each
    // to have its own.
    gm->ragdollNames = {"Bonk", "Wobbles", "Squish", "Tumble", "Noodle", "Floppo"};
    gm->ragdollColors = {Color(0.95f, 0.33f, 0.30f, 1), Color(0.98f, 0.72f, 0.18f, 1), Color(0.62f, 0.38f, 0.90f, 1),
                         Color(0.25f, 0.80f, 0.55f, 1), Color(0.98f, 0.50f, 0.75f, 1), Color(0.95f, 0.55f, 0.20f, 1)};
    gm->groundBlood = true;
    gm->exploreOnDeath = false;
    PlaceCameraAndLight(player);
    PlaceKnockdownBars();
#ifdef SANDBOX_HAS_JOYSTICK
    BuildArenaJoystick();
#endif
}

}  // namespace content
