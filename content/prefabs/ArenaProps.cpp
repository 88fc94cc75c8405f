/*
 * Builds the arena's two rolling hazards, a wheel and a rock, as prefabs. Each root carries the
 * nav agent, its Wobbet component and a PropRoll, while the coloured meshes hang under a separate
 * Roll child that is handed to PropRoll. The trigger stays outside that child, so turning the
 * visuals doesn't turn the hit area.
 */
#include "content/prefabs/ArenaProps.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Wobbet/PropRoll.h"
#include "game/Wobbet/Rock.h"
#include "game/Wobbet/Wheel.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quaternion;
using engine::ShaderKind;
using engine::Vector3;

namespace {

// Makes a child with a mesh but no collider. Each call creates its own material, so colour and
// gloss can differ per piece.
GameObject* Visual(const std::string& name, engine::Transform* parent, std::shared_ptr<Mesh> mesh, Color color,
                   Vector3 pos = Vector3::zero(), Quaternion rot = Quaternion::identity(), float gloss = 0.2f) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(rot);
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    mr->SetMaterial(Material::Create(ShaderKind::Lit, color));
    mr->material()->SetFloat("_Glossiness", gloss);
    return go;
}

// Callers pass the prop's radius as baseOffset, which raises the centre so that the prop rests on
// the ground.
engine::NavMeshAgent* Agent(GameObject& root, float baseOffset, float speed) {
    auto* agent = root.AddComponent<engine::NavMeshAgent>();
    agent->speed = speed;
    agent->angularSpeed = 240;
    agent->acceleration = 6;
    agent->baseOffset = baseOffset;
    agent->autoBraking = false;
    return agent;
}

// Each radius feeds the mesh, the trigger, the agent's offset and PropRoll, so they stay in
// agreement when it changes.
constexpr float kWheelRadius = 1.15f;
constexpr float kRockRadius = 1.0f;

void BuildWheel(GameObject& root) {
    root.layer = kHazardLayer;
    root.AddComponent<Wobbet::Wheel>();
    GameObject* reach = GameObject::Create("Reach", root.transform());
    reach->layer = kHazardLayer;
    auto* box = reach->AddComponent<engine::BoxCollider>();
    // The 0.9 along the axle is slightly more than the 0.84 of the spokes; the other two sides are
    // the wheel's diameter, 2.3.
    box->SetSize({0.9f, 2 * kWheelRadius, 2 * kWheelRadius});
    box->SetIsTrigger(true);
    Agent(root, kWheelRadius, 3.2f);

    GameObject* roll = GameObject::Create("Roll", root.transform());
    const Quaternion side = Quaternion::Euler(0, 0, 90);  // the disc stands in the y-z plane
    Visual("Tyre", roll->transform(), Mesh::Cylinder(kWheelRadius, 0.7f, 28), Color(0.18f, 0.18f, 0.22f, 1), {}, side,
           0.1f);
    // At 0.78 and 0.84, the hub and spokes are wider than the 0.7 tyre, so they stand out of its
    // flat sides instead of being buried in it.
    Visual("Hub", roll->transform(), Mesh::Cylinder(kWheelRadius * 0.62f, 0.78f, 24), Color(1.0f, 0.52f, 0.12f, 1), {},
           side, 0.5f);
    // Each bar runs through the centre, so three of them at 0, 60 and 120 degrees give six spokes.
    for (int k = 0; k < 3; ++k) {
        const Quaternion spoke = Quaternion::Euler(static_cast<float>(k) * 60.0f, 0, 0);
        Visual("Spoke", roll->transform(), Mesh::Box({0.84f, 0.16f, 2 * kWheelRadius * 0.95f}),
               Color(0.95f, 0.95f, 0.98f, 1), {}, spoke, 0.4f);
    }
    auto* rolling = root.AddComponent<Wobbet::PropRoll>();
    rolling->visual = roll->transform();
    rolling->radius = kWheelRadius;
}

void BuildRock(GameObject& root) {
    root.layer = kHazardLayer;
    root.AddComponent<Wobbet::Rock>();
    auto* sphere = root.AddComponent<engine::SphereCollider>();
    sphere->SetRadius(kRockRadius);
    sphere->SetIsTrigger(true);
    Agent(root, kRockRadius, 2.8f);

    GameObject* roll = GameObject::Create("Roll", root.transform());
    Visual("Stone", roll->transform(), Mesh::Sphere(kRockRadius, 18, 12), Color(0.56f, 0.52f, 0.5f, 1), {}, {}, 0.15f);
    // A few lumps and a stripe, so the roll shows.
    Visual("Lump", roll->transform(), Mesh::Sphere(0.42f, 12, 8), Color(0.5f, 0.46f, 0.45f, 1), {0.35f, 0.55f, 0.5f});
    Visual("Lump", roll->transform(), Mesh::Sphere(0.36f, 12, 8), Color(0.62f, 0.58f, 0.55f, 1), {-0.4f, -0.5f, 0.55f});
    // Slightly larger than the stone, so the band shows above its surface. Its axis is turned to
    // z, because a band centred on the x axis would look still while the rock rolls about x.
    Visual("Stripe", roll->transform(), Mesh::Cylinder(kRockRadius * 1.01f, 0.22f, 24), Color(0.95f, 0.85f, 0.3f, 1),
           {}, Quaternion::Euler(90, 0, 0));
    auto* rolling = root.AddComponent<Wobbet::PropRoll>();
    rolling->visual = roll->transform();
    rolling->radius = kRockRadius;
}

}  // namespace

engine::Prefab ArenaWheelPrefab() {
    return engine::Prefab("Wheel", BuildWheel);
}
engine::Prefab ArenaRockPrefab() {
    return engine::Prefab("Rock", BuildRock);
}

}  // namespace content
