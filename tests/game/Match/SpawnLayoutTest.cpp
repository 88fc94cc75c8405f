// Fair spawns on all ten levels as built: nobody starts within 2.5 units of an edge, a hole's mouth
// or a kill zone, and no AI fighter starts within chase reach of the user's fighter.
#include <cmath>
#include <string>
#include <vector>

#include "content/levels/LevelBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Wobbet/EnemyController.h"
#include "tests/game/Match/MatchFixture.h"

namespace {

using content::levels::Level;
using engine::Vector3;

/// Clear ground every fighter has round its spawn (units).
constexpr float kClearance = 2.5f;

/// The first thing straight below `p` on the ground layers, as the fighters' probes see it.
struct Below {
    bool hit = false;
    bool killZone = false;
    float y = 0;
};

Below GroundBelow(float x, float z) {
    Below b;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast({x, 8.0f, z}, Vector3::down(), hit, 20.0f, Wobbet::RagdollController::GroundMask))
        return b;
    b.hit = hit.collider != nullptr;
    b.killZone = b.hit && hit.collider->CompareTag(Wobbet::RagdollController::FINISH_TAG);
    b.y = hit.point.y;
    return b;
}

/// Where round the spawn at (x, z) the ground is missing, a kill zone, or a drop (a step down of
/// more than 0.4 units, which no ramp makes); empty when all is clear.
std::string FirstUnsafe(float x, float z) {
    const Below here = GroundBelow(x, z);
    if (!here.hit || here.killZone) return "no ground under the spawn";
    // Rings every quarter unit out to the clearance, a point every 10 degrees on each.
    float last = here.y;
    for (int ray = 0; ray < 36; ++ray) {
        const float a = static_cast<float>(ray) * 10.0f * 3.14159265f / 180.0f;
        last = here.y;
        for (float r = 0.25f; r <= kClearance + 1e-4f; r += 0.25f) {
            const float px = x + r * std::cos(a), pz = z + r * std::sin(a);
            const Below b = GroundBelow(px, pz);
            char at[64];
            std::snprintf(at, sizeof at, "(%.2f, %.2f), %.2f away", px, pz, r);
            if (!b.hit) return std::string("no ground at ") + at;
            if (b.killZone) return std::string("a kill zone or hole mouth at ") + at;
            // Along a ray the ground may fall only gently (a ramp), never by a step; what stands
            // up out of it (a rock, a wall) is no drop and is stepped over.
            if (b.y < last - 0.4f) return std::string("a drop at ") + at;
            if (b.y <= last + 0.4f) last = b.y;
        }
    }
    return "";
}

class SpawnLayout : public match_test::MatchFixture, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(SpawnLayout, EverySpawnHasClearGroundRoundItAndNoAIStartsWithinChaseReachOfTheUser) {
    const std::string name = "Game_" + std::to_string(GetParam());
    content::levels::RegisterArenaLevels(*engine_);
    engine_->LoadSceneNow(name);
    Steps();
    const Level level = content::levels::LoadLevel(name);

    const std::string user = FirstUnsafe(level.player.x, level.player.z);
    EXPECT_EQ(user, "") << name << " the user's spawn (" << level.player.x << ", " << level.player.z << ")";
    for (size_t i = 0; i < level.enemies.size(); ++i) {
        const auto& e = level.enemies[i];
        const std::string why = FirstUnsafe(e.x, e.z);
        EXPECT_EQ(why, "") << name << " enemies[" << i << "] (" << e.x << ", " << e.z << ")";
        const float d = std::hypot(e.x - level.player.x, e.z - level.player.z);
        EXPECT_GT(d, Wobbet::EnemyController::chaseRadius)
            << name << " enemies[" << i << "] starts " << d << " from the user's fighter";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, SpawnLayout, ::testing::Range(0, content::levels::kLevelCount),
                         [](const ::testing::TestParamInfo<int>& p) { return "Game_" + std::to_string(p.param); });
