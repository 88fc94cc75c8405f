// The AI fighter: chase and swing queries, junction snapping, the boss, kill pips, falling off
// edges and giving up a blocked way.
#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "game/Wobbet/Fork.h"
#include "game/Wobbet/Waypoint.h"
#include "tests/game/Wobbet/FighterFixture.h"

using namespace wobbet_test;
using engine::Vector3;
using Wobbet::EnemyController;
using Wobbet::FighterTestAccess;

class EnemyAI : public FighterFixture {
protected:
    EnemyAI() {
        Floor();
        ai = Enemy({0, 0, 0}, 0);  // faces +z
        Steps(2);
    }
    /// A still target whose root stands at `root` (x, z; floor height).
    Wobbet::PlayerController* TargetAt(float x, float z) {
        auto* t = Player({x, 0, z}, 180);
        Steps(1);
        return t;
    }
    EnemyController* ai = nullptr;
};

TEST_F(EnemyAI, ChasesAFighterWhoseCollidersComeWithinFourUnits) {
    struct Case {
        const char* name;
        float distance;  // between the roots, along x
        bool chased;
    };
    // The target's nearest collider (its arms swing out to the side) reaches closer than its
    // root; well inside and well outside the radius are unambiguous.
    for (const Case& c : {Case{"3.5 away", 3.5f, true}, Case{"6 away", 6.0f, false}}) {
        SCOPED_TRACE(c.name);
        FighterTestAccess::ResetPath(*ai);
        auto* t = TargetAt(c.distance, 0);
        FighterTestAccess::ChaseTarget(*ai);
        EXPECT_EQ(ai->chasing(), c.chased);
        if (c.chased) {
            EXPECT_NEAR(ai->currentDestination().x, c.distance, 0.2f);
        }
        engine::Object::Destroy(t->gameObject());
        Steps(1);
    }
}

TEST_F(EnemyAI, ChasesTheNearerOfTwoFightersInReachWhicheverCameFirst) {
    struct Case {
        const char* name;
        bool userFirst;  // the user's fighter is created before the other one
        float userX;     // roots on opposite sides of the AI, along x
        float otherX;
    };
    for (const Case& c :
         {Case{"user first, user nearer", true, 2.0f, -3.5f}, Case{"user first, other nearer", true, 3.5f, -2.0f},
          Case{"other first, user nearer", false, 2.0f, -3.5f},
          Case{"other first, other nearer", false, 3.5f, -2.0f}}) {
        SCOPED_TRACE(c.name);
        FighterTestAccess::ResetPath(*ai);
        engine::GameObject* user = nullptr;
        engine::GameObject* other = nullptr;
        if (c.userFirst) user = Player({c.userX, 0, 0}, 180)->gameObject();
        other = Enemy({c.otherX, 0, 0}, 180)->gameObject();
        if (!c.userFirst) user = Player({c.userX, 0, 0}, 180)->gameObject();
        Steps(1);
        FighterTestAccess::ResetPath(*ai);
        FighterTestAccess::ChaseTarget(*ai);
        ASSERT_TRUE(ai->chasing());
        const float nearerX = std::fabs(c.userX) < std::fabs(c.otherX) ? c.userX : c.otherX;
        EXPECT_NEAR(ai->currentDestination().x, nearerX, 0.6f);
        engine::Object::Destroy(user);
        engine::Object::Destroy(other);
        Steps(1);
    }
}

TEST_F(EnemyAI, SwingsAtATargetBesideItButNotBehind) {
    struct Case {
        const char* name;
        Vector3 offset;
        bool swings;
    };
    for (const Case& c : {Case{"exactly beside", {1.1f, 0, 0}, true}, Case{"in front", {0, 0, 1.1f}, true},
                          Case{"directly behind", {0, 0, -1.1f}, false}, Case{"beyond reach", {0, 0, 2.0f}, false}}) {
        SCOPED_TRACE(c.name);
        ai->transform()->SetRotation(engine::Quaternion::Euler(0, 0, -90));
        FighterTestAccess::SetMyRot(*ai, engine::Quaternion::Euler(0, 0, -90));
        auto* t = TargetAt(c.offset.x, c.offset.z);
        // Exactly where the case says, relative to where the AI stands now.
        t->transform()->SetPosition(ai->transform()->position() + c.offset);
        FighterTestAccess::SelfAttack(*ai);
        EXPECT_EQ(ai->attacking(), c.swings);
        if (c.swings) {
            // It turned to face the target first.
            const Vector3 to = (t->transform()->position() - ai->transform()->position()).normalized();
            EXPECT_GT(engine::Vector3::Dot(ai->transform()->forward(), Vector3(to.x, 0, to.z).normalized()), 0.99f);
        }
        engine::Object::Destroy(t->gameObject());
        Seconds(1.5f);  // the swing ends
        ASSERT_FALSE(ai->attacking());
    }
}

TEST_F(EnemyAI, APathCornerNearTwoJunctionsSnapsToTheOneNearerTheFighter) {
    engine::GameObject::Create("NavFloor")->AddComponent<engine::NavMeshSource>()->SetBox({0, -0.5f, 0}, {40, 1, 40});
    ASSERT_TRUE(engine::NavMesh::Build());
    auto fork = [](const char* name, Vector3 p) {
        auto* go = engine::GameObject::Create(name);
        go->layer = 2;
        go->transform()->SetPosition(p);
        auto* s = go->AddComponent<engine::SphereCollider>();
        s->SetRadius(0.3f);
        s->SetIsTrigger(true);
        go->AddComponent<Fork>();
        return go;
    };
    // The path's last corner is its destination (8, 0, 0): one marker on each side of it.
    auto* nearer = fork("Nearer", {7.6f, 0, 0});
    fork("Farther", {8.4f, 0, 0});
    FighterTestAccess::CalculatePathTo(*ai, {8, 0, 0});
    const auto& corners = FighterTestAccess::Path(*ai).corners;
    ASSERT_GE(corners.size(), 2u);
    EXPECT_EQ(corners.back(), nearer->transform()->position());
    EXPECT_NEAR(corners.front().x, 0.0f, 0.2f);  // the start had no marker near it
}

// What counts as a junction is the object: any collider on an object with a Fork (switched on
// or not) snaps a corner onto that object, a collider on a child object of it does not, and a
// Fork destroyed no longer counts.
TEST_F(EnemyAI, APathCornerSnapsOntoAnyColliderOfAJunctionObjectButNotItsChildren) {
    engine::GameObject::Create("NavFloor")->AddComponent<engine::NavMeshSource>()->SetBox({0, -0.5f, 0}, {40, 1, 40});
    ASSERT_TRUE(engine::NavMesh::Build());
    // A junction 1.5 past the destination (8, 0, 0), its sphere out of reach of the corner.
    auto* junction = engine::GameObject::Create("Junction");
    junction->layer = 2;
    junction->transform()->SetPosition({9.5f, 0, 0});
    junction->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    auto* fork = junction->AddComponent<Fork>();
    fork->SetEnabled(false);
    // A child of a second junction, its collider at the destination too.
    auto* other = engine::GameObject::Create("OtherJunction");
    other->transform()->SetPosition({8, 0, 5});
    other->AddComponent<Fork>();
    auto* child = engine::GameObject::Create("Child", other->transform());
    child->transform()->SetPosition({8, 0, 0.2f});
    child->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    Steps(1);
    FighterTestAccess::CalculatePathTo(*ai, {8, 0, 0});
    EXPECT_NEAR(FighterTestAccess::Path(*ai).corners.back().x, 8.0f, 0.2f) << "nothing of a junction at the corner";

    // The junction gets a second collider (a box off its centre) that covers the corner.
    auto* box = junction->AddComponent<engine::BoxCollider>();
    box->SetCenter({-1.5f, 0, 0});
    box->SetSize({0.4f, 0.4f, 0.4f});
    box->SetIsTrigger(true);
    Steps(1);
    FighterTestAccess::CalculatePathTo(*ai, {8, 0, 0});
    EXPECT_EQ(FighterTestAccess::Path(*ai).corners.back(), junction->transform()->position());

    engine::Object::Destroy(fork);
    Steps(1);
    FighterTestAccess::CalculatePathTo(*ai, {8, 0, 0});
    EXPECT_NEAR(FighterTestAccess::Path(*ai).corners.back().x, 8.0f, 0.2f) << "no junction left at the corner";
}

TEST_F(EnemyAI, TheBossStartsOneKillUpWithAllPipsLitAndHalfTheBlows) {
    auto* boss = Spawn<EnemyController>(content::BossPrefab(), {5, 0, 5}, 0);
    Steps(1);
    EXPECT_TRUE(boss->isBoss);
    EXPECT_EQ(boss->killed, 1);
    EXPECT_EQ(boss->transform()->localScale(), Vector3::one() * (content::kBossScale + 0.26f));
    ASSERT_FALSE(boss->scores.empty());
    for (auto& pip : boss->scores) EXPECT_TRUE(pip->enabled());
    EXPECT_FLOAT_EQ(boss->forceMultipler(), 0.5f);
    EXPECT_FLOAT_EQ(ai->forceMultipler(), 1.0f);
}

TEST_F(EnemyAI, KillPipsLightOnePerKillAndNoMoreThanThereArePips) {
    ASSERT_EQ(ai->scores.size(), 3u);
    const int lit[] = {1, 2, 3, 3, 3};
    for (int kills = 1; kills <= 5; ++kills) {
        ai->OnKilledAnEnemy(1);
        int on = 0;
        for (auto& pip : ai->scores) on += pip->enabled() ? 1 : 0;
        EXPECT_EQ(on, lit[kills - 1]) << kills << " kills";
    }
}

TEST_F(EnemyAI, WhileDownItStillTurnsToATargetInFrontButCannotSwing) {
    FighterTestAccess::SetBeingAttacked(*ai, true);
    auto* t = TargetAt(0.6f, 1.0f);  // the frame hook runs the attack query as well
    FighterTestAccess::SelfAttack(*ai);
    EXPECT_FALSE(ai->attacking());
    const Vector3 to = t->transform()->position() - ai->transform()->position();
    EXPECT_GT(engine::Vector3::Dot(ai->transform()->forward(), Vector3(to.x, 0, to.z).normalized()), 0.99f);
}

// Sets the fighter off along a ready path of one corner.
static void WalkTo(EnemyController& fighter, Vector3 corner) {
    auto& path = FighterTestAccess::Path(fighter);
    path.corners = {corner};
    path.status = engine::NavMeshPathStatus::PathComplete;
    FighterTestAccess::ResetPath(fighter);
}

// A deck whose west face stands at x = 10 with its top at `top`, far east of the AI's floor spot
// (the fixture's floor reaches x = 20; the deck stands on it).
static engine::GameObject* Deck(float top) {
    auto* go = engine::GameObject::Create("Deck");
    go->transform()->SetPosition({13, top / 2, 0});
    go->AddComponent<engine::BoxCollider>()->SetSize({6, top, 6});
    return go;
}

TEST_F(EnemyAI, OneThatSteppedOffAnEdgeFallsInsteadOfClingingToTheCliffItWalksInto) {
    // Walking east against the face of a deck whose top it means to reach, with nothing under
    // it: it must drop, not hang on the face held up by its own push.
    Deck(6.0f);
    auto* hanging = Enemy({9.95f, 4.5f, 0}, 90);
    Steps(1);
    WalkTo(*hanging, Vector3(12, 6, 0));
    const float startY = hanging->transform()->position().y;
    Seconds(1.0f);
    EXPECT_LT(hanging->transform()->position().y, startY - 1.5f) << "it clings to the face";
    // On ground the same drive walks it on.
    WalkTo(*ai, Vector3(0, 0, 8));
    const float startZ = ai->transform()->position().z;
    Seconds(1.0f);
    EXPECT_GT(ai->transform()->position().z, startZ + 1.0f);
}

TEST_F(EnemyAI, ChasesOnlyAFighterThatAPathReaches) {
    // The floor's mesh, and a deck 3 units up with no ramp: its top is an island of its own.
    engine::GameObject::Create("NavFloor")->AddComponent<engine::NavMeshSource>()->SetBox({0, -0.5f, 0}, {40, 1, 40});
    Deck(3.0f)->AddComponent<engine::NavMeshSource>()->SetBox({0, 0, 0}, {6, 3, 6});
    ASSERT_TRUE(engine::NavMesh::Build());
    struct Case {
        const char* name;
        Vector3 feet;
        bool chased;
    };
    ai->transform()->SetPosition({9, content::kFighterRootHeight, 2});
    for (const Case& c :
         {Case{"on the floor", {8.0f, 0, -1.0f}, true}, Case{"up on the deck", {10.8f, 3.0f, 1.0f}, false}}) {
        SCOPED_TRACE(c.name);
        FighterTestAccess::ResetPath(*ai);
        auto* t = Player(c.feet, 180);
        Steps(1);
        FighterTestAccess::ResetPath(*ai);
        FighterTestAccess::ChaseTarget(*ai);
        EXPECT_EQ(ai->chasing(), c.chased);
        engine::Object::Destroy(t->gameObject());
        Steps(1);
    }
}

TEST_F(EnemyAI, OneThatMakesNoHeadwayForThreeSecondsRoamsElsewhere) {
    // A wall across its way to a corner behind it, and a roaming zone off to the side.
    auto* wall = engine::GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1, 1.2f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({8, 2, 0.4f});
    auto* zone = engine::GameObject::Create("Zone");
    zone->transform()->SetPosition({-10, 0, -10});
    zone->AddComponent<Wobbet::Waypoint>()->radius = 0.5f;
    WalkTo(*ai, Vector3(0, 0, 6));
    Seconds(2.0f);
    EXPECT_NEAR(ai->currentDestination().z, 0.0f, 0.5f) << "still set on its spot (no new goal yet)";
    Seconds(2.0f);
    EXPECT_NEAR(ai->currentDestination().x, -10.0f, 0.6f) << "it should have given up the blocked way";
    EXPECT_NEAR(ai->currentDestination().z, -10.0f, 0.6f);
}
