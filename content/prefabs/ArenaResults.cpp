/*
 * Builds the end-of-match screen as two separate object trees and hands their pieces to one
 * UIGameOver component. BuildArenaResults makes the canvas tree first, because BuildPodiumStage
 * then writes its figure, camera stage and confetti into the component living on that canvas.
 * Labels, the restart button and the victory and defeat groups are stored in the component too, so
 * it can reach them without a search by name. The panel and the stage are both left inactive. The
 * picture and the card area below it meet because both take their edge from kPictureBottom.
 */
#include "content/prefabs/ArenaResults.h"

#include <string>

#include "content/prefabs/ArenaUi.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Wobbet/UIGameOver.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quaternion;
using engine::RectTransform;
using engine::ShaderKind;
using engine::TextAnchor;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using namespace arena_ui;

namespace {

/// Where the podium stage stands: below the sea, out of every arena camera's way.
const Vector3 kStage{0, -60, 0};
/// Fraction of the screen height below the podium picture.
constexpr float kPictureBottom = 0.5f;

// Each call creates its own material, so a later change to one piece, such as the crown's glow,
// does not spread to the others. The layer must be set here because the podium camera's mask
// admits nothing but kPodiumLayer.
GameObject* Piece(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, Color color, Vector3 pos,
                  Vector3 scale = Vector3::one(), Quaternion rot = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name, parent);
    go->layer = kPodiumLayer;
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalRotation(rot);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetMaterial(Material::Create(ShaderKind::Lit, color));
    return go;
}

/// A toy figure cheering with both arms up: capsules on bone transforms, one material.
engine::SkinnedMeshRenderer* Figure(Transform* parent) {
    GameObject* root = GameObject::Create("Dummy", parent);
    root->layer = kPodiumLayer;
    // The feet stand at this object's origin, so 1.0 lifts them onto the pedestal, whose top is at
    // 0.5 + 1.0 / 2.
    root->transform()->SetLocalPosition({0, 1.0f, 0});
    auto bone = [&](const std::string& name, Vector3 pos, Vector3 euler) {
        GameObject* b = GameObject::Create(name, root->transform());
        b->layer = kPodiumLayer;
        b->transform()->SetLocalPosition(pos);
        b->transform()->SetLocalRotation(Quaternion::Euler(euler));
        return b->transform();
    };
    auto* skin = root->AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetMaterial(Material::Create(ShaderKind::Lit, Color::white()));
    skin->material()->SetFloat("_Glossiness", 0.35f);
    skin->AddPart(bone("Torso", {0, 0.95f, 0}, {0, 0, 0}), Mesh::Capsule(0.26f, 0.9f, 16, 4));
    skin->AddPart(bone("Head", {0, 1.62f, 0}, {0, 0, 0}), Mesh::Sphere(0.27f, 20, 14));
    // Arms up in a V: a capsule along +y, tipped outwards from each shoulder.
    skin->AddPart(bone("Arm.L", {-0.3f, 1.3f, 0}, {0, 0, 28}), Mesh::Capsule(0.1f, 0.85f, 12, 4), {0, 0.38f, 0});
    // The 0.38 offset slides the capsule along its bone so that it tilts about the shoulder, not
    // its middle: with height 0.85 it runs from about -0.045 to 0.805. The sign of the angle
    // mirrors the left arm's.
    skin->AddPart(bone("Arm.R", {0.3f, 1.3f, 0}, {0, 0, -28}), Mesh::Capsule(0.1f, 0.85f, 12, 4), {0, 0.38f, 0});
    skin->AddPart(bone("Leg.L", {-0.15f, 0.42f, 0}, {0, 0, -4}), Mesh::Capsule(0.12f, 0.85f, 12, 4));
    skin->AddPart(bone("Leg.R", {0.15f, 0.42f, 0}, {0, 0, 4}), Mesh::Capsule(0.12f, 0.85f, 12, 4));
    // Eyes and a crown.
    auto* face = GameObject::Create("Face", root->transform());
    face->layer = kPodiumLayer;
    // The eyes need a renderer of their own, since their dark unlit material differs from the
    // body's. They still follow the head, being attached to the same bone.
    auto* eyes = face->AddComponent<engine::SkinnedMeshRenderer>();
    eyes->SetMaterial(Material::Create(ShaderKind::Unlit, Color(0.06f, 0.06f, 0.08f, 1)));
    // The lookup by name relies on the "Head" bone having been created above as a direct child of
    // the root.
    Transform* head = root->transform()->Find("Head");
    // Negative z faces the podium camera. The eye centres lie about 0.26 from the head's centre,
    // just inside its 0.27 radius, so the small balls bulge out of the surface.
    for (float x : {-0.09f, 0.09f}) eyes->AddPart(head, Mesh::Sphere(0.045f, 10, 8), {x, 0.04f, -0.24f});
    // The crown spans 0.245 to 0.395 above the head's centre, so its rim sinks slightly into the
    // 0.27 ball and leaves no gap.
    GameObject* crown = Piece("Crown", head, Mesh::Cylinder(0.17f, 0.15f, 14), palette::gold, {0, 0.32f, 0});
    crown->GetComponent<engine::MeshRenderer>()->material()->SetFloat("_Emission", 0.3f);
    return skin;
}

GameObject* BuildPodiumStage(Wobbet::UIGameOver& results) {
    GameObject* stage = GameObject::Create("PodiumStage");
    stage->layer = kPodiumLayer;
    stage->transform()->SetPosition(kStage);

    GameObject* mvp = GameObject::Create("Podium", stage->transform());
    mvp->layer = kPodiumLayer;
    Piece("Pedestal", mvp->transform(), Mesh::Cylinder(0.9f, 1.0f, 32), palette::gold, {0, 0.5f, 0});
    Piece("Step", mvp->transform(), Mesh::Cylinder(1.15f, 0.2f, 32), Color(0.96f, 0.96f, 1.0f, 1), {0, 0.1f, 0});
    results.dummyVictoryMesh = Figure(mvp->transform());
    results.dummyMVP = mvp;

    GameObject* camGo = GameObject::Create("PodiumCamera", stage->transform());
    camGo->layer = kPodiumLayer;
    camGo->transform()->SetLocalPosition({0, 2.2f, -7.4f});
    // LookAt takes a world point, hence the added kStage. The stage must already stand in its
    // place, or the camera would be aimed from the wrong spot.
    camGo->transform()->LookAt(kStage + Vector3(0, 2.55f, 0));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->fieldOfView = 33;
    cam->depth = 5;
    // The mask is one bit per layer: 1 << 5 is 32, which leaves out everything but the podium.
    cam->cullingMask = 1 << kPodiumLayer;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.55f, 0.8f, 1.0f, 1);
    cam->rect = engine::Rect(0, kPictureBottom, 1, 1 - kPictureBottom);
    // Confetti over the podium on a victory (part of the victory group).
    GameObject* confetti = GameObject::Create("Confetti", stage->transform());
    confetti->layer = kPodiumLayer;
    confetti->transform()->SetLocalPosition({0, 0.2f, 1.5f});
    // Tips the emitter's +z axis to point straight up.
    confetti->transform()->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    auto* ps = confetti->AddComponent<engine::ParticleSystem>();
    // The preset goes first so that the values set below override it.
    engine::ParticlePresets::Confetti(*ps);
    // A first burst, then a light steady shower round the figure.
    ps->loop = true;
    ps->duration = 1.5f;
    ps->bursts = {{0.0f, 40}};
    ps->rateOverTime = 14.0f;
    ps->startSpeed = {5.0f, 8.0f};
    ps->shapeAngle = 50.0f;
    ps->startSize = {0.1f, 0.18f};
    // The confetti has its own switch: activating the stage alone does not start it, as it also
    // waits for its group.
    confetti->SetActive(false);
    results.victoryGroup.emplace_back(confetti);

    stage->SetActive(false);
    // The field receives the whole stage, not just the camera object, so one switch covers camera,
    // pedestal and figure.
    results.podiumCamera = stage;
    return stage;
}

}  // namespace

Wobbet::UIGameOver* BuildArenaResults() {
    engine::Canvas* canvas = ScreenCanvas("Results", 20);
    // The component sits on the canvas object, not on the panel, so hiding the panel does not
    // deactivate it.
    auto* results = canvas->gameObject()->AddComponent<Wobbet::UIGameOver>();
    results->playerHighlight = Color(0.98f, 0.42f, 0.05f, 1);

    RectTransform* panel = Fill("GameOverPanel", canvas->transform());
    results->gameOver = panel->gameObject();

    // Lower half: an opaque card area under the picture the podium camera draws above it.
    RectTransform* lower = Fill("Lower", panel);
    lower->SetAnchors({0, 0}, {1, kPictureBottom});
    auto* bg = lower->gameObject()->AddComponent<engine::Image>();
    bg->sprite = engine::Sprite::Create(engine::ProceduralTextures::VerticalGradient(
        4, 64, Color(0.16f, 0.2f, 0.45f, 1), Color(0.3f, 0.45f, 0.85f, 1)));
    bg->color = Color::white();

    // Titles over the picture.
    RectTransform* victory = Rect("VictoryTitle", panel, {0.5f, 1}, {0, -40}, {1000, 160});
    results->victoryTitle = Label(victory, "VICTORY!", 120, palette::gold, TextAnchor::MiddleCenter, true, 7, Color(0.5f, 0.25f, 0, 0.85f));
    // Occupies the same spot as the victory title, so the two groups are meant to be shown one at
    // a time. Its height of 210 is exactly the 140 and 70 of the two lines inside.
    RectTransform* defeat = Rect("DefeatTitle", panel, {0.5f, 1}, {0, -40}, {1000, 210});
    Label(Rect("Big", defeat, {0.5f, 1}, {0, 0}, {1000, 140}), "DEFEAT", 120, Color(1, 0.42f, 0.42f, 1),
          TextAnchor::MiddleCenter, true, 7, Color(0.3f, 0, 0, 0.85f));
    Label(Rect("Small", defeat, {0.5f, 0}, {0, 0}, {1000, 70}), "You were knocked out!", 46, palette::white,
          TextAnchor::MiddleCenter, true, 3, Color(0, 0, 0, 0.6f));
    results->victoryGroup.emplace_back(victory->gameObject());
    results->gameOverGroup.emplace_back(defeat->gameObject());

    // The winner's label on a ribbon at the foot of the picture, its kills in a pill at the end.
    RectTransform* ribbon = Rect("WinnerRibbon", panel, {0.5f, kPictureBottom}, {0, 40}, {860, 110});
    Panel(ribbon, palette::gold, 55)->raycastTarget = false;
    results->dummyVictoryName = Label(Rect("WinnerName", ribbon, {0, 0.5f}, {30, 0}, {580, 110}), "#1", 62,
                                      palette::ink, TextAnchor::MiddleCenter, true, 0);
    RectTransform* pill = Rect("WinnerKillsPill", ribbon, {1, 0.5f}, {-16, 0}, {220, 80});
    Panel(pill, Color(0.45f, 0.28f, 0, 0.22f), 40)->raycastTarget = false;
    results->dummyVictoryKills = Label(Fill("WinnerKills", pill), "", 44, palette::ink, TextAnchor::MiddleCenter, true);

    // The list of places #2 to #10.
    RectTransform* list = Rect("ResultsList", panel, {0.5f, kPictureBottom}, {0, -50}, {820, 9 * 62.0f + 40});
    // With the pivot on the top edge, the list hangs downwards from 50 below the picture.
    list->SetPivot({0.5f, 1});
    Panel(list, palette::card, 40)->raycastTarget = false;
    // Index i stands for place i + 2. The three result vectors grow together, so the same index
    // means the same line in each.
    for (int i = 0; i < 9; ++i) {
        // The first row starts at -20 and the last at -516, ending at -578.
        const float y = -20 - 62.0f * static_cast<float>(i);
        RectTransform* place = Rect("Place" + std::to_string(i + 2), list, {0, 1}, {40, y}, {110, 62});
        // The pivot and position change as a pair: the centre of the box is 40 + 110 / 2 = 95
        // across and 62 / 2 = 31 below the row's top, so the label keeps its place.
        place->SetPivot({0.5f, 0.5f});
        place->SetAnchoredPosition({95, y - 31});
        results->ranksResult.emplace_back(Label(place, "#" + std::to_string(i + 2), 40, Color(0.45f, 0.48f, 0.6f, 1),
                                                TextAnchor::MiddleCenter, true));
        RectTransform* name = Rect("Name" + std::to_string(i + 2), list, {0, 1}, {170, y}, {420, 62});
        results->scoresResult.emplace_back(Label(name, "", 42, palette::ink, TextAnchor::MiddleLeft, true));
        // The fighter's kills at the right end of the line.
        RectTransform* kills = Rect("Kills" + std::to_string(i + 2), list, {1, 1}, {-40, y}, {200, 62});
        results->killsResult.emplace_back(
            Label(kills, "", 38, Color(0.36f, 0.39f, 0.5f, 1), TextAnchor::MiddleRight, true));
    }

    auto* restart = TextButton("ResultsRestartButton", panel, {0.5f, 0}, {0, 40}, {560, 130}, "PLAY AGAIN", 60,
                               Color(0.25f, 0.78f, 0.35f, 1));
    results->restartBtns.emplace_back(restart);
    panel->gameObject()->SetActive(false);

    // The stage is a root object outside the canvas, so the panel's active state does not reach
    // it.
    BuildPodiumStage(*results);
    return results;
}

}  // namespace content
