// The fighter core: probes, knock-down clock, kill zones, blows, hazard pushes, growth.
#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SphereCollider.h"
#include "game/Wobbet/GameConfig.h"
#include "tests/game/Wobbet/FighterFixture.h"

using namespace wobbet_test;
using engine::Vector3;
using Wobbet::FighterTestAccess;
using Wobbet::RagdollController;

namespace {

float Now() { return engine::Time::realtimeSinceStartup(); }

Vector3 Momentum(const RagdollController& f) {
    Vector3 p;
    for (auto& rb : f.bodies()) p += rb->velocity() * rb->mass();
    return p;
}

float TotalMass(const RagdollController& f) {
    float m = 0;
    for (auto& rb : f.bodies()) m += rb->mass();
    return m;
}

}  // namespace

TEST(FighterProbes, RadiusAndDepthsFollowTheVerticalScale) {
    struct Case {
        float scale, radius, feet, ground;
    };
    const Case cases[] = {
        {2.6f, 0.4f, 0.4f, 0.4f},        // the start of a match
        {3.9f, 0.6125f, 0.6f, 0.775f},   // five kills
        {1.0f, 0.4f, 0.4f, 0.4f},        // below 2.6 the interpolations stay at their start
        {7.8f, 1.25f, 0.8f, 1.9f},       // the feet probe is full at 5.2, the rest at 7.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_NEAR(RagdollController::ProbeRadius(c.scale), c.radius, 1e-5f);
        EXPECT_NEAR(RagdollController::FeetProbeDepth(c.scale), c.feet, 1e-5f);
        EXPECT_NEAR(RagdollController::GroundProbeDepth(c.scale), c.ground, 1e-5f);
    }
}

TEST_F(FighterFixture, GetsUpOnlyOnceOneSecondOfRealTimeHasPassedSinceTheLastHit) {
    struct Case {
        const char* name;
        float secondHit;  // seconds after the hit at rest; < 0: none
    };
    for (const Case& c : {Case{"one hit", -1.0f}, Case{"hit again after 0.6 s", 0.6f}}) {
        SCOPED_TRACE(c.name);
        Floor();
        auto* p = Player({0, 0, 0});
        Steps(10);
        // Knock it down (limp where it stands, no push) and keep it down until it lies still.
        float quietSince = -1;
        while (quietSince < 0 || Now() - quietSince < 0.3f) {
            p->BeingAttack(nullptr);
            for (int k = 0; k < 40 && (quietSince < 0 || Now() - quietSince < 0.3f); ++k) {
                Steps(1);
                ASSERT_FALSE(p->walkingUp());
                const bool still = p->rootBody()->velocity().magnitude() <= 0.2f;
                quietSince = still ? (quietSince < 0 ? Now() : quietSince) : -1.0f;
            }
        }
        // Lying still on the ground: only the clock holds it down now.
        p->BeingAttack(nullptr);
        float last = Now(), upAt = -1;
        bool secondDone = c.secondHit < 0;
        while (Now() < last + 3.0f && upAt < 0) {
            if (!secondDone && Now() >= last + c.secondHit) {
                p->BeingAttack(nullptr);
                last = Now();
                secondDone = true;
            }
            Steps(1);
            if (p->walkingUp()) upAt = Now();
        }
        ASSERT_GT(upAt, 0) << "never got up";
        EXPECT_GE(upAt, last + RagdollController::minHitDur);
        EXPECT_LE(upAt, last + RagdollController::minHitDur + 0.05f);
        EXPECT_FALSE(p->attacker);
        Seconds(1);
        EXPECT_FALSE(p->beingAttacked());
        EXPECT_FALSE(p->walkingUp());
        EXPECT_NEAR(p->transform()->eulerAngles().z, 270.0f, 1.0f);  // upright again
        engine::Object::Destroy(p->gameObject());
        Steps(1);
    }
}

TEST_F(FighterFixture, LyingOnlyOnAKillZoneNeverGetsUp) {
    // At scale 3.9 the getting-up probe reaches deeper (0.775 + 0.6125) than the feet probe
    // (0.6 + 0.6125): a kill zone in between is seen by the getting-up probe alone.
    auto* p = Player({0, 5, 0});
    p->transform()->SetLocalScale(Vector3::one() * 3.9f);
    Steps(1);
    for (auto& rb : p->bodies()) rb->SetIsKinematic(true);  // lies still in the air
    FighterTestAccess::SetBeingAttacked(*p, true);
    Seconds(1.2f);  // the last hit (none: time 0) is long past

    const float root = p->transform()->position().y;
    auto* zone = KillZone({0, root - 1.3f - 0.5f, 0}, {4, 1, 4});
    Seconds(0.5f);
    EXPECT_FALSE(p->walkingUp());
    EXPECT_FALSE(p->isDeath);

    zone->tag = "Untagged";  // the same collider as plain ground
    Steps(2);
    EXPECT_TRUE(p->walkingUp());
}

TEST_F(FighterFixture, BlowForceGrowsTenPercentPerAttackerKillAndHalvesOnTheBoss) {
    const Vector3 cfg = Wobbet::GameConfig::Get().attackForce;
    EXPECT_EQ(RagdollController::BlowForce({0, 0, 1}, 0, 1.0f), Vector3(0, 0, cfg.z));
    EXPECT_EQ(RagdollController::BlowForce({1, 0, 0}, 0, 1.0f), Vector3(cfg.x, 0, 0));
    EXPECT_EQ(RagdollController::BlowForce({0, 0, 1}, 3, 1.0f), Vector3(0, 0, cfg.z * 1.3f));
    EXPECT_EQ(RagdollController::BlowForce({0, 0, 1}, 3, 0.5f), Vector3(0, 0, cfg.z * 0.65f));

    // The same through a real blow: every bone takes the force for one step, so the ragdoll's
    // momentum changes by bones × force × step (plus gravity), whatever the joints do.
    struct Case {
        const char* name;
        int kills;
        bool boss;
        float factor;
    };
    for (const Case& c : {Case{"attacker with 0 kills", 0, false, 1.0f}, Case{"attacker with 3 kills", 3, false, 1.3f},
                          Case{"boss victim", 0, true, 0.5f}}) {
        SCOPED_TRACE(c.name);
        auto* attacker = Enemy({0, 40, -3}, 0);
        RagdollController* victim = c.boss ? static_cast<RagdollController*>(Spawn<Wobbet::EnemyController>(
                                                 content::BossPrefab(), {0, 40, 0}, 0))
                                           : Player({0, 40, 0});
        Steps(2);
        attacker->killed = c.kills;
        const Vector3 before = Momentum(*victim);
        victim->BeingAttack(attacker);
        Steps(1);
        const Vector3 change = Momentum(*victim) - before;
        const float dt = engine::Time::fixedDeltaTime();
        const float bones = static_cast<float>(victim->bodies().size());
        EXPECT_EQ(bones, 11.0f);
        EXPECT_NEAR(change.z, bones * cfg.z * c.factor * dt, 0.03f * bones * cfg.z * c.factor * dt);
        EXPECT_NEAR(change.x, 0.0f, 0.5f);
        EXPECT_NEAR(change.y, -9.81f * TotalMass(*victim) * dt, 0.5f);
        EXPECT_EQ(victim->attacker.get(), attacker);
        engine::Object::Destroy(attacker->gameObject());
        engine::Object::Destroy(victim->gameObject());
        Steps(1);
    }
}

TEST_F(FighterFixture, ASwingHitsOnlyOtherFightersRootCapsules) {
    Floor();
    auto* p = Player({0, 0, 0});
    Steps(2);
    const Vector3 fist = p->reachSphere()->transform()->position();

    // Nothing but its own body in reach.
    p->AttackCallback();
    EXPECT_EQ(sounds, std::vector<Tamsel::AudioList>{Tamsel::AudioList::Swing});

    // A capsule without the target marker.
    auto* post = engine::GameObject::Create("Post");
    post->transform()->SetPosition(fist);
    post->AddComponent<engine::CapsuleCollider>();
    sounds.clear();
    p->AttackCallback();
    EXPECT_EQ(sounds, std::vector<Tamsel::AudioList>{Tamsel::AudioList::Swing});

    // Another fighter's root capsule.
    auto* e = Enemy(p->transform()->position() + p->transform()->forward() * 1.0f - Vector3(0, content::kFighterRootHeight, 0), 180);
    Steps(1);
    sounds.clear();
    const int pulses = engine::Haptics::pulseCount();
    p->AttackCallback();
    EXPECT_EQ(sounds, std::vector<Tamsel::AudioList>{Tamsel::AudioList::Attack});
    EXPECT_EQ(engine::Haptics::pulseCount(), pulses + 1);
    EXPECT_TRUE(e->beingAttacked());
    EXPECT_EQ(e->attacker.get(), p);
    EXPECT_EQ(Count(content::kAttackImpact), 1);
    Seconds(2.1f);
    EXPECT_EQ(Count(content::kAttackImpact), 0);  // the effect goes after 2 s
}

TEST_F(FighterFixture, AHazardPushIsIgnoredWhileDownAndNeverTakesTheCredit) {
    Floor();
    auto* victim = Player({0, 0, 0});
    auto* author = Enemy({0, 0, -1.2f}, 0);
    auto* other = Enemy({6, 0, 0}, 0);
    Manager();
    Steps(2);

    victim->BeingAttack(author);
    victim->AddForceExternal(victim->transform()->position(), {0, 1, 1});
    EXPECT_EQ(victim->attacker.get(), author);
    EXPECT_EQ(Count(content::kPropsImpact), 0);

    // A push on a standing fighter clears the credit: its fall credits nobody.
    other->attacker = author;
    other->AddForceExternal(other->transform()->position(), {0, 1, 0});
    EXPECT_TRUE(other->beingAttacked());
    EXPECT_FALSE(other->attacker);
    EXPECT_EQ(Count(content::kPropsImpact), 1);
    other->ExternalDeath();
    EXPECT_EQ(TraceOf("death").size(), 1u);
    EXPECT_TRUE(TraceOf("kill").empty());
    EXPECT_EQ(author->killed, 0);
}

TEST_F(FighterFixture, TwoKillZonesUnderTheFeetGiveOneDeathAndTwoBloodEffects) {
    Floor();
    auto* e = Enemy({0, 0, 0});
    Steps(2);
    // Two overlapping kill-zone boxes at the feet, both within the feet probe, far below the head.
    KillZone({-0.2f, 0.15f, 0}, {0.5f, 0.3f, 1});
    KillZone({0.2f, 0.15f, 0}, {0.5f, 0.3f, 1});
    Steps(1);
    EXPECT_TRUE(e->isDeath);
    const auto deaths = TraceOf("death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["id"], e->fighterId());
    EXPECT_EQ(Count(content::kGroundBlood), 2);
    Steps(1);
    EXPECT_EQ(TraceOf("death").size(), 1u);  // the physics step no longer probes a dead fighter
    // Limp and unreachable: no capsule stays enabled, and the corpse goes after 2 s of real time.
    for (auto* cap : e->GetComponentsInChildren<engine::CapsuleCollider>())
        if (cap->gameObject()->layer == RagdollController::FighterLayer) {
            EXPECT_FALSE(cap->enabled());
        }
    Seconds(2.1f);
    EXPECT_FALSE(e->gameObject()->activeSelf());
}

TEST_F(FighterFixture, EachKillGrowsByTheBonusAndTheJointsKeepTheirAuthoredAnchors) {
    Floor();
    auto* p = Player({0, 0, 0});
    Steps(2);
    const auto anchors = FighterTestAccess::Anchors(*p);
    const auto connected = FighterTestAccess::ConnectedAnchors(*p);
    ASSERT_EQ(anchors.size(), 10u);

    p->OnKilledAnEnemy(1);
    p->OnKilledAnEnemy(4);
    EXPECT_EQ(p->transform()->localScale(), Vector3::one() * (2.6f + 2 * 0.26f));
    EXPECT_EQ(p->killed, 2);
    EXPECT_EQ(p->score, 5);
    Seconds(0.5f);
    for (size_t k = 0; k < p->joints().size(); ++k) {
        engine::HingeJoint* hj = p->joints()[k];
        EXPECT_EQ(hj->anchor(), anchors[k]);
        EXPECT_EQ(hj->connectedAnchor(), connected[k]);
        // The joint holds: both ends of it meet in the world at the new size.
        const Vector3 a = hj->transform()->TransformPoint(hj->anchor());
        const Vector3 b = hj->connectedBody()->transform()->TransformPoint(hj->connectedAnchor());
        EXPECT_LT(Vector3::Distance(a, b), 0.05f) << hj->name();
    }
}
