// Arena hazards: moving props push and re-target, the spawner's chance, spinners, holes.
#include "content/prefabs/ArenaProps.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/Wobbet/HoleSuck.h"
#include "game/Wobbet/ObjectSpawner.h"
#include "game/Wobbet/PhysicRotator.h"
#include "game/Wobbet/Rock.h"
#include "tests/game/Match/MatchFixture.h"

using namespace match_test;
using engine::Vector3;
using Wobbet::HazardTestAccess;

namespace {

// One placement of a fighter next to the prop. The test subtracts the offset from the fighter's
// position to place the prop, so {0, 0, -1} puts the prop one unit further along +z than the
// fighter, and the push is then expected along -z.
struct PushCase {
    const char* name;
    Vector3 offset;  // fighter root from the prop
    float sign;      // expected direction along the prop's forward (+z)
};

class PropPush : public MatchFixture, public ::testing::WithParamInterface<PushCase> {};

}  // namespace

TEST_P(PropPush, FlingsTheFighterForwardsUnlessItIsBehindTheProp) {
    const PushCase& c = GetParam();
    Floor();
    Zone({0, 0, 0}, 1);
    auto* fighter = Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(), c.offset);
    auto* prop = engine::Instantiate(content::ArenaRockPrefab(), {0, content::kFighterRootHeight, 0},
                                     engine::Quaternion::identity())
                     ->GetComponent<Wobbet::Rock>();
    // This frame runs the fighter's start hook before Freeze switches its hooks off; frozen
    // sooner, it would be hit without having been set up.
    Steps();
    Freeze(fighter);
    auto* other = Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(), {10, 0, 10});
    Steps();
    // Gives the fighter an attacker to lose. Without one, the null check below would hold even if
    // the push left the credit alone.
    fighter->attacker = other;
    // Put the prop exactly where the case says, against where the fighter's root is now (its
    // root collider is the first one the reach finds).
    During([&] {
        prop->transform()->SetPosition(fighter->transform()->position() - c.offset);
        prop->TryAttack();
    });
    Steps();
    EXPECT_TRUE(fighter->beingAttacked());
    EXPECT_EQ(fighter->attacker.get(), nullptr) << "a hazard push takes the kill credit away";
    const Vector3 v = fighter->rootBody()->velocity();
    // The sign folds both directions into one check: for a prop in front, a z velocity of -2
    // becomes -2 * -1 = 2, which passes the 0.5 limit.
    EXPECT_GT(v.z * c.sign, 0.5f) << "velocity " << v.x << " " << v.y << " " << v.z;
    EXPECT_GT(v.y, 0.0f) << "and upwards";
}

INSTANTIATE_TEST_SUITE_P(Cases, PropPush,
                         ::testing::Values(PushCase{"ExactlyBeside", {1.0f, 0, 0}, 1.0f},
                                           PushCase{"InFront", {0, 0, 1.0f}, 1.0f},
                                           PushCase{"Behind", {0, 0, -1.0f}, -1.0f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(MatchFixture, APropRetargetsOnlyWithinTwoUnitsOfHorizontalDistance) {
    Floor();
    // Radius 0 leaves the zone's centre as its only point, so a newly picked destination is
    // exactly (30, 0, 30) and can be compared for equality.
    Zone({30, 0, 30}, 0);
    auto* prop = engine::Instantiate(content::ArenaRockPrefab(), {0, 1, 0}, engine::Quaternion::identity())
                     ->GetComponent<Wobbet::Rock>();
    Steps();
    // Sets the awake flag directly, so the cases need not wait two seconds of game time first.
    HazardTestAccess::Wake(*prop);
    struct Case {
        Vector3 destination;
        bool retargets;
    };
    const Vector3 fresh{30, 0, 30};
    // Distances are from the prop at (0, 1, 0) and ignore height. {1.2, 7, 1.6} is sqrt(1.44 +
    // 2.56) = 2 away on the ground, so it retargets although it lies 6 higher, while 2.05 and 2.1
    // are just too far. The limit itself counts as arrived.
    for (Case c : {Case{{2.05f, 1, 0}, false}, Case{{2.0f, 1, 0}, true}, Case{{1.2f, 7, 1.6f}, true},
                   Case{{0, 1, 2.1f}, false}, Case{{60, 1, 60}, false}}) {
        HazardTestAccess::SetDestination(*prop, c.destination);
        Steps();
        const Vector3 d = prop->currentDestination();
        EXPECT_EQ(d == fresh, c.retargets) << c.destination.x << " " << c.destination.y << " " << c.destination.z;
        // The prop may have moved towards its destination during the frame. Putting it back keeps
        // the next case's distance measured from the same spot.
        prop->transform()->SetPosition({0, 1, 0});
    }
    // An unreachable destination (off every floor) is kept and steered for.
    HazardTestAccess::SetDestination(*prop, {60, 1, 60});
    Seconds(1);
    EXPECT_EQ(prop->currentDestination(), Vector3(60, 1, 60));
}

TEST_F(MatchFixture, APropWakesAfterTwoSecondsOfGameTimeAndIdlesOnceTheUserIsDead) {
    Floor();
    Zone({0, 0, 0}, 2);
    auto* prop = engine::Instantiate(content::ArenaWheelPrefab(), {0, 1.15f, 0}, engine::Quaternion::identity())
                     ->GetComponent<Wobbet::MapProps>();
    Steps();
    // Frozen arena: the wake-up waits for game time.
    engine::Time::timeScale = 0.0f;
    // 150 frames go by on the clock, longer than the two-second wait, so a wake-up that counted
    // real time would show here.
    Seconds(3);
    EXPECT_FALSE(prop->awake());
    engine::Time::timeScale = 1.0f;
    // 95 frames, plus the one stepped before the freeze, make 1.92 s of game time. The ten frames
    // that follow bring it to 2.12 s, so the two checks bracket the two-second mark.
    Seconds(1.9);
    EXPECT_FALSE(prop->awake());
    Seconds(0.2);
    EXPECT_TRUE(prop->awake());

    auto* user = Spawn<Wobbet::PlayerController>(content::PlayerFighterPrefab(), {3, 0, 3});
    auto* gmGo = engine::GameObject::Create("GameManager");
    gmGo->AddComponent<Wobbet::GameManager>();
    Steps();
    Kill(user);
    // A destination at distance 0 is well within the two-unit limit, so a prop that was still
    // active would pick a new one during the next frames.
    HazardTestAccess::SetDestination(*prop, prop->transform()->position());
    Steps(3);
    // Compares with where the prop is now, not where it was when the destination was set, so it
    // must also have stayed put.
    EXPECT_EQ(prop->currentDestination(), prop->transform()->position()) << "no new destination after the user's death";
}

TEST_F(MatchFixture, ASpawnerWithChanceZeroNeverSpawnsAndOneHundredAlwaysDoes) {
    Floor();
    Zone({5, 0, 5}, 0);
    // The outcome depends on a random draw, and a single seed could agree with a wrong comparison
    // by luck. Twelve seeds make that unlikely, and the seed is printed so a failure can be
    // repeated.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        engine::Random::InitState(seed);
        auto* never = engine::GameObject::Create("Never")->AddComponent<Wobbet::ObjectSpawner>();
        never->appearRaito = 0;
        never->props = {content::ArenaRockPrefab()};
        auto* always = engine::GameObject::Create("Always")->AddComponent<Wobbet::ObjectSpawner>();
        always->appearRaito = 100;
        always->props = {content::ArenaRockPrefab()};
        // The draw is made in the spawner's first frame, so scheduled() can be read right after
        // it, long before anything is due to appear.
        Steps();
        EXPECT_FALSE(never->scheduled()) << "seed " << seed;
        EXPECT_TRUE(always->scheduled()) << "seed " << seed;
        // Both spawners go before the next seed, so they neither draw from its sequence nor live
        // the 25 seconds until a prop would appear.
        engine::Object::Destroy(never->gameObject());
        engine::Object::Destroy(always->gameObject());
        Steps();
    }
    auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<Wobbet::ObjectSpawner>();
    spawner->appearRaito = 100;
    spawner->props = {content::ArenaWheelPrefab(), content::ArenaRockPrefab()};
    // Read before the spawner's first frame. The prop must be absent at 24.9 s and present at 25.1
    // s, which pins the delay to 25 s within a few frames.
    const double t0 = Now();
    Steps();
    while (Now() < t0 + 24.9) Steps();
    EXPECT_EQ(spawner->spawned(), nullptr);
    while (Now() < t0 + 25.1) Steps();
    ASSERT_NE(spawner->spawned(), nullptr);
    // Either prefab may have been drawn. The wheel and the rock both carry a MapProps, so this
    // holds for both.
    EXPECT_NE(spawner->spawned()->GetComponent<Wobbet::MapProps>(), nullptr);
    // Placed at a point of a waypoint's zone (radius 0: its centre); the agent keeps it on the floor.
    const Vector3 at = spawner->spawned()->transform()->position();
    EXPECT_NEAR(at.x, 5, 0.3f);
    EXPECT_NEAR(at.z, 5, 0.3f);
}

TEST_F(MatchFixture, ARotatorTurnsItsAngleAboutItsLocalAxisEveryPhysicsStep) {
    struct Case {
        int axis;
        Vector3 dir;
    };
    // The axis values combine as flags, but only a single one gives a direction. None, and X with
    // Y together, give a zero vector, so the expected turn is zero and the spinner must keep its
    // rotation.
    for (Case c : {Case{Wobbet::PhysicRotator::X, {1, 0, 0}}, Case{Wobbet::PhysicRotator::Y, {0, 1, 0}},
                   Case{Wobbet::PhysicRotator::Z, {0, 0, 1}}, Case{Wobbet::PhysicRotator::None, {0, 0, 0}},
                   Case{Wobbet::PhysicRotator::X | Wobbet::PhysicRotator::Y, {0, 0, 0}}}) {
        auto* go = engine::GameObject::Create("Spinner");
        // The 30 degree yaw makes the local x and z axes differ from the world's, so a turn about
        // a world axis would miss the expected rotation.
        const engine::Quaternion start = engine::Quaternion::Euler(0, 30, 0);
        go->transform()->SetRotation(start);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        go->AddComponent<engine::BoxCollider>()->SetSize({4, 0.3f, 0.3f});
        auto* rot = go->AddComponent<Wobbet::PhysicRotator>();
        rot->axis = c.axis;
        rot->angularVel = 2;
        Steps();  // start hook and the first steps
        const engine::Quaternion before = go->transform()->localRotation();
        // Counts physics steps rather than frames, because the turn is applied once for each
        // physics step.
        const auto steps0 = engine::PhysicsWorld::Get().stepCount();
        Steps(10);
        const auto steps = static_cast<float>(engine::PhysicsWorld::Get().stepCount() - steps0);
        // If no steps had run, the expected rotation would equal the starting one and the
        // comparison would prove nothing.
        ASSERT_GT(steps, 5.0f);
        // Multiplying on the right applies the turn in local space. At 2 degrees a step, ten steps
        // give 20 degrees about the chosen axis.
        const engine::Quaternion expected = before * engine::Quaternion::Euler(c.dir * (2.0f * steps));
        EXPECT_LT(engine::Quaternion::Angle(go->transform()->localRotation(), expected), 0.05f) << "axis " << c.axis;
        EXPECT_EQ(rot->direction(), c.dir);
        // The body is turned by setting its rotation, not by giving it a spin, so its angular
        // velocity stays zero.
        EXPECT_EQ(body->angularVelocity(), Vector3::zero());
        engine::Object::Destroy(go);
        Steps();
    }
}

TEST_F(MatchFixture, AFighterDroppingIntoAHoleCreditsItsLastHitter) {
    Zone({0, 0, 0}, 1);
    auto* victim = Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(), {0, 2, 0});
    auto* hitter = Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(), {20, 0, 0});
    auto* third = Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(), {-20, 0, 0});
    auto* user = Spawn<Wobbet::PlayerController>(content::PlayerFighterPrefab(), {0, 0, 20});
    // Each bystander gets its own 10 by 10 floor with its top at height 0; this one covers x from
    // 15 to 25. Nothing lies under the victim at the origin, so it can fall into the hole.
    Floor(10)->transform()->SetPosition({20, -0.5f, 0});
    auto* floor2 = Floor(10);
    floor2->transform()->SetPosition({-20, -0.5f, 0});
    auto* floor3 = Floor(10);
    floor3->transform()->SetPosition({0, -0.5f, 20});
    auto* hole = engine::GameObject::Create("Hole");
    hole->layer = content::kHazardLayer;
    hole->transform()->SetPosition({0, -1, 0});
    auto* box = hole->AddComponent<engine::BoxCollider>();
    // Centred at y -1 and 1.4 high, the trigger reaches from -1.7 to -0.3, so it starts a little
    // below floor level.
    box->SetSize({4, 1.4f, 4});
    box->SetIsTrigger(true);
    auto* suck = hole->AddComponent<Wobbet::HoleSuck>();
    gm = engine::GameObject::Create("GameManager")->AddComponent<Wobbet::GameManager>();
    Steps();
    for (auto* f : std::vector<Wobbet::RagdollController*>{victim, hitter, third, user}) Freeze(f);

    // A bone entering the hole on its own does nothing; the fighter's root collider does.
    auto* bone = victim->transform()->FindDeep("LowerLeg.L")->gameObject()->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(bone, nullptr);
    During([&] { engine::HookAccess::TriggerEnter(suck, bone); });
    EXPECT_FALSE(victim->isDeath);

    victim->attacker = hitter;
    // Waits at most 150 frames, 3 s, so a fighter that never dies fails the assertion below
    // instead of hanging the test.
    for (int k = 0; k < 150 && !victim->isDeath; ++k) Steps();
    ASSERT_TRUE(victim->isDeath);
    const auto kills = TraceOf("kill");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0]["killerId"], hitter->fighterId());
    // The victim had 0 points, and a kill is worth the victim's score plus one.
    EXPECT_EQ(hitter->score, 1);
}
