/*
 * Runs particle systems through simulated frames and checks emission, bursts, stopping, presets
 * and what reaches the rendered frame. Each test builds its own World and moves time on with Step,
 * sixty steps making one second at normal time scale. Systems are either made inactive, set up and
 * then activated, or spawned from a named preset. Expected counts follow from rate, lifetime and
 * elapsed steps.
 */
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {
// The object comes back inactive, so nothing plays until the caller has set its fields and called
// SetActive(true).
ParticleSystem* MakeSystem(bool playOnAwake = true) {
    GameObject* go = GameObject::Create("Fx");
    go->SetActive(false);  // set fields before Awake
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    return ps;
}
}  // namespace

TEST(ParticleSystem, RateEmitsSteadilyAndLifetimeCapsTheCount) {
    render_test::World w;
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 30;
    ps->startLifetime = 0.5f;
    ps->loop = true;
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    w.Step(1);   // the first frame has no elapsed time
    w.Step(6);   // 0.1 s: 3 particles
    EXPECT_EQ(ps->particleCount(), 3);
    w.Step(60);  // past one lifetime: births and deaths balance at rate * lifetime
    // 30 a second times 0.5 s of life gives 15. One more or less is allowed because a birth and a
    // death may fall on either side of a step.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    // A plain Stop ends emission only. The system is no longer playing, yet it counts as stopped
    // only once its last particle is gone.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);  // live ones finish their lives
    // A lifetime of 0.5 s is 30 steps, so one more outlasts even the youngest particle.
    w.Step(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    w.Step(7);
    EXPECT_GT(ps->particleCount(), 0);
    // Passing true also removes the live particles at once.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, BurstsFireOncePerCycleAndScaledTimeDrivesThem) {
    render_test::World w;
    ParticleSystem* ps = MakeSystem();
    ps->rateOverTime = 0;
    ps->duration = 1.0f;
    ps->loop = true;
    // Ten seconds outlasts the whole test, so no particle dies and the count is the sum of the
    // bursts: 5, then 5 + 7 = 12, then 12 + 5 = 17.
    ps->startLifetime = 10.0f;
    ps->bursts = {{0.0f, 5}, {0.5f, 7}};
    ps->gameObject()->SetActive(true);
    w.Step(2);
    EXPECT_EQ(ps->particleCount(), 5);
    w.Step(30);
    EXPECT_EQ(ps->particleCount(), 12);
    w.Step(30);  // the next cycle starts with its own first burst
    EXPECT_EQ(ps->particleCount(), 17);
    Time::timeScale = 0.0f;
    w.Step(60);
    EXPECT_EQ(ps->particleCount(), 17);
    // The time scale is static and would otherwise stay at zero for later tests.
    Time::timeScale = 1.0f;
}

TEST(ParticleSystem, OneShotEndsAndItsStopActionRuns) {
    render_test::World w;
    ParticleSystem* ps = ParticlePresets::Spawn("Impact", Vector3(0, 1, 0));
    ASSERT_NE(ps, nullptr);
    // The Ref turns false once the object is destroyed, so it can still be asked when ps itself
    // may no longer be used.
    Ref<GameObject> go = ps->gameObject();
    w.Step(2);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    w.Step(60);  // every impact particle lives under half a second
    EXPECT_FALSE(go);  // destroyed at the end of the frame it finished

    // A system that was never played is left alone.
    ParticleSystem* idle = MakeSystem(false);
    // With Destroy set, the object would vanish if merely not playing were enough to trigger the
    // stop action.
    idle->stopAction = ParticleStopAction::Destroy;
    idle->gameObject()->SetActive(true);
    Ref<GameObject> idleGo = idle->gameObject();
    w.Step(10);
    EXPECT_TRUE(idleGo);
    // An unknown preset name gives null instead of an empty system.
    EXPECT_EQ(ParticlePresets::Spawn("Fireworks", Vector3()), nullptr);
}

TEST(ParticleSystem, PresetsLookTheirPartAndReachTheFrame) {
    render_test::World w;
    // One camera gives the frame its single pass, which is where the particle draws are looked up
    // below.
    GameObject::Create("Camera")->AddComponent<Camera>()->transform()->SetPosition(Vector3(0, 1, -6));
    ParticleSystem* blood = ParticlePresets::Spawn("Blood", Vector3(0, 1, 0));
    ParticleSystem* confetti = ParticlePresets::Spawn("Confetti", Vector3(0, 0, 0));
    ParticleSystem* sparks = ParticlePresets::Spawn("Sparks", Vector3(0, 0, 0));
    w.Step(2);
    EXPECT_GT(blood->particles()[0].startColor.r, 0.4f);
    EXPECT_LT(blood->particles()[0].startColor.g, 0.1f);
    EXPECT_TRUE(sparks->additive);
    // Confetti shoots upwards.
    float vy = 0;
    for (auto& p : confetti->particles()) vy += p.velocity.y;
    EXPECT_GT(vy / confetti->particleCount(), 3.0f);
    // Blood falls back down.
    w.Step(30);
    float y = 0;
    for (auto& p : blood->particles()) y += p.position.y;
    ASSERT_GT(blood->particleCount(), 0);
    EXPECT_LT(y / blood->particleCount(), 1.5f);
    const RenderFrame& f = RenderSystem::Get().lastFrame();
    ASSERT_EQ(f.passes.size(), 1u);
    EXPECT_GE(f.passes[0].particles.size(), 2u);
    // No step has run since the frame was made, so its particle lists must still match the live
    // counts.
    for (auto& pd : f.passes[0].particles) EXPECT_EQ(pd.particles.size(), static_cast<size_t>(pd.system->particleCount()));
}
