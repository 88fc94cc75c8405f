/*
 * Checks what a frame leaves behind for inspection, along with the meshes and textures that feed
 * it. The render system tests build a small World, call Step and read the last frame, the last
 * draw list or reported warnings, with no window open. The mesh and texture tests need no World:
 * they look at vertex data, pixels and files directly. Sprites, listeners and temporary files
 * reach beyond a single test, so order and clean-up matter.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cstdio>

#include "RenderTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

using namespace engine;

TEST(RenderSystem, DrawListIsKeptForInspectionAndClearedForTheNextFrame) {
    render_test::World w;
    auto& rs = RenderSystem::Get();
    // The tag goes to the next item added, so the text gets it and the quad after it does not.
    rs.drawList().SetNextTag("Title");
    rs.drawList().AddText(*Font::Default(), "WOBBET", Rect(0, 1500, 1080, 200), 120, Color::white());
    rs.drawList().AddQuad(Rect(100, 100, 200, 200), Color::red());
    // Ending the frame hands the filled list over as the last one and leaves the current list
    // empty for new drawing.
    w.Step();
    EXPECT_TRUE(rs.drawList().empty());
    ASSERT_EQ(rs.lastDrawList().items().size(), 2u);
    EXPECT_EQ(rs.lastDrawList().FindText("WOBBET")->tag, "Title");
    // The point lies inside the quad, which covers 100 to 300 on both axes. The text starts at y =
    // 1500, so only one item is hit.
    EXPECT_EQ(rs.lastDrawList().ItemsAt(Vector2(150, 150)).size(), 1u);
    EXPECT_EQ(rs.lastFrame().ui, &rs.lastDrawList());
    // Nothing was drawn in this frame, so its empty list replaces the earlier one.
    w.Step();
    EXPECT_TRUE(rs.lastDrawList().empty());
}

TEST(RenderSystem, HeadlessScreenshotIsReportedNotWritten) {
    render_test::World w;
    auto& rs = RenderSystem::Get();
    std::vector<std::string> warnings;
    // The listener captures a local vector by reference, so the token is needed to remove it
    // before the vector goes out of scope.
    int token = Debug::AddListener([&](LogLevel l, const std::string& t) {
        if (l == LogLevel::Warning) warnings.push_back(t);
    });
    // Both flags start at the opposite of what is expected, so neither check can pass unless the
    // callback ran.
    bool reported = false, written = true;
    rs.onScreenshot.AddListener([&](const std::string&, bool ok) { reported = true; written = ok; });
    rs.RequestScreenshot("/tmp/never-written.png");
    w.Step();
    Debug::RemoveListener(token);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(written);
    EXPECT_FALSE(rs.screenshotPending());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("without a window"), std::string::npos);
}

TEST(RenderSystem, RenderersContributeTheirDraws) {
    render_test::World w;
    GameObject::Create("Camera")->AddComponent<Camera>()->transform()->SetPosition(Vector3(0, 1, -8));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 1.2f;

    // A two-bone body: one capsule per bone, one shared material instance.
    GameObject* body = GameObject::Create("Fighter");
    GameObject* head = GameObject::Create("Head", body->transform());
    head->transform()->SetLocalPosition(Vector3(0, 1.5f, 0));
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    // Each part is a mesh tied to a bone's transform, with an optional offset in that bone's
    // space. The body's part uses none.
    skin->AddPart(body->transform(), Mesh::Capsule(0.3f, 1.2f));
    skin->AddPart(head->transform(), Mesh::Sphere(0.25f), Vector3(0, 0.1f, 0));
    // Colouring the renderer's material once must colour both parts, as the shared pointer and the
    // blue checks below confirm.
    skin->material()->color = Color::blue();

    auto tex = Texture2D::Create(64, 32, Color32(255, 255, 255, 255));
    auto sprite = Sprite::Create(tex, Rect(0, 0, 64, 32), Vector2(0.5f, 0), 32, "bar");
    Sprites::Register(sprite);
    GameObject* bar = GameObject::Create("Bar");
    bar->transform()->SetPosition(Vector3(0, 2.5f, 0));
    auto* sr = bar->AddComponent<SpriteRenderer>();
    sr->sprite = Sprites::Find("bar");
    sr->material()->SetFloat("_Horizontal", 0.25f);

    w.Step();
    const RenderFrame& f = RenderSystem::Get().lastFrame();
    EXPECT_TRUE(f.light.present);
    EXPECT_FLOAT_EQ(f.light.intensity, 1.2f);
    EXPECT_NEAR(f.light.direction.magnitude(), 1.0f, 1e-4f);
    ASSERT_EQ(f.passes.size(), 1u);
    const CameraPass& p = f.passes[0];
    // One skinned renderer yields one opaque draw per part, in the order the parts were added.
    ASSERT_EQ(p.opaque.size(), 2u);
    EXPECT_EQ(p.opaque[0].material, p.opaque[1].material);
    EXPECT_EQ(p.opaque[1].material->color, Color::blue());
    EXPECT_NEAR(p.opaque[1].model.m[13], 1.6f, 1e-4f);  // head bone + part offset
    ASSERT_EQ(p.transparent.size(), 1u);
    const DrawCall& s = p.transparent[0];
    EXPECT_EQ(s.texture, tex.get());
    EXPECT_FLOAT_EQ(s.material->GetFloat("_Horizontal"), 0.25f);
    // 64x32 texels at 32 per unit: 2 x 1 units, pivot at the bottom centre.
    EXPECT_NEAR(s.model.m[0], 2.0f, 1e-4f);
    // The matrix places the middle of the quad, not its pivot. With the pivot at the bottom and a
    // height of 1 unit, the middle is at 2.5 + 0.5 = 3.0.
    EXPECT_NEAR(s.model.m[13], 3.0f, 1e-4f);
    // The shared default sprite material is untouched by the instance change.
    auto* plain = GameObject::Create("Plain")->AddComponent<SpriteRenderer>();
    EXPECT_FALSE(plain->sharedMaterial());

    // Inactive bones drop out; destroyed bones too.
    head->SetActive(false);
    w.Step();
    EXPECT_EQ(RenderSystem::Get().lastFrame().passes[0].opaque.size(), 1u);
    // Sprites are registered by name outside the World, so this one is taken out again for the
    // tests that follow.
    Sprites::Remove("bar");
}

TEST(Mesh, ProceduralShapesAreClosedAndFaceOutwards) {
    const std::shared_ptr<Mesh> shapes[] = {Mesh::Box(Vector3(1, 2, 3)), Mesh::Sphere(0.5f), Mesh::Capsule(0.3f, 2.0f),
                                            Mesh::Cylinder(0.5f, 1.0f)};
    for (const auto& m : shapes) {
        SCOPED_TRACE(m->name);
        // Every vertex needs its own normal and texture coordinate, because all three arrays are
        // read with the same index.
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        ASSERT_EQ(m->uvs.size(), m->vertices.size());
        ASSERT_EQ(m->triangles.size() % 3, 0u);
        // Outward winding: every face's cross product points away from the centre, and the
        // signed volume is positive.
        double volume = 0;
        for (size_t i = 0; i < m->triangles.size(); i += 3) {
            const Vector3 a = m->vertices[m->triangles[i]], b = m->vertices[m->triangles[i + 1]], c = m->vertices[m->triangles[i + 2]];
            // Each triangle forms a tetrahedron with the origin, and this is its signed volume.
            // Over a closed mesh the terms add up to the enclosed volume, which is positive when
            // the faces wind outwards and negative when they wind inwards.
            volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
        }
        EXPECT_GT(volume, 0.0);
    }
    // Box takes full edge lengths, so the size comes back as 3. For the capsule, the height
    // includes both caps: 2.0 in total gives an extent of 1.0, which is half the size.
    EXPECT_NEAR(Mesh::Box(Vector3(1, 2, 3))->bounds().size().z, 3.0f, 1e-5f);
    EXPECT_NEAR(Mesh::Capsule(0.3f, 2.0f)->bounds().extents.y, 1.0f, 1e-5f);
    // A capsule shorter than its two caps becomes a sphere rather than folding inside out.
    EXPECT_NEAR(Mesh::Capsule(0.5f, 0.2f)->bounds().extents.y, 0.5f, 1e-5f);
    // Four divisions a side make 5 x 5 = 25 vertices, and a width of 10 gives an extent of 5.
    const auto plane = Mesh::Plane(10, 4);
    EXPECT_EQ(plane->vertices.size(), 25u);
    EXPECT_NEAR(plane->bounds().extents.x, 5.0f, 1e-5f);
}

TEST(Texture2D, PngRoundTripKeepsRowsAndBadFilesAreClearErrors) {
    // Bottom-left texel red, top-left green: files store the top row first, textures the bottom.
    auto t = Texture2D::Create(3, 2, Color32(0, 0, 255, 255));
    t->SetPixel(0, 0, Color32(255, 0, 0, 255));
    // The half-transparent alpha shows that the file keeps the fourth channel as well.
    t->SetPixel(0, 1, Color32(0, 255, 0, 128));
    t->SetPixel(9, 9, Color32(1, 2, 3, 4));  // outside: ignored
    const std::string path = ::testing::TempDir() + "wobbet-texture-roundtrip.png";
    ASSERT_TRUE(t->SavePng(path));
    auto back = Texture2D::LoadPng(path);
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    // Rows written or read the wrong way up would swap the red and green texels and fail here.
    EXPECT_EQ(back->pixels(), t->pixels());
    // The centre of a 3 x 2 texture falls on the middle column, halfway between the two rows. Both
    // texels there are blue, so the blend is fully blue.
    const Color mid = back->GetPixelBilinear(0.5f, 0.5f);
    EXPECT_NEAR(mid.b, 1.0f, 1e-3f);

    const std::string junk = ::testing::TempDir() + "wobbet-not-a.png";
    FILE* f = std::fopen(junk.c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_THROW(Texture2D::LoadPng(junk), std::runtime_error);
    EXPECT_THROW(Texture2D::LoadPng("/nonexistent/x.png"), std::runtime_error);
    // A 2 x 2 texture needs four texels, so three must be refused rather than read past the end.
    EXPECT_THROW(Texture2D::FromPixels(2, 2, std::vector<Color32>(3)), std::invalid_argument);
    std::remove(path.c_str());
    std::remove(junk.c_str());
}

// A texture made when needed costs nothing until something reads it; then it holds exactly the
// texels an eager one does, whichever read comes first.
TEST(Texture2D, MadeWhenNeededMatchesTheEagerOneOnFirstRead) {
    // Counts generator calls. A 4 x 2 texture takes exactly 8, one for each texel.
    int calls = 0;
    // The lazy textures call this later, on first read, so the counter it refers to must still be
    // alive then.
    auto f = [&calls](int x, int y) {
        ++calls;
        return Color(static_cast<float>(x) / 4.0f, static_cast<float>(y) / 2.0f, 0.5f, 1.0f);
    };
    const auto eager = Texture2D::Generate(4, 2, f);
    // The eager texture has already run the generator, so the count starts over before the lazy
    // ones are tried.
    calls = 0;
    using Read = std::function<void(Texture2D&)>;
    // Three ways to touch the texels first: all of them, a single one, and a read followed by a
    // write. Even the single read has to fill the whole texture, hence the 8 calls each time.
    for (const Read& read :
         {Read([](Texture2D& t) { (void)t.pixels(); }), Read([](Texture2D& t) { (void)t.GetPixel(1, 1); }),
          Read([](Texture2D& t) { t.SetPixel(0, 0, t.GetPixel(0, 0)); })}) {
        auto lazy = Texture2D::GenerateWhenNeeded(4, 2, f);
        // The size is known from the arguments, so asking for it must not run the generator.
        EXPECT_EQ(lazy->width(), 4);
        EXPECT_EQ(lazy->height(), 2);
        EXPECT_FALSE(lazy->materialized());
        EXPECT_EQ(calls, 0);
        read(*lazy);
        EXPECT_TRUE(lazy->materialized());
        EXPECT_EQ(calls, 8);
        // This second read has to reuse the stored texels, which the unchanged count after it
        // proves.
        EXPECT_EQ(lazy->pixels(), eager->pixels());
        EXPECT_EQ(calls, 8) << "made once";
        // The next round begins by expecting zero calls from an untouched texture.
        calls = 0;
    }
}
