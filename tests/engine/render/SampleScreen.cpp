// Draws a sample arena screen (fighters, hazards, effects, name labels, HUD) and writes it as a
// PNG: `render_sample_screen OUT.png`. Runs on a virtual X display when DISPLAY is unset.
#include <cstdio>
#include <string>

#include "RenderTestSupport.h"
#include "XvfbDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {
// Every call makes a material of its own, so main() can change the gloss or texture of one object
// through sharedMaterial() without touching the others.
GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vector3 at, Quaternion rot = Quaternion::identity()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPositionAndRotation(at, rot);
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, color));
    return go;
}

struct Fighter {
    // Not owned here. The HUD reads its transform on every frame to place the name label, so the
    // object must live as long as the frames are drawn.
    GameObject* root;
    std::string name;
    Color color;
};

// A ragdoll-shaped body: one capsule or sphere per bone, coloured by one material.
Fighter MakeFighter(const std::string& name, Color color, Vector3 at, float yaw, float lean, float scale = 1.0f) {
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPositionAndRotation(at, Quaternion::Euler(lean, yaw, 0));
    // The bones are children of the root, so the scale spreads to their offsets and sizes: at 1.3
    // the head centre moves from 1.88 to about 2.44 above the feet.
    root->transform()->SetLocalScale(Vector3::one() * scale);
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->material()->color = color;
    // Hangs every bone directly on the root, not on one another, so each position and angle below
    // is relative to the fighter as a whole.
    auto bone = [&](const char* n, Vector3 p, Vector3 euler) {
        GameObject* b = GameObject::Create(n, root->transform());
        b->transform()->SetLocalPosition(p);
        b->transform()->SetLocalEulerAngles(euler);
        return b->transform();
    };
    // Both arms share this one mesh; only their bones differ.
    auto limb = Mesh::Capsule(0.11f, 0.62f);
    // Turned 90 degrees about z, so this capsule lies across the body while the torso stands
    // upright.
    skin->AddPart(bone("Pelvis", {0, 0.95f, 0}, {0, 0, 90}), Mesh::Capsule(0.2f, 0.5f));
    skin->AddPart(bone("Torso", {0, 1.32f, 0}, {0, 0, 0}), Mesh::Capsule(0.24f, 0.7f));
    skin->AddPart(bone("Head", {0, 1.88f, 0}, {0, 0, 0}), Mesh::Sphere(0.24f));
    skin->AddPart(bone("ArmL", {-0.38f, 1.38f, 0.05f}, {-20, 0, -35}), limb);
    skin->AddPart(bone("ArmR", {0.38f, 1.38f, 0.05f}, {-60, 0, 30}), limb);
    skin->AddPart(bone("LegL", {-0.14f, 0.42f, 0}, {12, 0, -4}), Mesh::Capsule(0.13f, 0.8f));
    skin->AddPart(bone("LegR", {0.14f, 0.42f, 0}, {-12, 0, 4}), Mesh::Capsule(0.13f, 0.8f));
    return {root, name, color};
}
}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "sample-screen.png";
    // Comes before the window, which needs a display to open on, and as the earlier local it is
    // also destroyed after it.
    render_test::XvfbDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "no display: %s\n", display.why().c_str());
        return 1;
    }
    std::string error;
    auto window = Window::Open(WindowSettings{}, error);
    if (!window) {
        std::fprintf(stderr, "cannot open a window: %s\n", error.c_str());
        return 1;
    }
    // Lives outside the block below, so the result survives the engine's end and can be returned
    // after the window is closed.
    int rc = 0;
    {
        // The block makes the engine end before the window does. World also sets the 1080x1920
        // logical screen that the HUD coordinates below are laid out in.
        render_test::World w;
        auto& rs = RenderSystem::Get();
        rs.SetBackend(window->CreateBackend());

        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        auto* cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = 50;
        camGo->transform()->SetPosition(Vector3(0, 11, -12.5f));
        camGo->transform()->LookAt(Vector3(0, 0.5f, 0.8f));
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(55, -35, 0));
        sun->AddComponent<Light>();

        // The arena: a round island on the water, a ring of posts, a spinning hammer.
        auto water = Solid("Water", Mesh::Plane(80, 1), Color(0.25f, 0.65f, 0.95f), Vector3(0, -0.6f, 0));
        water->GetComponent<MeshRenderer>()->sharedMaterial()->SetFloat("_Glossiness", 0.8f);
        // One unit high and centred at -0.5, so its top is at y = 0, the level the fighters stand
        // on, with the water at -0.6 below it.
        auto island = Solid("Island", Mesh::Cylinder(7.0f, 1.0f, 64), Color(1.0f, 0.86f, 0.55f), Vector3(0, -0.5f, 0));
        auto checker = ProceduralTextures::Checker(256, 32, Color(1, 1, 1), Color(0.9f, 0.92f, 0.95f));
        checker->filterMode = FilterMode::Bilinear;
        island->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture = checker;
        island->GetComponent<MeshRenderer>()->sharedMaterial()->mainTextureScale = Vector2(3, 3);
        for (int i = 0; i < 10; ++i) {
            // Ten posts 36 degrees apart close the circle. Their radius of 6.5 plus 0.25 for the
            // post itself stays inside the island's 7.
            const float a = i * 36.0f * Mathf::Deg2Rad;
            Solid("Post", Mesh::Cylinder(0.25f, 1.2f), i % 2 ? Color(1, 0.35f, 0.4f) : Color::white(),
                  Vector3(std::cos(a) * 6.5f, 0.6f, std::sin(a) * 6.5f));
        }
        Solid("Hammer", Mesh::Box(Vector3(5.5f, 0.5f, 0.5f)), Color(0.55f, 0.4f, 1.0f), Vector3(-2.5f, 0.5f, 2.5f),
              Quaternion::Euler(0, 30, 0));
        // Shares its x and z with the hammer, so the bar passes through it.
        Solid("Pivot", Mesh::Cylinder(0.45f, 1.4f), Color(0.35f, 0.3f, 0.6f), Vector3(-2.5f, 0.6f, 2.5f));
        Solid("Crate", Mesh::Box(Vector3(1.1f, 1.1f, 1.1f)), Color(1.0f, 0.65f, 0.2f), Vector3(3.8f, 0.55f, 2.8f),
              Quaternion::Euler(0, 20, 0));
        Solid("Ball", Mesh::Sphere(0.6f), Color(0.2f, 0.85f, 0.55f), Vector3(4.2f, 0.6f, -2.5f));

        std::vector<Fighter> fighters = {
            MakeFighter("Player", Color(0.2f, 0.55f, 1.0f), Vector3(0, 0, -1.5f), 20, 0, 1.3f),
            MakeFighter("Pip", Color(1.0f, 0.3f, 0.35f), Vector3(1.6f, 0, 0.4f), -140, -15),
            MakeFighter("Mojo", Color(1.0f, 0.8f, 0.15f), Vector3(-3.2f, 0, -0.8f), 60, 0),
            MakeFighter("Zazu", Color(0.3f, 0.85f, 0.4f), Vector3(2.8f, 0, 4.2f), 200, 0),
            MakeFighter("Kiki", Color(0.85f, 0.4f, 1.0f), Vector3(-4.0f, 0, 3.8f), 120, 0),
        };
        // A blow lands: sparks and a puff on the victim, confetti far back.
        ParticlePresets::Spawn("Impact", Vector3(1.2f, 1.4f, 0.1f));
        ParticlePresets::Spawn("Sparks", Vector3(1.2f, 1.4f, 0.1f));
        ParticlePresets::Spawn("Confetti", Vector3(0, 0.5f, 6.0f));

        const auto& bold = *Font::DefaultBold();
        // These textures are held here for the whole loop because the HUD hands only raw pointers
        // to the draw list.
        auto pill = ProceduralTextures::RoundedRect(96, 96, 40, Color::white());
        auto dot = ProceduralTextures::Circle(256, Color::white());
        auto ring = ProceduralTextures::Ring(256, 14, Color::white());
        // Matches the pill's corner radius of 40. In a 96 pixel texture that leaves 16 pixels in
        // the middle to stretch, so the round corners keep their shape in a wide box.
        const Vector4 border(40, 40, 40, 40);
        // Called again before each step, so labels are placed from the transforms and camera as
        // they are at that moment.
        auto hud = [&] {
            auto& dl = rs.drawList();
            TextOptions shadow;
            shadow.outlineWidth = 5;
            shadow.outlineColor = Color(0.05f, 0.1f, 0.25f, 0.85f);
            // Name labels over the fighters' heads, facing the camera.
            for (const Fighter& f : fighters) {
                // The point is in the fighter's own space, so lean and scale carry over. The head
                // ends at 1.88 + 0.24 = 2.12, which puts the label 0.33 above it, or about 0.43
                // for the player at scale 1.3.
                const Vector3 head = f.root->transform()->TransformPoint(Vector3(0, 2.45f, 0));
                const Vector3 s = cam->WorldToScreenPoint(head);
                // A point at or behind the camera has no usable screen position and would put the
                // label in a wrong place.
                if (s.z <= 0) continue;
                // The box is 400x60 with its middle on the projected point, so the centred name
                // sits right on it.
                dl.AddText(bold, f.name, Rect(s.x - 200, s.y - 30, 400, 60), 40, Color::white(), TextAnchor::MiddleCenter, shadow);
            }
            // Level label and the kill tally.
            dl.AddSliced(Rect(340, 1720, 400, 110), Color(0, 0, 0, 0.35f), pill.get(), Rect(0, 0, 1, 1), border, 1.0f);
            dl.AddText(bold, "LEVEL 3", Rect(340, 1720, 400, 110), 64, Color::white(), TextAnchor::MiddleCenter, shadow);
            dl.AddSliced(Rect(60, 1740, 200, 80), Color(1, 0.3f, 0.35f), pill.get(), Rect(0, 0, 1, 1), border, 0.8f);
            dl.AddText(bold, "\u2620 2", Rect(60, 1740, 200, 80), 52, Color::white(), TextAnchor::MiddleCenter);
            // The attack button and the joystick.
            dl.AddQuad(Rect(760, 150, 260, 260), Color(0, 0, 0, 0.25f), dot.get());
            dl.AddQuad(Rect(770, 170, 240, 240), Color(1.0f, 0.45f, 0.2f), dot.get());
            dl.AddText(bold, "HIT!", Rect(770, 170, 240, 240), 72, Color::white(), TextAnchor::MiddleCenter, shadow);
            dl.AddQuad(Rect(60, 110, 380, 380), Color(1, 1, 1, 0.35f), ring.get());
            dl.AddQuad(Rect(60, 110, 380, 380), Color(1, 1, 1, 0.12f), dot.get());
            // The knob's centre (275, 345) is off the ring's (250, 300), so the stick looks
            // pushed.
            dl.AddQuad(Rect(200, 270, 150, 150), Color(1, 1, 1, 0.9f), dot.get());
            // A round timer filling clockwise.
            dl.AddRadialFill(Rect(880, 1730, 110, 110), Color(1, 1, 1, 0.9f), dot.get(), Rect(0, 0, 1, 1), 0.7f,
                             FillOrigin360::Top, true);
        };
        // Stays false if no screenshot is ever reported, so that case also ends with exit code 1.
        bool written = false;
        rs.onScreenshot.AddListener([&](const std::string&, bool ok) { written = ok; });
        // The steps before the last let the particles spread: with the first at t = 0 on a 60 Hz
        // clock, the fourteenth runs at 13/60, about 0.22 s.
        for (int i = 0; i < 14; ++i) {
            window->PumpEvents();
            hud();
            // Asked for before Step(), so the picture is taken from the frame that this step
            // renders, with the HUD already queued.
            if (i == 13) rs.RequestScreenshot(out);
            w.Step();
            window->Swap();
        }
        rc = written ? 0 : 1;
        // The backend was made by the window, so the render system lets go of it before the engine
        // ends and the window closes.
        rs.SetBackend(nullptr);
    }
    window.reset();
    return rc;
}
