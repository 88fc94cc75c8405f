// The autopilot's choice of target: a fighter it can walk to before a nearer one across water,
// and with only the cut-off one left, it waits on its own side instead of walking into the sea.
#include <algorithm>
#include <cmath>

#include "app/Autopilot.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "tests/game/Match/MatchFixture.h"

namespace {

using engine::Vector3;

class AutopilotTarget : public match_test::MatchFixture {
protected:
    /// A walkable box whose top is at y = 0, on the navigation mesh.
    static void Ground(const char* name, Vector3 centre, float w, float d) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({centre.x, -0.5f, centre.z});
        go->AddComponent<engine::BoxCollider>()->SetSize({w, 1, d});
        go->AddComponent<engine::NavMeshSource>()->SetBox(Vector3::zero(), {w, 1, d});
    }

    /// The island (x -6..6) with the user's fighter near its east edge and an AI fighter far
    /// across it; a second island (x 7..13) past a strip of water with an AI fighter on it,
    /// nearer in a straight line. The sea below kills.
    void Build() {
        Ground("Island", {0, 0, 0}, 12, 12);
        Ground("Islet", {10, 0, 0}, 6, 6);
        auto* sea = engine::GameObject::Create("Sea");
        sea->transform()->SetPosition({0, -11, 0});
        sea->tag = Wobbet::RagdollController::FINISH_TAG;
        sea->layer = 1;
        auto* box = sea->AddComponent<engine::BoxCollider>();
        box->SetSize({200, 20, 200});
        box->SetIsTrigger(true);
        Zone({0, 0, 0}, 0);
        player = Spawn<Wobbet::PlayerController>(content::PlayerFighterPrefab(), {4, 0, 0});
        across = Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(), {9, 0, 0});
        far = Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(), {-4, 0, -4});
        auto* camGo = engine::GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camera = camGo->AddComponent<engine::Camera>();
        camGo->transform()->SetPosition({0, 19, -14});
        camGo->transform()->LookAt({0, 0, 0});
        gm = engine::GameObject::Create("GameManager")->AddComponent<Wobbet::GameManager>();
        gm->ragdollNames = {"Ann", "Bob", "Cid", "Dot"};
        gm->ragdollColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        gm->boss = content::BossPrefab();
        hud = content::BuildArenaHud().ui;
        results = content::BuildArenaResults();
        ASSERT_TRUE(engine::NavMesh::Build());
        Steps();
        // The AI fighters turn and swing but stay where they are.
        across->moveVelocity = 0;
        far->moveVelocity = 0;
        app::Autopilot::Install(engine::Input::system());
    }
    static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

    Wobbet::EnemyController *across = nullptr, *far = nullptr;
};

}  // namespace

TEST_F(AutopilotTarget, GoesForAFighterItCanWalkToAndWaitsAtTheEdgeWhenOnlyACutOffOneIsLeft) {
    Build();
    const float before = Flat(player->transform()->position(), far->transform()->position());
    float eastmost = -1e9f;
    Seconds(3);
    EXPECT_LT(Flat(player->transform()->position(), far->transform()->position()), before - 2.0f)
        << "it should head across its own island for the fighter it can reach";

    Kill(far);
    for (int k = 0; k < 8 * static_cast<int>(kFps); ++k) {
        Steps();
        eastmost = std::max(eastmost, player->transform()->position().x);
    }
    EXPECT_FALSE(player->isDeath) << "it walked into the water after the fighter across it";
    EXPECT_LT(eastmost, 6.0f);
    EXPECT_GT(player->transform()->position().x, 3.0f) << "it should wait near the one that is left";
}
