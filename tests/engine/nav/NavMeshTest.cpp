#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/scenario/NavIslandLevel.h"
#include "NavTestWorld.h"

using namespace engine;

namespace {

// Points every 5 cm along the path's segments.
std::vector<Vector3> Samples(const NavMeshPath& path) {
    std::vector<Vector3> out;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        const int n = std::max(1, static_cast<int>(Vector3::Distance(a, b) / 0.05f));
        for (int k = 0; k <= n; ++k) out.push_back(Vector3::Lerp(a, b, static_cast<float>(k) / n));
    }
    return out;
}

class NavMeshTest : public ::testing::Test {
protected:
    navtest::World world;
};

}  // namespace

// Each small level has a straight line from A to B blocked by one thing; the path must bend
// around it and keep out of its footprint.
TEST_F(NavMeshTest, APathGoesAroundWhatBlocksTheStraightLine) {
    struct Case {
        const char* what;
        std::vector<NavIslandLevel::Box> boxes;
        NavIslandLevel::Rect blocked;
    };
    const NavIslandLevel::Box floor{"Floor", {0, -0.5f, 0}, {20, 1, 20}};
    const std::vector<Case> cases = {
        {"obstacle box",
         {floor, {"Wall", {0, 1, -2}, {1, 2, 12}, Quaternion::identity(), false}},
         {-0.5f, -8, 0.5f, 4}},
        {"gap in the floor",
         {{"West", {-6, -0.5f, 0}, {8, 1, 20}},
          {"East", {6, -0.5f, 0}, {8, 1, 20}},
          {"Bridge", {0, -0.5f, 8}, {4, 1, 4}}},
         {-2, -10, 2, 6}},
        {"cut-out hole",
         {floor, {"Hole", {0, -1, -1}, {3, 2.4f, 14}, Quaternion::identity(), false}},
         {-1.5f, -8, 1.5f, 6}},
        {"turned cut-out hole",  // 14 long across x, turned a quarter about y
         {floor, {"Hole", {0, -1, -1}, {14, 2.4f, 3}, Quaternion::Euler(0, 90, 0), false}},
         {-1.5f, -8, 1.5f, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavIslandLevel level;
        level.boxes = c.boxes;
        ASSERT_TRUE(NavMeshWorld::Get().Build(level.ToBuildInput(), {}));

        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, -2}, {6, 0, -2}, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        ASSERT_GE(path.corners.size(), 3u);  // at least one turn
        EXPECT_NEAR(path.corners.front().x, -6, 0.05f);
        EXPECT_NEAR(path.corners.back().x, 6, 0.05f);
        EXPECT_GT(path.length(), 12.5f);
        for (const Vector3& p : Samples(path)) {
            ASSERT_FALSE(c.blocked.Contains(p, 0.2f)) << "path at (" << p.x << ", " << p.z << ")";
            EXPECT_NEAR(p.y, 0.0f, 0.2f);
        }
    }
}

// Paths between many pairs of points across the island never pass over a hole, through a
// crate or the wall, and reach the raised platform only by the ramp.
TEST_F(NavMeshTest, NoPathAcrossTheIslandCrossesAHoleOrAnObstacle) {
    const NavIslandLevel level;
    ASSERT_TRUE(NavMeshWorld::Get().Build(level.ToBuildInput(), {}));
    const Vector3 points[] = {{-18, 0, -18}, {-18, 0, 18}, {18, 0, -18}, {5, 0, 18},  {-6, 0, 0},
                              {6, 0, 0},     {0, 0, -6},   {0, 0, 6},    {11, 0, -16}, {15, 1.5f, 16}};
    int pathsToPlatform = 0;
    for (const Vector3& a : points) {
        for (const Vector3& b : points) {
            if (&a == &b) continue;
            NavMeshPath path;
            ASSERT_TRUE(NavMesh::CalculatePath(a, b, NavMesh::AllAreas, path));
            ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
            EXPECT_LT(Vector3::Distance(path.corners.back(), b), 0.3f);
            const bool toPlatform = level.platform.Contains(b) && !level.platform.Contains(a);
            bool usedRamp = false;
            for (const Vector3& p : Samples(path)) {
                for (const auto& h : level.holes) ASSERT_FALSE(h.Contains(p, 0.2f)) << p.x << ", " << p.z;
                for (const auto& o : level.obstacles) ASSERT_FALSE(o.Contains(p, 0.1f)) << p.x << ", " << p.z;
                if (p.x > 13 && p.x < 17 && p.z > 5.5f && p.z < 10.5f && p.y > 0.2f && p.y < 1.3f) usedRamp = true;
            }
            if (toPlatform) {
                ++pathsToPlatform;
                EXPECT_TRUE(usedRamp);
                EXPECT_NEAR(path.corners.back().y, level.platformHeight, 0.2f);
            }
        }
    }
    EXPECT_EQ(pathsToPlatform, 9);
}

TEST_F(NavMeshTest, UnreachableTargetsGivePartialPathsAndOffMeshSourcesNone) {
    NavIslandLevel level;
    level.boxes = {{"Main", {0, -0.5f, 0}, {10, 1, 10}}, {"Islet", {20, -0.5f, 0}, {4, 1, 4}}};
    ASSERT_TRUE(NavMeshWorld::Get().Build(level.ToBuildInput(), {}));

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 0}, {20, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, 4.5f, 0.3f);  // the edge of the main floor, less the radius

    // A target in the water next to the floor: the path heads for the nearest floor.
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 0}, {-7, -3, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_NEAR(path.corners.back().x, -4.5f, 0.3f);

    // The source far from any floor: no path, no corners.
    EXPECT_FALSE(NavMesh::CalculatePath({-30, 0, 0}, {0, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());

    // An area mask without the floor's area finds nothing.
    EXPECT_FALSE(NavMesh::CalculatePath({-3, 0, 0}, {3, 0, 0}, 1 << 3, path));

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({1, 1.5f, 1}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.1f);
    EXPECT_NEAR(hit.distance, 1.5f, 0.1f);
    EXPECT_EQ(hit.mask, 1);
    EXPECT_FALSE(NavMesh::SamplePosition({1, 5, 1}, hit, 2.0f, NavMesh::AllAreas));

    NavMesh::Clear();
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_FALSE(NavMesh::CalculatePath({-3, 0, 0}, {3, 0, 0}, NavMesh::AllAreas, path));
}

TEST_F(NavMeshTest, LoadingALevelBuildsItsMeshFromItsSources) {
    world.engine().RegisterScene("Level", [] { NavIslandLevel().CreateSources(); });
    world.engine().RegisterScene("Menu", [] { GameObject::Create("Nothing"); });
    world.engine().LoadSceneNow("Level");
    ASSERT_TRUE(NavMesh::isBuilt());
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({-18, 0, -18}, {18, 0, 18}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

    world.engine().LoadSceneNow("Menu");
    EXPECT_FALSE(NavMesh::isBuilt());

    // A level whose sources leave nothing walkable says so and has no mesh.
    std::vector<std::string> warnings;
    const int token = Debug::AddListener([&](LogLevel l, const std::string& t) {
        if (l == LogLevel::Warning) warnings.push_back(t);
    });
    world.engine().RegisterScene("Tiny", [] {
        GameObject::Create("Ledge")->AddComponent<NavMeshSource>()->SetBox({0, 0, 0}, {0.5f, 0.2f, 0.5f});
    });
    world.engine().LoadSceneNow("Tiny");
    Debug::RemoveListener(token);
    EXPECT_FALSE(NavMesh::isBuilt());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("navigation mesh not built"), std::string::npos);
}
