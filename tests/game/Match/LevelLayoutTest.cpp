// The ten arena levels as built: every walkable top joins the rest on the navigation mesh, ramps
// meet the tops they climb to, a body resting in a hole's mouth dies, and the autopilot climbs to
// a fighter up on a platform.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "content/levels/LevelBuilder.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/Rigidbody.h"
#include "game/Wobbet/PhysicRotator.h"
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

/// A headless arena run of one of the levels.
class LevelScene : public match_test::MatchFixture {
protected:
    void Load(const std::string& name) {
        content::levels::RegisterArenaLevels(*engine_);
        engine_->LoadSceneNow(name);
        Steps();
    }
};

class LevelLayout : public LevelScene, public ::testing::WithParamInterface<int> {};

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
    // The roaming zones lead the AI through the arena: a fighter sent to any of them gets there.
    for (size_t i = 0; i < level.waypoints.size(); ++i) {
        const auto& z = level.waypoints[i];
        engine::NavMeshPath path;
        EXPECT_TRUE(engine::NavMesh::CalculatePath(from, z.at.v(), engine::NavMesh::AllAreas, path) &&
                    path.status == engine::NavMeshPathStatus::PathComplete)
            << name << " waypoints[" << i << "] is cut off from the user's spawn";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelLayout, ::testing::Range(0, content::levels::kLevelCount),
                         [](const ::testing::TestParamInfo<int>& p) { return "Game_" + std::to_string(p.param); });

TEST(LevelRamps, TheHighEndOfARampMovesOntoTheEdgeOfTheTopItClimbsTo) {
    using content::levels::Ramp;
    struct Case {
        const char* name;
        Ramp ramp;
        float fromZ, toZ;  // after fitting
    };
    // A floor at 0 (z -10..10), a platform 1.5 up north of it (z 13..17), a terrace 1.2 up south
    // of it (z -20..-10).
    auto ramp = [](float fromZ, float toZ, float fromY, float toY) {
        Ramp r;
        r.from = {0, 0, fromZ};
        r.to = {0, 0, toZ};
        r.fromY = fromY;
        r.toY = toY;
        return r;
    };
    const Case cases[] = {
        {"written a little inside the platform", ramp(8, 13.2f, 0, 1.5f), 8, 13},
        {"stopping a little short of it", ramp(8, 12.7f, 0, 1.5f), 8, 13},
        {"written from the top down", ramp(13.2f, 8, 1.5f, 0), 13, 8},
        {"onto a raised floor", ramp(-5, -9.7f, 0, 1.2f), -5, -10},
        {"far short of any top: as written", ramp(8, 11, 0, 1.5f), 8, 11},
        {"to a height no top has: as written", ramp(8, 13.2f, 0, 1.0f), 8, 13.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level l;
        l.floors.push_back({{0, 0, 0}, {20, 20}, 0, 0});
        l.floors.push_back({{0, 0, -15}, {10, 10}, 1.2f, 0});
        l.platforms.push_back({{0, 0, 15}, {4, 4}, 1.5f});
        l.ramps.push_back(c.ramp);
        content::levels::FitRamps(l);
        EXPECT_NEAR(l.ramps[0].from.z, c.fromZ, 1e-4f);
        EXPECT_NEAR(l.ramps[0].to.z, c.toZ, 1e-4f);
        EXPECT_EQ(l.ramps[0].from.x, 0.0f);
        EXPECT_EQ(l.ramps[0].to.x, 0.0f);
    }
}

TEST_F(LevelScene, ABodyRestingInAHolesMouthDiesAndOneStandingAtItsRimLives) {
    // Game_0's first hole, 3 by 3 round its centre c: a small ledge in its corner near
    // c + (-1.2, -1.2), level with the floor, holds a limp body the way the rims of a corner do;
    // a second fighter stands still on the floor just outside the opening, at c + (-1.9, 0).
    Load("Game_0");
    const content::levels::Hole hole = content::levels::LoadLevel("Game_0").holes.at(0);
    ASSERT_EQ(hole.size.w, 3.0f);
    ASSERT_EQ(hole.size.d, 3.0f);
    const float cx = hole.center.x, cz = hole.center.z;
    auto* ledge = engine::GameObject::Create("Ledge");
    ledge->transform()->SetPosition({cx - 1.2f, -0.05f, cz - 1.2f});
    ledge->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 0.1f, 0.6f});
    std::vector<Wobbet::EnemyController*> ai;
    for (auto* e : engine::FindObjectsOfType<Wobbet::EnemyController>()) ai.push_back(e);
    ASSERT_GE(ai.size(), 2u);
    Wobbet::EnemyController *lying = ai[0], *standing = ai[1];
    During([&] {
        lying->SetEnabled(false);
        lying->AddForceExternal(lying->transform()->position(), Vector3::zero());  // limp, unpushed
        lying->transform()->SetPosition({cx - 1.2f, 0.3f, cz - 1.2f});
        standing->SetEnabled(false);
        standing->transform()->SetPosition({cx - 1.9f, content::kFighterRootHeight, cz});
    });
    Seconds(1.0);
    EXPECT_TRUE(lying->isDeath) << "resting at y " << lying->transform()->position().y;
    EXPECT_FALSE(standing->isDeath);
}

struct RaisedTarget {
    const char* level;
    float top;  // the height of the raised top (the first platform or floor at it)
};

/// The middle of the first platform, or else of the first floor, whose top is at `top`.
Vector3 RaisedMiddle(const Level& l, float top) {
    for (const auto& p : l.platforms)
        if (std::fabs(p.height - top) < 1e-3f) return {p.center.x, top, p.center.z};
    for (const auto& f : l.floors)
        if (std::fabs(f.top - top) < 1e-3f) return {f.center.x, top, f.center.z};
    return {0, -100, 0};
}

class AutopilotClimb : public LevelScene, public ::testing::WithParamInterface<RaisedTarget> {};

TEST_P(AutopilotClimb, TheAutopilotClimbsARampToTheLastFighterUpOnARaisedTop) {
    // One AI fighter is put up there, every other one is gone and the hazards are still, so the
    // autopilot has only the one up there to go for; that one turns and swings but does not walk.
    const RaisedTarget& c = GetParam();
    Load(c.level);
    const Vector3 up = RaisedMiddle(content::levels::LoadLevel(c.level), c.top);
    ASSERT_EQ(up.y, c.top) << c.level << " has no top at that height";
    Seconds(1.5);  // the matchmaking intro
    Wobbet::EnemyController* last = nullptr;
    During([&] {
        for (auto* e : engine::FindObjectsOfType<Wobbet::EnemyController>()) {
            if (!last) {
                last = e;
                e->transform()->SetPosition(up + Vector3(0, content::kFighterRootHeight, 0));
                continue;
            }
            e->ExternalDeath();
        }
        for (auto* r : engine::FindObjectsOfType<Wobbet::PhysicRotator>()) r->gameObject()->SetActive(false);
        for (auto* p : engine::FindObjectsOfType<Wobbet::MapProps>()) p->gameObject()->SetActive(false);
    });
    ASSERT_NE(last, nullptr);
    last->moveVelocity = 0;
    app::Autopilot::Install(engine::Input::system());
    auto* me = Wobbet::PlayerController::instance.get();
    ASSERT_NE(me, nullptr);
    float highest = 0;
    for (int k = 0; k < 40 * 50 && highest < c.top + 0.6f && !last->isDeath && !me->isDeath; ++k) {
        Steps();
        highest = std::max(highest, me->transform()->position().y);
    }
    EXPECT_GT(highest, c.top + 0.6f) << "the user's fighter never got up there";
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotClimb,
                         ::testing::Values(RaisedTarget{"Game_0", 1.4f},   // a platform in the sea
                                           RaisedTarget{"Game_5", 1.2f},   // a terrace
                                           RaisedTarget{"Game_8", 1.5f}),  // a platform
                         [](const ::testing::TestParamInfo<RaisedTarget>& p) { return std::string(p.param.level); });
