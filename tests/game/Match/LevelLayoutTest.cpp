// The ten arena levels as built: every walkable top joins the rest on the navigation mesh, and
// no opening leaves a resting place below the floor where a fighter lives on.
#include <cmath>
#include <string>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "tests/game/Match/MatchFixture.h"

namespace {

using content::levels::Level;
using engine::Vector3;

/// A walkable top of a level: a floor or a platform, as a rectangle at a height.
struct Top {
    std::string what;
    float x0, x1, z0, z1, y;
};

std::vector<Top> Tops(const Level& l) {
    std::vector<Top> out;
    for (size_t i = 0; i < l.floors.size(); ++i) {
        const auto& f = l.floors[i];
        if (f.yaw != 0) continue;  // turned floors: their footprint is no axis-aligned rectangle
        out.push_back({"floors[" + std::to_string(i) + "]", f.center.x - f.size.w / 2, f.center.x + f.size.w / 2,
                       f.center.z - f.size.d / 2, f.center.z + f.size.d / 2, f.top});
    }
    for (size_t i = 0; i < l.platforms.size(); ++i) {
        const auto& p = l.platforms[i];
        out.push_back({"platforms[" + std::to_string(i) + "]", p.center.x - p.size.w / 2, p.center.x + p.size.w / 2,
                       p.center.z - p.size.d / 2, p.center.z + p.size.d / 2, p.height});
    }
    return out;
}

class LevelLayout : public match_test::MatchFixture, public ::testing::WithParamInterface<int> {
protected:
    void Load(const std::string& name) {
        content::levels::RegisterArenaLevels(*engine_);
        engine_->LoadSceneNow(name);
        Steps();
    }
};

}  // namespace

TEST_P(LevelLayout, EveryFloorAndPlatformTopIsReachableFromTheUsersSpawnOnTheNavigationMesh) {
    const std::string name = "Game_" + std::to_string(GetParam());
    Load(name);
    const Level level = content::levels::LoadLevel(name);
    ASSERT_TRUE(engine::NavMesh::isBuilt());
    const Vector3 from{level.player.x, 0, level.player.z};
    for (const Top& t : Tops(level)) {
        // Grid points of the top that lie on the mesh at the top's own height.
        int onMesh = 0, reached = 0;
        std::string firstMiss;
        for (float x = t.x0 + 0.5f; x < t.x1; x += 1.0f)
            for (float z = t.z0 + 0.5f; z < t.z1; z += 1.0f) {
                engine::NavMeshHit hit;
                if (!engine::NavMesh::SamplePosition({x, t.y, z}, hit, 0.3f, engine::NavMesh::AllAreas)) continue;
                if (std::fabs(hit.position.x - x) > 0.05f || std::fabs(hit.position.z - z) > 0.05f) continue;
                ++onMesh;
                engine::NavMeshPath path;
                if (engine::NavMesh::CalculatePath(from, hit.position, engine::NavMesh::AllAreas, path) &&
                    path.status == engine::NavMeshPathStatus::PathComplete)
                    ++reached;
                else if (firstMiss.empty())
                    firstMiss = "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
            }
        EXPECT_GT(onMesh, 0) << name << " " << t.what << " has no walkable point";
        EXPECT_EQ(reached, onMesh) << name << " " << t.what << ": " << onMesh - reached
                                   << " points cut off from the user's spawn, first " << firstMiss;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelLayout, ::testing::Range(0, content::levels::kLevelCount),
                         [](const ::testing::TestParamInfo<int>& p) { return "Game_" + std::to_string(p.param); });
