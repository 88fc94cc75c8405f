// Opens a real window (on a virtual X display), draws a lit scene and a 2D overlay, takes a
// screenshot and checks pixels where known things must be.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "WindowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {
GameObject* Solid(const char* name, std::shared_ptr<Mesh> mesh, Color color, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, color));
    return go;
}

struct Shot {
    std::shared_ptr<Texture2D> image;
    // Pixel at logical screen point (x, y): the 1080x1920 screen fills the 540x960 window.
    Color At(Vector2 screen) const {
        return image->GetPixel(static_cast<int>(screen.x * image->width() / 1080.0f),
                               static_cast<int>(screen.y * image->height() / 1920.0f));
    }
};
}  // namespace

using WindowTest = render_test::WindowFixture;

TEST_F(WindowTest, DrawsLitSceneAndOverlayIntoTheScreenshot) {
    render_test::World w;
    auto& rs = RenderSystem::Get();
    rs.SetBackend(window_->CreateBackend());
    ASSERT_TRUE(rs.hasSurface());

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition(Vector3(0, 6, -9));
    camGo->transform()->LookAt(Vector3(0, 0, 0));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<Light>()->shadowStrength = 0.7f;

    Solid("Ground", Mesh::Plane(12, 1), Color(0.30f, 0.80f, 0.35f), Vector3(0, 0, 0));
    Solid("Box", Mesh::Box(Vector3(2, 2, 2)), Color(0.95f, 0.20f, 0.20f), Vector3(0, 1, 0));

    auto badge = ProceduralTextures::RoundedRect(64, 64, 16, Color::white());
    const Rect imageRect(80, 80, 240, 160);
    const Rect textRect(0, 1560, 1080, 240);
    auto draw2d = [&] {
        auto& dl = rs.drawList();
        dl.AddSliced(imageRect, Color(0.15f, 0.35f, 1.0f), badge.get(), Rect(0, 0, 1, 1), Vector4(16, 16, 16, 16), 2.0f);
        TextOptions o;
        o.outlineWidth = 4;
        o.outlineColor = Color(0.08f, 0.08f, 0.2f, 1.0f);
        dl.AddText(*Font::DefaultBold(), "WOBBET", textRect, 160, Color::white(), TextAnchor::MiddleCenter, o);
    };

    const std::string path = (std::filesystem::temp_directory_path() / "wobbet-window-test.png").string();
    std::filesystem::remove(path);
    bool written = false;
    rs.onScreenshot.AddListener([&](const std::string&, bool ok) { written = ok; });
    for (int i = 0; i < 3; ++i) {
        window_->PumpEvents();
        draw2d();
        if (i == 2) rs.RequestScreenshot(path);
        w.Step();
        window_->Swap();
    }
    ASSERT_TRUE(written);
    Shot shot{Texture2D::LoadPng(path)};
    ASSERT_EQ(shot.image->width(), 540);
    ASSERT_EQ(shot.image->height(), 960);

    // The 2D image: the tinted blue panel, sharp at its centre.
    const Color panel = shot.At(imageRect.center());
    EXPECT_GT(panel.b, 0.85f);
    EXPECT_LT(panel.r, 0.3f);
    // The title: white glyph pixels (the letters' strokes) inside its rect, and the outline dark.
    int white = 0, dark = 0;
    for (float x = 200; x < 880; x += 2) {
        const Color c = shot.At(Vector2(x, textRect.center().y));
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        if (c.r < 0.25f && c.g < 0.25f && c.b < 0.35f) ++dark;
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(dark, 5);

    // The sky above everything: light blue, brighter towards the top.
    const Color sky = shot.At(Vector2(540, 1880));
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 0.6f);

    // The box: red where its top and its front face project.
    const Vector3 top = cam->WorldToScreenPoint(Vector3(0, 2, 0));
    const Vector3 front = cam->WorldToScreenPoint(Vector3(0, 1, -1));
    for (const Vector3 p : {top, front}) {
        const Color c = shot.At(Vector2(p.x, p.y));
        EXPECT_GT(c.r, 0.45f) << p.x << "," << p.y;
        EXPECT_LT(c.g, c.r * 0.6f);
    }
    // Lit from above: the top face is brighter than the front face, which faces away from the sun.
    EXPECT_GT(shot.At(Vector2(top.x, top.y)).r, shot.At(Vector2(front.x, front.y)).r);

    // The ground: green; darker in the box's shadow (away from the sun) than in the open.
    const Vector3 lightDir = sun->transform()->forward();
    const Vector3 shaded = Vector3(0, 0, 0) + Vector3(lightDir.x, 0, lightDir.z).normalized() * 1.6f;
    const Vector3 open = Vector3(-4.5f, 0, -2.5f);
    const Vector3 ps = cam->WorldToScreenPoint(shaded), po = cam->WorldToScreenPoint(open);
    const Color inShadow = shot.At(Vector2(ps.x, ps.y)), inSun = shot.At(Vector2(po.x, po.y));
    EXPECT_GT(inSun.g, inSun.r);
    EXPECT_GT(inSun.g, inSun.b);
    EXPECT_LT(inShadow.g, inSun.g * 0.85f);
    if (!std::getenv("WOBBET_KEEP_SCREENSHOT")) std::filesystem::remove(path);
}
