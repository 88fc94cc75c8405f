// Merging moving draws into one world-space mesh a frame, the stand-in meshes of the cheap tiers,
// the blob shadows under moving things, and the normals of both drawing paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/BlobShadows.h"
#include "engine/render/DrawBake.h"
#include "engine/render/DynamicBatcher.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlProgram.h"

using engine::Color;
using engine::DrawCall;
using engine::Matrix4x4;
using engine::Mesh;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Makes a distinct pointer for each small number, to serve as an identity only. Nothing lives at
// that address, so it must never be dereferenced. Zero gives null.
const engine::Renderer* FakeRenderer(std::uintptr_t n) {
    return reinterpret_cast<const engine::Renderer*>(n * 64);
}

// Sums over whatever meshes the draws point to, merged or not, so the total before and after a
// merge can be compared.
std::size_t Triangles(const std::vector<DrawCall>& draws) {
    std::size_t n = 0;
    for (const DrawCall& d : draws) n += d.mesh->triangles.size() / 3;
    return n;
}

// Two fighters' limbs in their own colours (same material state), and a glossy piece that is not.
struct Limbs {
    std::shared_ptr<Mesh> capsule = Mesh::Capsule(0.1f, 0.8f, 14, 4);
    std::shared_ptr<engine::Material> red = engine::Material::Create(engine::ShaderKind::Lit, Color(1, 0, 0, 1));
    std::shared_ptr<engine::Material> blue = engine::Material::Create(engine::ShaderKind::Lit, Color(0, 0, 1, 1));
    // Built in a lambda so that the gloss is set before any draw refers to the material. That
    // value is what keeps this piece out of the merge.
    std::shared_ptr<engine::Material> shiny = [] {
        auto m = engine::Material::Create(engine::ShaderKind::Lit, Color(1, 1, 1, 1));
        m->SetFloat("_Glossiness", 0.9f);
        return m;
    }();

    // The draw holds raw pointers to the mesh and material, so the Limbs object has to outlive
    // every list made from it.
    DrawCall Draw(const engine::Material* m, Matrix4x4 model, std::uintptr_t renderer) const {
        DrawCall d;
        d.mesh = capsule.get();
        d.material = m;
        d.model = model;
        d.renderer = FakeRenderer(renderer);
        return d;
    }
    // Returns a new list on each call because Process rewrites the one it is given.
    std::vector<DrawCall> Frame() const {
        return {Draw(red.get(), Matrix4x4::Translate({-3, 0, 0}), 1),
                Draw(blue.get(), Matrix4x4::Translate({3, 0, 0}), 2),
                Draw(shiny.get(), Matrix4x4::Translate({0, 5, 0}), 3)};
    }
};

// Every triangle winds clockwise seen from outside: its winding normal agrees with its vertices'.
bool FrontFacesOutward(const Mesh& m) {
    for (std::size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const auto a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        // The cross product of two edges gives the normal implied by the winding, and the sum of
        // the three vertex normals gives the intended side. A triangle with no area yields zero
        // and passes.
        const Vector3 cross = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        if (Vector3::Dot(cross, m.normals[a] + m.normals[b] + m.normals[c]) < 0) return false;
    }
    return true;
}

}  // namespace

TEST(DynamicBatcher, MovingDrawsOfOneStateMergeInWorldSpaceWithTheirColours) {
    Limbs s;
    engine::DynamicBatcher b;
    for (int frame = 0; frame < 2; ++frame) {  // rebuilt every frame, the same each time
        std::vector<DrawCall> draws = s.Frame();
        const DrawCall* mergedAlready = nullptr;
        draws.push_back(s.Draw(s.red.get(), Matrix4x4::identity(), 0));
        draws.back().renderer = nullptr;  // a static batch: never merged again
        // Process edits the list in place and here reports one merged draw. Four draws go in and
        // three come out: red and blue become one, while the glossy and static ones stay.
        EXPECT_EQ(b.Process(draws, false), 1);
        ASSERT_EQ(draws.size(), 3u) << "the glossy piece and the static batch alone, the two limbs as one";
        // All four inputs use the same capsule, so four capsules' worth of triangles must remain.
        // Merging may regroup geometry but not lose or repeat it.
        EXPECT_EQ(Triangles(draws), 4 * s.capsule->triangles.size() / 3);
        // The untouched draws still point at the shared capsule, so the one with a different mesh
        // is the merged draw.
        for (const DrawCall& d : draws)
            if (d.mesh != s.capsule.get()) mergedAlready = &d;
        ASSERT_NE(mergedAlready, nullptr);
        const DrawCall& m = *mergedAlready;
        EXPECT_EQ(m.renderer, nullptr);
        EXPECT_EQ(m.material->color, Color::white()) << "colours are in the vertices";
        const engine::Bounds bounds = m.mesh->bounds();
        // The limbs stand at x = -3 and x = 3 with a radius of 0.1, so world-space vertices reach
        // from -3.1 to 3.1. Vertices left in local space would span only 0.2.
        EXPECT_NEAR(bounds.min().x, -3.1f, 1e-4f);
        EXPECT_NEAR(bounds.max().x, 3.1f, 1e-4f);
        // The red limb's vertices red, the blue one's blue.
        for (std::size_t i = 0; i < m.mesh->vertices.size(); ++i) {
            // The two limbs lie wholly on opposite sides of x = 0, so the sign of x tells which
            // one a vertex came from.
            const engine::Color32 c = m.mesh->colors[i];
            if (m.mesh->vertices[i].x < 0)
                ASSERT_EQ(c, engine::Color32(255, 0, 0, 255));
            else
                ASSERT_EQ(c, engine::Color32(0, 0, 255, 255));
        }
    }
}

TEST(DynamicBatcher, CheapTiersMergeTheLighterStandIns) {
    Limbs s;
    // Stops the test here if there is no lighter mesh, since the next line dereferences it.
    ASSERT_NE(s.capsule->lowDetail, nullptr);
    const Mesh& lite = *s.capsule->lowDetail;
    EXPECT_LT(lite.triangles.size() * 2, s.capsule->triangles.size()) << "well under half the triangles";
    const engine::Bounds full = s.capsule->bounds(), small = lite.bounds();
    EXPECT_NEAR((full.size() - small.size()).magnitude(), 0.0f, 0.02f) << "the same shape's size";
    EXPECT_TRUE(FrontFacesOutward(lite));

    engine::DynamicBatcher b;
    std::vector<DrawCall> draws = s.Frame();
    // Passing true selects the low-detail meshes. The glossy piece merges with nothing but must
    // still be switched.
    b.Process(draws, true);
    // Three draws went in, so three light capsules' triangles must come out.
    EXPECT_EQ(Triangles(draws), 3 * lite.triangles.size() / 3) << "the merged limbs and the lone piece alike";
}

TEST(DrawBake, AMirroredPieceKeepsItsFrontFacesOutwardAndNormalsMatchTheDrawnPath) {
    auto box = Mesh::Box(Vector3(1, 2, 3));
    auto mat = engine::Material::Create(engine::ShaderKind::Lit, Color(1, 1, 1, 1));
    // Turned, stretched, and one of them mirrored.
    const Quaternion turn = Quaternion::Euler(20, -35, 50);
    // The second scale has a negative determinant, -1 * 2 * 0.5 = -1, which turns triangles inside
    // out. BakeDraw has to reverse their winding to pass the outward check. The uneven scale
    // matters as well: normals turned by the plain model matrix would no longer be perpendicular
    // to their faces.
    for (const Vector3 scale : {Vector3(1, 2, 0.5f), Vector3(-1, 2, 0.5f)}) {
        DrawCall d;
        d.mesh = box.get();
        d.material = mat.get();
        d.model = Matrix4x4::TRS({1, 2, 3}, turn, scale);
        Mesh baked;
        engine::BakeDraw(baked, d, *box);
        SCOPED_TRACE(scale.x);
        EXPECT_TRUE(FrontFacesOutward(baked));
        // The unmerged path turns normals with the normal matrix on the GPU; both must agree.
        float nm[9];
        // Fills nine floats column by column, as the products below show: nm[0] to nm[2] are
        // multiplied by n.x, nm[3] to nm[5] by n.y.
        engine::gl::NormalMatrix(d.model, nm);
        for (std::size_t i = 0; i < box->normals.size(); ++i) {
            // Comparing index by index relies on BakeDraw keeping the source vertex order when it
            // fills an empty mesh. The result is normalized first because the scale changes its
            // length.
            const Vector3 n = box->normals[i];
            const Vector3 gpu =
                Vector3(nm[0] * n.x + nm[3] * n.y + nm[6] * n.z, nm[1] * n.x + nm[4] * n.y + nm[7] * n.z,
                        nm[2] * n.x + nm[5] * n.y + nm[8] * n.z)
                    .normalized();
            ASSERT_NEAR((gpu - baked.normals[i]).magnitude(), 0.0f, 1e-4f) << i;
        }
    }
}

TEST(BlobShadows, APatchUnderEachSmallThingThatMovesAndNoneUnderTheScenery) {
    auto capsule = Mesh::Capsule(0.3f, 1.8f, 12, 4);
    auto floor = Mesh::Box(Vector3(20, 1, 20));
    auto eye = Mesh::Sphere(0.02f, 8, 6);
    auto mat = engine::Material::Create(engine::ShaderKind::Lit, Color(1, 1, 1, 1));
    auto draw = [&](const Mesh* m, Vector3 at, std::uintptr_t r) {
        DrawCall d;
        d.mesh = m;
        d.material = mat.get();
        d.model = Matrix4x4::Translate(at);
        d.renderer = FakeRenderer(r);
        return d;
    };
    engine::BlobShadows blobs;
    std::vector<DrawCall> out;
    // One frame shows no movement, so a patch can appear from the second frame on. Each thing
    // keeps the same renderer pointer throughout, while x takes the values 0, 0.1 and 0.2.
    for (int frame = 0; frame < 3; ++frame) {
        out.clear();
        const float x = 0.1f * static_cast<float>(frame);
        std::vector<DrawCall> draws = {draw(capsule.get(), {x, 1.4f, 2}, 1),  // a fighter walking
                                       draw(capsule.get(), {5, 1.4f, 5}, 2),  // a post standing still
                                       draw(floor.get(), {x, -0.5f, 0}, 3),   // too big
                                       draw(eye.get(), {x, 2.2f, 2}, 4)};     // too small
        // Same size and motion as the walking fighter, so only the castShadows flag can keep it
        // from getting a patch.
        DrawCall noShadow = draw(capsule.get(), {x, 1.4f, -2}, 5);
        noShadow.castShadows = false;
        draws.push_back(noShadow);
        blobs.Collect(draws, out);
        if (frame == 0) {
            EXPECT_TRUE(out.empty()) << "nothing has moved yet";
        }
    }
    // The output is cleared at the start of each frame, so this counts the last frame alone: one
    // patch for five draws.
    ASSERT_EQ(out.size(), 1u);
    const DrawCall& p = out[0];
    EXPECT_TRUE(p.material->transparent());
    EXPECT_FALSE(p.castShadows);
    // Elements 12 to 14 of the column-major matrix hold the translation.
    const Vector3 at(p.model.m[12], p.model.m[13], p.model.m[14]);
    EXPECT_NEAR(at.x, 0.2f, 1e-4f);
    EXPECT_NEAR(at.z, 2.0f, 1e-4f);
    // The capsule is 1.8 high and centred at 1.4, so its lowest point is 1.4 - 0.9 = 0.5. The
    // patch floats kLift above that.
    EXPECT_NEAR(at.y, 1.4f - 0.9f + engine::BlobShadows::kLift, 1e-4f) << "just above the capsule's lowest point";
}
