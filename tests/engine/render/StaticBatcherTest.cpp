#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/StaticBatcher.h"

using engine::DrawCall;
using engine::Matrix4x4;
using engine::StaticBatcher;
using engine::Vector3;

namespace {

// Renderers are only told apart by address here.
const engine::Renderer* FakeRenderer(std::uintptr_t n) {
    return reinterpret_cast<const engine::Renderer*>(n * 64);
}

// Grass comes in two colours (two material instances, as renderers own theirs); rock is glossy,
// a different material state.
struct Scene {
    std::shared_ptr<engine::Mesh> box = engine::Mesh::Box();
    std::shared_ptr<engine::Material> grass =
        engine::Material::Create(engine::ShaderKind::Lit, engine::Color(0, 1, 0, 1));
    std::shared_ptr<engine::Material> darkGrass =
        engine::Material::Create(engine::ShaderKind::Lit, engine::Color(0, 0.5f, 0, 1));
    std::shared_ptr<engine::Material> rock = [] {
        auto m = engine::Material::Create(engine::ShaderKind::Lit, engine::Color(0.5f, 0.5f, 0.5f, 1));
        m->SetFloat("_Glossiness", 0.8f);
        return m;
    }();
    std::vector<Vector3> positions;

    std::vector<DrawCall> Frame() const {
        std::vector<DrawCall> draws;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            DrawCall d;
            d.mesh = box.get();
            d.material = i % 2 ? rock.get() : i % 4 == 2 ? darkGrass.get() : grass.get();
            d.model = Matrix4x4::Translate(positions[i]);
            d.renderer = FakeRenderer(i + 1);
            draws.push_back(d);
        }
        return draws;
    }
};

// Draws the scene's frames until everything in it has stood still long enough to merge.
std::vector<DrawCall> Settle(const Scene& s, StaticBatcher& b) {
    std::vector<DrawCall> draws;
    for (int f = 0; f <= StaticBatcher::kStillFrames; ++f) {
        draws = s.Frame();
        b.Process(draws);
    }
    return draws;
}

std::size_t Triangles(const std::vector<DrawCall>& draws) {
    std::size_t n = 0;
    for (const DrawCall& d : draws) n += d.mesh->triangles.size() / 3;
    return n;
}

}  // namespace

TEST(StaticBatcher, StillDrawsMergeByMaterialAndKeepEveryTriangle) {
    Scene s;
    for (int i = 0; i < 6; ++i) s.positions.push_back(Vector3(static_cast<float>(i), 0, 0));
    StaticBatcher b;
    std::vector<DrawCall> draws = Settle(s, b);
    ASSERT_EQ(draws.size(), 2u) << "one draw per material state once everything has stood still";
    EXPECT_EQ(Triangles(draws), Triangles(s.Frame()));
    // Baked in world space with each piece's colour in its vertices: the merged grass spans the
    // grass boxes at x = 0, 2, 4, the one at x = 2 dark.
    bool sawGrass = false;
    for (const DrawCall& d : draws) {
        EXPECT_EQ(d.renderer, nullptr);
        EXPECT_EQ(d.material->color, engine::Color::white());
        if (d.material->GetFloat("_Glossiness") > 0.7f) continue;  // the rock
        sawGrass = true;
        const engine::Bounds bounds = d.mesh->bounds();
        EXPECT_NEAR(bounds.min().x, -0.5f, 1e-5f);
        EXPECT_NEAR(bounds.max().x, 4.5f, 1e-5f);
        for (std::size_t i = 0; i < d.mesh->vertices.size(); ++i) {
            const bool dark = std::abs(d.mesh->vertices[i].x - 2) < 0.6f;
            EXPECT_EQ(d.mesh->colors[i].g, dark ? 128 : 255) << "vertex " << i;
            EXPECT_EQ(d.mesh->colors[i].r, 0);
        }
    }
    EXPECT_TRUE(sawGrass);
}

TEST(StaticBatcher, AMergedDrawThatMovesLeavesItsBatchForGoodAndNothingIsLost) {
    Scene s;
    for (int i = 0; i < 6; ++i) s.positions.push_back(Vector3(static_cast<float>(i), 0, 0));
    StaticBatcher b;
    std::vector<DrawCall> draws = Settle(s, b);
    ASSERT_EQ(draws.size(), 2u);
    // Box 2 (grass) starts moving: it draws on its own, the other two grass boxes merge again.
    for (int f = 0; f < 3 * StaticBatcher::kStillFrames; ++f) {
        s.positions[2].y = f < StaticBatcher::kStillFrames ? 0.1f * static_cast<float>(f + 1) : 5.0f;
        draws = s.Frame();
        b.Process(draws);
        EXPECT_EQ(Triangles(draws), Triangles(s.Frame())) << "frame " << f;
    }
    EXPECT_EQ(draws.size(), 3u) << "rock batch, grass batch without the mover, and the mover (still now, but a mover)";
    bool moverAlone = false;
    for (const DrawCall& d : draws) moverAlone = moverAlone || d.renderer == FakeRenderer(3);
    EXPECT_TRUE(moverAlone);
}

TEST(StaticBatcher, AHiddenMemberBreaksItsBatchUntilItIsStillAgain) {
    Scene s;
    for (int i = 0; i < 4; ++i) s.positions.push_back(Vector3(0, 0, static_cast<float>(i)));
    StaticBatcher b;
    std::vector<DrawCall> draws = Settle(s, b);
    ASSERT_EQ(draws.size(), 2u);
    draws = s.Frame();
    draws.pop_back();  // the last rock box is hidden this frame
    b.Process(draws);
    EXPECT_EQ(Triangles(draws), 3 * Triangles(std::vector<DrawCall>(1, s.Frame().front())));
}
