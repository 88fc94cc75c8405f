#include "content/prefabs/Fighter.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/scenario/RagdollBuilder.h"
#include "engine/physics/scenario/RagdollSpec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Wobbet/AttackablePath.h"
#include "game/Wobbet/Crown.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/LegWalker.h"
#include "game/Wobbet/LockRotation.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/StandSupport.h"
#include "game/Wobbet/TemplateRef.h"
#include "game/Wobbet/piernasmov.h"

namespace content {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::Color;
using engine::GameObject;
using engine::Keyframe;
using engine::Material;
using engine::Mesh;
using engine::Quaternion;
using engine::ShaderKind;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kFighterLayer = Wobbet::RagdollController::FighterLayer;

// ---- physical tuning ----

/// Reach sphere radius in the figure's units; the blow's query radius is this × √3 (its local
/// scale is 1), about 0.78 units around the fist.
constexpr float kReachRadius = 0.45f;
/// How much longer an AI fighter's swing takes than the user's (its wind-up before the blow lands
/// and the recovery after it), and the boss's.
constexpr float kEnemySwingSlow = 2.0f;
constexpr float kBossSwingSlow = 3.0f;
/// Mass of the root (hips) body, kg.
constexpr float kRootMass = 10.0f;

// Joint springs by bone name: legs strong enough to carry the body, arms and head floppy.
// Masses (kg) as well: the solver caps a spring's stiffness by the inertia of the bone it turns
// (the root's is out of the sum while its rotation is frozen), so thighs and upper arms are
// heavy and the parts below them light, or the legs could not follow the walk rig.
struct JointTune {
    const char* bone;
    float spring;
    float damper;
    float mass;
};
constexpr JointTune kJointTunes[] = {
    {"Torso", 700.0f, 12.0f, 3.0f},     {"Head", 120.0f, 3.0f, 1.0f},       {"UpperArm.L", 150.0f, 2.0f, 1.6f},
    {"LowerArm.L", 50.0f, 1.5f, 0.5f},  {"UpperArm.R", 150.0f, 2.0f, 1.6f}, {"LowerArm.R", 50.0f, 1.5f, 0.5f},
    {"UpperLeg.L", 900.0f, 6.0f, 3.5f}, {"LowerLeg.L", 600.0f, 3.0f, 0.7f}, {"UpperLeg.R", 900.0f, 6.0f, 3.5f},
    {"LowerLeg.R", 600.0f, 3.0f, 0.7f},
};

engine::scenario::RagdollSettings FighterSettings(const std::string& name, Transform* parent, float scale) {
    engine::scenario::RagdollSettings s;
    s.name = name;
    s.parent = parent;
    s.roll = -90.0f;
    s.scale = scale;
    s.layer = kFighterLayer;
    s.rootConstraints = engine::RigidbodyConstraints::FreezeRotation;
    s.reachSphere = true;
    s.reachRadius = kReachRadius;
    s.position = Vector3(0, kFighterRootHeight * scale / kFighterScale, 0);
    return s;
}

/// The collider the standing fighter rests on: from just above the hips to the soles, in the root
/// frame (the figure's down is the root's +x).
void AddStand(GameObject& root) {
    Wobbet::StandSupport::ConfigureLayers();
    GameObject* stand = GameObject::Create("Stand", root.transform());
    stand->layer = Wobbet::StandSupport::StandLayer;
    auto* cap = stand->AddComponent<engine::CapsuleCollider>();
    // A touch shorter than the legs (the root stands at kFighterRootHeight, "about 0.8" up), so
    // the ramp ray from 0.8 below the root meets a slope before the feet do.
    constexpr float top = -0.05f, bottom = kFighterRootHeight / kFighterScale, radius = 0.01f;
    cap->SetDirection(0);
    cap->SetRadius(radius);
    cap->SetHeight(bottom - top);
    cap->SetCenter(Vector3((top + bottom) * 0.5f, 0, 0));
    stand->AddComponent<Wobbet::StandSupport>();
}

GameObject* FighterRoot(std::string name, Transform* parent) {
    return engine::scenario::BuildRagdoll(FighterSettings(name, parent, kFighterScale)).root;
}
GameObject* BossRoot(std::string name, Transform* parent) {
    return engine::scenario::BuildRagdoll(FighterSettings(name, parent, kBossScale)).root;
}

Transform* Bone(GameObject& root, const char* name) {
    if (Transform* t = root.transform()->FindDeep(name)) return t;
    throw std::logic_error(std::string("fighter template: no bone named ") + name);
}

void TuneJoints(GameObject& root) {
    for (const JointTune& t : kJointTunes) {
        GameObject* bone = Bone(root, t.bone)->gameObject();
        bone->GetComponent<engine::Rigidbody>()->SetMass(t.mass);
        auto* hj = bone->GetComponent<engine::HingeJoint>();
        if (!hj) continue;
        engine::JointSpring s = hj->spring();
        s.spring = t.spring;
        s.damper = t.damper;
        hj->SetSpring(s);
        // The fighter re-applies its anchors after every growth step: keep them fixed.
        hj->SetAutoConfigureConnectedAnchor(false);
    }
    // The root carries the walk, the ramp forces (Slope: 600 N up, 150 N down for one step each)
    // and the blows' share of the hips: heavy enough that a ramp lifts rather than launches it.
    root.GetComponent<engine::Rigidbody>()->SetMass(kRootMass);
    for (auto* rb : root.GetComponentsInChildren<engine::Rigidbody>()) {
        rb->SetAngularDrag(0.8f);
        rb->SetDrag(0.05f);
        rb->SetMaxAngularVelocity(20.0f);
    }
}

// ---- animation ----

/// The walk rig swings ±55° about x: the legs follow it (opposite legs inverted), the arms too.
std::shared_ptr<const AnimatorController> WalkController() {
    static const auto controller = [] {
        auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, true);
        idle->AddCurve("", AnimatedProperty::LocalEulerAngles, AnimationCurve::Constant(0, 1, 0), {}, {});
        // The physical legs lag and fall short of their spring targets: the rig swings wide.
        auto walk = std::make_shared<AnimationClip>("Walk", 0.64f, true);
        walk->AddCurve("", AnimatedProperty::LocalEulerAngles,
                       AnimationCurve::SmoothThrough({{0.0f, 0.0f}, {0.16f, 55.0f}, {0.32f, 0.0f}, {0.48f, -55.0f}, {0.64f, 0.0f}}),
                       {}, {});
        auto c = std::make_shared<AnimatorController>("FootMotion");
        c->AddBool(Wobbet::RagdollController::WALK);
        c->AddState("Idle", idle);
        c->AddState("Walk", walk);
        c->AddTransition("Idle", "Walk").When(Wobbet::RagdollController::WALK, AnimatorConditionMode::If).Duration(0.1f);
        c->AddTransition("Walk", "Idle").When(Wobbet::RagdollController::WALK, AnimatorConditionMode::IfNot).Duration(0.15f);
        c->Validate();
        return c;
    }();
    return controller;
}

/// Pose and swing of the upper body, written onto the bones while the fighter stands. The torso's
/// local frame carries the root's unrolled roll, so its forward lean is its local y angle. The
/// swing takes `slow` times its 0.62 s (its impact at 0.30 s × `slow`).
std::shared_ptr<const AnimatorController> MakeCharacterController(float slow) {
    const char* torso = "Torso";
    const char* armR = "Torso/UpperArm.R";
    const char* foreR = "Torso/UpperArm.R/LowerArm.R";
    const char* armL = "Torso/UpperArm.L";
    const char* foreL = "Torso/UpperArm.L/LowerArm.L";
    auto idle = std::make_shared<AnimationClip>("Idle", 2.0f, true);
    idle->AddCurve(torso, AnimatedProperty::LocalEulerAngles, {},
                   AnimationCurve::SmoothThrough({{0, 4}, {1, 7}, {2, 4}}), {});
    idle->AddCurve(armR, AnimatedProperty::LocalEulerAngles,
                   AnimationCurve::SmoothThrough({{0, -20}, {1, -25}, {2, -20}}), {}, {});
    idle->AddCurve(foreR, AnimatedProperty::LocalEulerAngles, AnimationCurve::Constant(0, 2, -70), {}, {});
    idle->AddCurve(armL, AnimatedProperty::LocalEulerAngles,
                   AnimationCurve::SmoothThrough({{0, -25}, {1, -20}, {2, -25}}), {}, {});
    idle->AddCurve(foreL, AnimatedProperty::LocalEulerAngles, AnimationCurve::Constant(0, 2, -70), {}, {});

    // Wind back, then a hammer blow forward and down; the impact at 0.30 s (× slow).
    const float k = slow;
    auto keys = [k](std::initializer_list<Keyframe> ks) {
        std::vector<Keyframe> out;
        for (const Keyframe& key : ks) out.emplace_back(key.time * k, key.value);
        return AnimationCurve::SmoothThrough(out);
    };
    auto attack = std::make_shared<AnimationClip>("Attack", 0.62f * k, false);
    attack->AddCurve(torso, AnimatedProperty::LocalEulerAngles, {},
                     keys({{0, 4}, {0.16f, -8}, {0.30f, 28}, {0.48f, 22}, {0.62f, 4}}), {});
    attack->AddCurve(armR, AnimatedProperty::LocalEulerAngles,
                     keys({{0, -20}, {0.16f, 70}, {0.30f, -80}, {0.46f, -70}, {0.62f, -20}}), {}, {});
    attack->AddCurve(foreR, AnimatedProperty::LocalEulerAngles,
                     keys({{0, -70}, {0.16f, -110}, {0.30f, -5}, {0.46f, -20}, {0.62f, -70}}), {}, {});
    attack->AddCurve(armL, AnimatedProperty::LocalEulerAngles,
                     keys({{0, -25}, {0.16f, -50}, {0.30f, 30}, {0.62f, -25}}), {}, {});
    attack->AddCurve(foreL, AnimatedProperty::LocalEulerAngles, AnimationCurve::Constant(0, 0.62f * k, -70), {}, {});
    attack->AddEvent(0.02f * k, "DisableRagdoll");
    attack->AddEvent(0.30f * k, "AttackCallback");
    attack->AddEvent(0.60f * k, "EnableRagdoll");

    auto c = std::make_shared<AnimatorController>("CharacterMotion");
    c->AddBool(Wobbet::RagdollController::ATTACK);
    c->AddState("Idle", idle);
    c->AddState("Attack", attack);
    c->AddTransition("Idle", "Attack").When(Wobbet::RagdollController::ATTACK, AnimatorConditionMode::If);
    c->AddTransition("Attack", "Idle")
        .When(Wobbet::RagdollController::ATTACK, AnimatorConditionMode::IfNot)
        .Duration(0.1f);
    c->Validate();
    return c;
}

/// The user's swing.
std::shared_ptr<const AnimatorController> CharacterController() {
    static const auto controller = MakeCharacterController(1.0f);
    return controller;
}

/// The AI fighters' swing (the boss's slower still): the same blow with a longer wind-up, so a
/// person who sees it coming has a moment to strike first or step away.
std::shared_ptr<const AnimatorController> EnemyCharacterController(bool boss) {
    static const auto enemy = MakeCharacterController(kEnemySwingSlow);
    static const auto bossSwing = MakeCharacterController(kBossSwingSlow);
    return boss ? bossSwing : enemy;
}

// ---- looks ----

Quaternion AxisToY(int direction) {
    if (direction == 0) return Quaternion::Euler(0, 0, 90);
    if (direction == 2) return Quaternion::Euler(90, 0, 0);
    return Quaternion::identity();
}

/// The body: one capsule per bone (a ball for the head), coloured by one material, plus a face.
void AddBody(GameObject& root, Color color) {
    const auto& spec = engine::scenario::HumanoidBones();
    GameObject* bodyGo = GameObject::Create("Body", root.transform());
    bodyGo->layer = kFighterLayer;
    auto* skin = bodyGo->AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetMaterial(Material::Create(ShaderKind::Lit, color));
    skin->material()->SetFloat("_Glossiness", 0.35f);
    for (size_t i = 0; i < spec.size(); ++i) {
        Transform* bone = i == 0 ? root.transform() : Bone(root, spec[i].name.c_str());
        auto* cap = bone->gameObject()->GetComponent<engine::CapsuleCollider>();
        if (!cap) continue;
        const float r = cap->radius();
        if (static_cast<int>(i) == engine::scenario::HeadBone()) {
            skin->AddPart(bone, Mesh::Sphere(r * 1.45f, 20, 14), cap->center() + Vector3(0, 0.01f, 0));
            continue;
        }
        // Slightly fatter than the collider: soft, toy-like limbs.
        const float rr = r * 1.15f;
        skin->AddPart(bone, Mesh::Capsule(rr, std::max(cap->height(), 2 * rr), 14, 4), cap->center(), AxisToY(cap->direction()));
    }
    // Hands.
    for (const char* fore : {"LowerArm.L", "LowerArm.R"})
        skin->AddPart(Bone(root, fore), Mesh::Sphere(0.036f, 12, 8), Vector3(0, -0.14f, 0));

    GameObject* face = GameObject::Create("Face", root.transform());
    face->layer = kFighterLayer;
    auto* eyes = face->AddComponent<engine::SkinnedMeshRenderer>();
    eyes->SetMaterial(Material::Create(ShaderKind::Unlit, Color(0.06f, 0.06f, 0.08f, 1)));
    Transform* head = Bone(root, "Head");
    for (float x : {-0.024f, 0.024f}) eyes->AddPart(head, Mesh::Sphere(0.013f, 10, 8), Vector3(x, 0.085f, 0.068f));
}

GameObject* AddMarkerRing(GameObject& root, Color color, float radius) {
    GameObject* marker = GameObject::Create("Identity", root.transform());
    marker->layer = kFighterLayer;
    // Root frame: feet towards +x. Just above the floor.
    marker->transform()->SetLocalPosition(Vector3(0.33f, 0, 0));
    auto* lock = marker->AddComponent<Wobbet::LockRotation>();
    lock->noParent = true;
    GameObject* ring = GameObject::Create("Ring", marker->transform());
    ring->layer = kFighterLayer;
    // `radius` in world units: the marker sits under the root's scale.
    ring->transform()->SetLocalScale(Vector3(radius, 1, radius) / kFighterScale);
    ring->AddComponent<engine::MeshFilter>()->SetMesh(Mesh::Disc(1.0f, 32));
    auto* mr = ring->AddComponent<engine::MeshRenderer>();
    mr->SetMaterial(Material::Create(ShaderKind::Transparent, color));
    mr->castShadows = false;
    return marker;
}

void AddCrown(GameObject& root) {
    Transform* head = Bone(root, "Head");
    GameObject* crown = GameObject::Create("Crown", head);
    crown->layer = kFighterLayer;
    crown->transform()->SetLocalPosition(Vector3(0, 0.16f, 0));
    crown->AddComponent<Wobbet::Crown>();
    auto* mf = crown->AddComponent<engine::MeshFilter>();
    mf->SetMesh(Mesh::Cylinder(0.05f, 0.045f, 12));
    auto* mr = crown->AddComponent<engine::MeshRenderer>();
    mr->SetMaterial(Material::Create(ShaderKind::Lit, Color(1.0f, 0.8f, 0.1f, 1)));
    mr->material()->SetFloat("_Glossiness", 0.8f);
    mr->material()->SetFloat("_Emission", 0.25f);
    for (int k = 0; k < 5; ++k) {
        GameObject* tip = GameObject::Create("Tip", crown->transform());
        tip->layer = kFighterLayer;
        const float a = static_cast<float>(k) * 72.0f * 3.14159265f / 180.0f;
        tip->transform()->SetLocalPosition(Vector3(std::cos(a) * 0.045f, 0.035f, std::sin(a) * 0.045f));
        tip->AddComponent<engine::MeshFilter>()->SetMesh(Mesh::Sphere(0.012f, 8, 6));
        tip->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mr->sharedMaterial());
    }
}

/// Walk rig, animators, leg and arm followers, the fighter's own fields.
/// `swing`: the user's (0), an AI fighter's (1) or the boss's (2).
void AddMotion(GameObject& root, Wobbet::RagdollController& fighter, int swing) {
    GameObject* rig = GameObject::Create("WalkRig", root.transform());
    rig->layer = kFighterLayer;
    auto* foot = rig->AddComponent<engine::Animator>();
    foot->SetController(WalkController());
    auto* character = root.AddComponent<engine::Animator>();
    character->SetController(swing == 0 ? CharacterController() : EnemyCharacterController(swing == 2));

    Bone(root, "UpperLeg.L")->gameObject()->AddComponent<Wobbet::piernasmov>()->invertido = false;
    Bone(root, "UpperLeg.R")->gameObject()->AddComponent<Wobbet::piernasmov>()->invertido = true;
    for (auto [arm, inverse] : {std::pair{"UpperArm.L", true}, std::pair{"UpperArm.R", false}}) {
        auto* lw = Bone(root, arm)->gameObject()->AddComponent<LegWalker>();
        lw->hj = Bone(root, arm)->gameObject()->GetComponent<engine::HingeJoint>();
        lw->target = rig->transform();
        lw->inverse = inverse;
    }

    AddStand(root);
    fighter.moveVelocity = 2.6f;
    fighter.head = Bone(root, "Head");
    fighter.footMotion = foot;
    fighter.characterMotion = character;
    root.AddComponent<Wobbet::AttackablePath>();
}

/// World-space name label and kill pips over the head. The canvas sits at the root's origin
/// (so it never swings round when the fighter tumbles) and draws its elements above it, in
/// canvas units facing the camera; it grows with the fighter.
void AddLabel(GameObject& root, Wobbet::EnemyController& enemy) {
    GameObject* label = GameObject::Create<engine::RectTransform>("Label", root.transform());
    label->layer = kFighterLayer;
    label->transform()->SetLocalScale(Vector3(0.0025f, 0.0025f, 0.0025f));
    auto* rt = static_cast<engine::RectTransform*>(label->transform());
    rt->SetSizeDelta({240, 80});
    auto* canvas = label->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;

    // 1 world unit is 1 / (0.0025 × 2.6) ≈ 154 canvas units; the head's top is about 1.2 above.
    // The name is sized to read at a glance from the arena camera: its capitals stand about
    // 26 px tall at 1080 × 1920 (13 in the default window), with a dark outline so it reads on
    // snow, grass and water alike.
    constexpr float kAboveHead = 215.0f;
    constexpr float kNameSize = 72.0f;
    GameObject* nameGo = GameObject::Create<engine::RectTransform>("Name", label->transform());
    auto* nrt = static_cast<engine::RectTransform*>(nameGo->transform());
    nrt->SetSizeDelta({520, kNameSize + 8});
    nrt->SetAnchoredPosition({0, kAboveHead + 30 + kNameSize / 2});
    auto* text = nameGo->AddComponent<engine::Text>();
    text->text = "";
    text->fontSize = kNameSize;
    text->fontStyle = engine::Text::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = Color::white();
    auto* outline = nameGo->AddComponent<engine::Outline>();
    outline->effectColor = Color(0.05f, 0.06f, 0.12f, 0.85f);
    outline->effectDistance = {5, -5};

    // Kill pips under the name: gold squares with a dark rim.
    for (int k = 0; k < 3; ++k) {
        GameObject* pip = GameObject::Create<engine::RectTransform>("Pip" + std::to_string(k), label->transform());
        auto* prt = static_cast<engine::RectTransform*>(pip->transform());
        prt->SetSizeDelta({26, 26});
        prt->SetAnchoredPosition({static_cast<float>(k - 1) * 38.0f, kAboveHead + 4});
        auto* img = pip->AddComponent<engine::Image>();
        img->color = Color(1.0f, 0.85f, 0.2f, 1);
        img->SetEnabled(false);
        auto* rim = pip->AddComponent<engine::Outline>();
        rim->effectColor = Color(0.05f, 0.06f, 0.12f, 0.9f);
        rim->effectDistance = {4, -4};
        enemy.scores.emplace_back(img);
    }
}

void BuildPlayer(GameObject& root) {
    auto* player = root.AddComponent<Wobbet::PlayerController>();
    TuneJoints(root);
    AddMotion(root, *player, 0);
    AddBody(root, kPlayerColor);
    player->ragdollColor = kPlayerColor;
    player->identity = AddMarkerRing(root, Color(0.2f, 1.0f, 0.35f, 0.8f), 0.55f);
    AddCrown(root);
}

void BuildEnemy(GameObject& root, bool boss) {
    auto* enemy = root.AddComponent<Wobbet::EnemyController>();
    enemy->isBoss = boss;
    TuneJoints(root);
    AddMotion(root, *enemy, boss ? 2 : 1);
    const Color body = boss ? Color(0.55f, 0.12f, 0.12f, 1) : Color(0.7f, 0.7f, 0.7f, 1);
    AddBody(root, body);
    enemy->ragdollColor = body;
    GameObject* marker = AddMarkerRing(root, Color(0, 0, 0, 0.22f), boss ? 0.6f : 0.42f);
    enemy->identity = marker;
    AddLabel(root, *enemy);
    AddCrown(root);

    GameObject* agentGo = GameObject::Create("Agent", root.transform());
    agentGo->layer = kFighterLayer;
    agentGo->transform()->SetLocalPosition(Vector3(0.33f, 0, 0));  // at the feet
    auto* agent = agentGo->AddComponent<engine::NavMeshAgent>();
    agent->speed = 0.0f;  // the agent only keeps a destination; physics walks the fighter
    agent->updatePosition = false;
    agent->updateRotation = false;
    // AI fighters walk a little slower than the user's (2.6), the boss slower still.
    enemy->moveVelocity = boss ? 1.8f : 2.2f;
}

// ---- effects ----

GameObject* Effect(GameObject& root, void (*preset)(engine::ParticleSystem&)) {
    auto* ps = root.AddComponent<engine::ParticleSystem>();
    preset(*ps);
    return &root;
}

}  // namespace

engine::Prefab PlayerFighterPrefab() { return engine::Prefab(kPlayerFighter, BuildPlayer, FighterRoot); }
engine::Prefab EnemyFighterPrefab() {
    return engine::Prefab(kEnemyFighter, [](GameObject& root) { BuildEnemy(root, false); }, FighterRoot);
}
engine::Prefab BossPrefab() {
    return engine::Prefab(kBoss, [](GameObject& root) { BuildEnemy(root, true); }, BossRoot);
}

engine::Prefab AttackImpactPrefab() {
    return engine::Prefab(kAttackImpact, [](GameObject& root) {
        Effect(root, engine::ParticlePresets::Impact);
        GameObject* sparks = GameObject::Create("Sparks", root.transform());
        Effect(*sparks, engine::ParticlePresets::Sparks);
    });
}

engine::Prefab PropsImpactPrefab() {
    return engine::Prefab(kPropsImpact, [](GameObject& root) { Effect(root, engine::ParticlePresets::Sparks); });
}

engine::Prefab GroundBloodPrefab() {
    return engine::Prefab(kGroundBlood, [](GameObject& root) {
        Effect(root, engine::ParticlePresets::Blood);
        // A splash of water thrown up with the blood.
        GameObject* splash = GameObject::Create("Splash", root.transform());
        auto* ps = splash->AddComponent<engine::ParticleSystem>();
        engine::ParticlePresets::Impact(*ps);
        ps->bursts = {{0.0f, 26}};
        ps->shape = engine::ParticleShape::Hemisphere;
        ps->startSpeed = {3.0f, 6.5f};
        ps->gravityModifier = 1.2f;
        ps->drag = 0.5f;
        ps->startLifetime = {0.5f, 0.9f};
        ps->startSize = {0.15f, 0.3f};
        ps->startColorA = Color(0.85f, 0.95f, 1.0f, 0.9f);
        ps->startColorB = Color(0.55f, 0.8f, 1.0f, 0.9f);
        ps->sizeAtEnd = 1.4f;
    });
}

engine::Prefab ExplosionBloodPrefab() {
    return engine::Prefab(kExplosionBlood, [](GameObject& root) {
        auto* ps = root.AddComponent<engine::ParticleSystem>();
        engine::ParticlePresets::Blood(*ps);
        ps->shape = engine::ParticleShape::Sphere;
        ps->bursts = {{0.0f, 80}, {0.1f, 30}};
        ps->startSpeed = {3.0f, 8.0f};
        ps->startSize = {0.1f, 0.28f};
    });
}

void RegisterFighterTemplates() {
    Wobbet::Templates::Register(PlayerFighterPrefab());
    Wobbet::Templates::Register(EnemyFighterPrefab());
    Wobbet::Templates::Register(BossPrefab());
    Wobbet::Templates::Register(AttackImpactPrefab());
    Wobbet::Templates::Register(PropsImpactPrefab());
    Wobbet::Templates::Register(GroundBloodPrefab());
    Wobbet::Templates::Register(ExplosionBloodPrefab());
}

}  // namespace content
