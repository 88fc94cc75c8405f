/*
 * Checks camera projection, the choice of the main camera and the passes a frame is made of. Each
 * test first creates a render_test::World, then cameras and objects; projection is asked of the
 * camera directly, while drawing needs World::Step(), whose result is read from RenderSystem's
 * last frame. Screen points have their origin at the bottom left and carry the distance along the
 * view axis in z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {
// The default tag makes the camera a candidate for Camera::main(); tests pass "Untagged" to keep
// one out.
Camera* MakeCamera(const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Camera");
    go->tag = tag;
    return go->AddComponent<Camera>();
}
void ExpectNear(Vector3 a, Vector3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Camera, PerspectiveProjectsToScreenPixels) {
    render_test::World w;
    Camera* cam = MakeCamera();
    cam->transform()->SetPosition(Vector3(0, 1, -10));
    // The point straight ahead lands in the middle of the 1080x1920 screen, z = distance.
    ExpectNear(cam->WorldToScreenPoint(Vector3(0, 1, 0)), Vector3(540, 960, 10), 1e-3f);
    // At the top edge of a 60 degree view: tan(30) * distance above the axis.
    const float top = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    // `top` is about 5.77, so this point lies at y = 6.77 and lands on the upper edge, pixel row
    // 1920.
    ExpectNear(cam->WorldToScreenPoint(Vector3(0, 1 + top, 0)), Vector3(540, 1920, 10), 1e-2f);
    // +x is to the right on screen.
    EXPECT_GT(cam->WorldToScreenPoint(Vector3(1, 1, 0)).x, 540.0f);
    // Behind the camera: negative depth.
    EXPECT_LT(cam->WorldToScreenPoint(Vector3(0, 1, -20)).z, 0.0f);

    // Round trips and rays through the same pixel.
    const Vector3 p(2.5f, -1.0f, 7.0f);
    // s.z holds the depth, without which ScreenToWorldPoint could not tell the points along one
    // pixel's ray apart.
    const Vector3 s = cam->WorldToScreenPoint(p);
    ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
    const Ray ray = cam->ScreenPointToRay(Vector2(s.x, s.y));
    // Measured from the ray's own origin, so the check holds wherever along the line the ray
    // starts.
    const Vector3 toP = (p - ray.origin).normalized();
    ExpectNear(ray.direction, toP, 1e-4f);

    // Turned to look down: the forward axis follows the transform.
    cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    // A turn of 90 degrees about x points the view along -y; from y = 1 the point at y = -9 is 10
    // units ahead.
    ExpectNear(cam->WorldToScreenPoint(Vector3(0, -9, -10)), Vector3(540, 960, 10), 1e-3f);
}

TEST(Camera, OrthographicSizeIsHalfTheViewHeight) {
    render_test::World w;
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 8;
    cam->transform()->SetPosition(Vector3(0, 0, -10));
    // Size 8 puts the top edge 8 units above the axis. Depth is 3 - (-10) = 13 and does not affect
    // the screen position.
    ExpectNear(cam->WorldToScreenPoint(Vector3(0, 8, 3)), Vector3(540, 1920, 13), 1e-3f);
    // Half the width is 8 * 1080 / 1920 = 4.5 units, which reaches the right edge at 1080.
    ExpectNear(cam->WorldToScreenPoint(Vector3(8 * 1080.0f / 1920.0f, 0, 0)), Vector3(1080, 960, 10), 1e-2f);
    const Ray r = cam->ScreenPointToRay(Vector2(1080, 960));
    // Orthographic rays are parallel, so even one at the screen edge points straight ahead.
    ExpectNear(r.direction, Vector3::forward(), 1e-5f);

    // A half-screen viewport maps into its own pixels.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    // The right half covers pixels 540 to 1080, so the view axis moves to their middle, 810.
    EXPECT_NEAR(cam->WorldToScreenPoint(Vector3(0, 0, 0)).x, 810.0f, 1e-2f);
}

TEST(Camera, DegenerateCamerasDrawNothingAndStayFinite) {
    render_test::World w;
    Camera* cam = MakeCamera();
    auto box = GameObject::Create("Box");
    box->AddComponent<MeshFilter>()->sharedMesh = Mesh::Box();
    box->AddComponent<MeshRenderer>();
    cam->transform()->SetPosition(Vector3(0, 0, -5));

    // `size` matters only to the orthographic rows and `fov` only to the perspective ones.
    struct Case {
        const char* what;
        bool orthographic;
        float size, fov;
        int screenW, screenH;
    };
    const Case cases[] = {
        {"orthographic size 0", true, 0, 60, 1080, 1920},
        {"negative orthographic size", true, -2, 60, 1080, 1920},
        {"field of view 0", false, 5, 0, 1080, 1920},
        {"zero-width screen", false, 5, 60, 0, 1920},
        {"zero-sized screen", true, 5, 60, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->orthographic = c.orthographic;
        cam->orthographicSize = c.size;
        cam->fieldOfView = c.fov;
        Screen::SetSize(c.screenW, c.screenH);
        EXPECT_FALSE(cam->drawsSomething());
        w.Step();
        // The box is in front of the camera, so a missing pass comes from the camera and not from
        // an empty scene.
        EXPECT_TRUE(RenderSystem::Get().lastFrame().passes.empty());
        const Vector3 s = cam->WorldToScreenPoint(Vector3(1, 2, 3));
        const Vector3 back = cam->ScreenToWorldPoint(Vector3(10, 10, 4));
        const Ray r = cam->ScreenPointToRay(Vector2(10, 10));
        // These conversions have no meaningful answer here; what counts is that no division by
        // zero leaks out as infinity or NaN.
        for (float v : {s.x, s.y, s.z, back.x, back.y, back.z, r.direction.x, r.direction.z, cam->aspect()}) {
            EXPECT_TRUE(std::isfinite(v));
        }
        // The ray falls back to the forward axis, +z for this unrotated camera.
        EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
    }
    // Restored: it draws the box again.
    Screen::SetSize(1080, 1920);
    // The last row left the camera orthographic, so a positive size and a real screen are enough
    // to draw again.
    cam->orthographicSize = 5;
    w.Step();
    ASSERT_EQ(RenderSystem::Get().lastFrame().passes.size(), 1u);
    EXPECT_EQ(RenderSystem::Get().lastFrame().passes[0].opaque.size(), 1u);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCamera) {
    render_test::World w;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("Untagged");
    Camera* a = MakeCamera();
    Camera* b = MakeCamera();
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    // An inactive object rules its camera out just like a disabled component. The untagged one,
    // though created first, is not used as a substitute.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::main(), a);
    Object::Destroy(a->gameObject());
    // The step lets the destruction take effect before the cameras are queried.
    w.Step();
    EXPECT_EQ(Camera::main(), nullptr);
    // b is missing as well, because its object is still inactive.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

TEST(Camera, PassesFollowDepthLayersAndTransparency) {
    render_test::World w;
    Camera* front = MakeCamera();
    front->depth = 5;
    // Bit 3 alone, so this camera sees layer 3 and nothing else.
    front->cullingMask = 1 << 3;
    Camera* back = MakeCamera("Untagged");
    // Lower depth draws first: -1 comes before 5, although this camera was created later.
    back->depth = -1;
    back->transform()->SetPosition(Vector3(0, 0, -10));

    auto add = [](const char* name, int layer, ShaderKind kind, float z) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(Vector3(0, 0, z));
        go->AddComponent<MeshFilter>()->sharedMesh = Mesh::Sphere();
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(kind));
        return go;
    };
    // Seen from z = -10, NearGlass is 8 away and FarGlass 14. FarGlass is added second yet must be
    // drawn first, so insertion order cannot pass for sorting.
    add("Solid", 0, ShaderKind::Lit, 0);
    add("NearGlass", 0, ShaderKind::Transparent, -2);
    add("FarGlass", 0, ShaderKind::Transparent, 4);
    add("Overlay", 3, ShaderKind::Unlit, 0);
    w.Step();
    const RenderFrame& f = RenderSystem::Get().lastFrame();
    ASSERT_EQ(f.passes.size(), 2u);
    EXPECT_EQ(f.passes[0].camera, back);
    ASSERT_EQ(f.passes[0].opaque.size(), 2u);  // everything but the transparent two
    ASSERT_EQ(f.passes[0].transparent.size(), 2u);
    // Back to front.
    EXPECT_EQ(f.passes[0].transparent[0].renderer->name(), "FarGlass");
    // Overlay appears in both passes, since the back camera's mask was left at its default.
    EXPECT_EQ(f.passes[1].camera, front);
    ASSERT_EQ(f.passes[1].opaque.size(), 1u);
    EXPECT_EQ(f.passes[1].opaque[0].renderer->name(), "Overlay");
}
