/*
 * Runs tweens on a simulated clock and compares what they write with values worked out by hand.
 * The easing curves come first, as plain functions; after that each test builds objects and tweens
 * inside a World, steps it by a stretch of time and reads the result back. Time passes only when
 * the world is stepped, so a change seen without a step, as after Restart or Kill(true), was made
 * by the call itself. Linear easing is set wherever a midway value is checked against a number,
 * which is then start + (end - start) * elapsed / duration.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

/// One headless engine on a 60 Hz simulated clock (frame 0 has run).
using World = wobbet_test::HeadlessWorld;

// x stands for the whole scale in these tests; y and z are not checked.
float ScaleX(Transform* t) { return t->localScale().x; }

}  // namespace

TEST(EaseTest, ShapesStartAtZeroAndEndAtOne) {
    // Walks the enum by number, so it relies on the eases having consecutive values from Linear to
    // InOutBounce. An ease added after InOutBounce is not covered until the bound moves.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(Easing::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << e;
    }
    // Midpoints follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at
    // 0.25 is 2 * 0.25 * 0.25 = 0.125. The last two rows pass times outside 0..1 and expect them
    // to be clamped to the ends.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {{Ease::Linear, 0.3f, 0.3f},     {Ease::OutQuad, 0.5f, 0.75f},  {Ease::InQuad, 0.5f, 0.25f},
                 {Ease::InOutSine, 0.5f, 0.5f},  {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
                 {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::Linear, 2.0f, 1.0f}, {Ease::Linear, -1.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots on the way
}

// The second tween must read its start value when its delay runs out, not when it is created. At
// 0.75 s it is halfway from 2 to 1, so 1.5; a start read at creation would be 1 and the scale
// would drop to 1 at once.
TEST(TweenTest, ScaleWithDelayStartsFromWhereTheTargetIsThen) {
    World w;
    Transform* podium = GameObject::Create("Podium")->transform();
    int completions = 0;
    // The podium pop of the results screen: up to 2, then back to 1 after half a second.
    Tween::Scale(podium, 2.0f, 0.5f).SetEase(Ease::Linear);
    Tween::Scale(podium, 1.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    w.StepSeconds(0.25);
    EXPECT_NEAR(ScaleX(podium), 1.5f, 1e-4f);
    w.StepSeconds(0.25);
    EXPECT_NEAR(ScaleX(podium), 2.0f, 1e-4f);
    w.StepSeconds(0.25);
    EXPECT_NEAR(ScaleX(podium), 1.5f, 1e-4f);
    EXPECT_EQ(completions, 0);
    w.StepSeconds(0.25);
    EXPECT_NEAR(ScaleX(podium), 1.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    // Steps on past the end to show that OnComplete does not fire a second time.
    w.StepSeconds(0.5);
    EXPECT_EQ(completions, 1);
}

// One cycle lasts 0.4 s and every second one runs backwards. At 0.6 s the tween is halfway back,
// so 1.05; at 4.0 s ten cycles are done, an even number, so it is at the start value.
TEST(TweenTest, EndlessYoyoPulsesBetweenStartAndEnd) {
    World w;
    Transform* label = GameObject::Create("Rank")->transform();
    bool completed = false;
    // A loop count of -1 means no end, so OnComplete must stay silent however many cycles finish.
    Tween pulse = Tween::Scale(label, 1.1f, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear).OnComplete([&] {
        completed = true;
    });
    struct Sample {
        double at, scale;
    } samples[] = {{0.2, 1.05}, {0.4, 1.1}, {0.6, 1.05}, {0.8, 1.0}, {1.0, 1.05}, {1.2, 1.1}, {4.0, 1.0}};
    double now = 0;
    for (const auto& s : samples) {
        // StepSeconds takes a length of time, not a moment, so each sample steps by the gap since
        // the one before.
        w.StepSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(ScaleX(label), s.scale, 1e-4) << "at " << s.at;
    }
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_EQ(pulse.CompletedLoops(), 10);
    EXPECT_FALSE(completed);

    // Counted loops: Restart jumps back each cycle; an even yoyo count ends at the start value.
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Tween three = Tween::Scale(a, 2.0f, 1.0f).SetLoops(3).SetEase(Ease::Linear);
    Tween::Scale(b, 2.0f, 1.0f).SetLoops(2, LoopType::Yoyo).SetEase(Ease::Linear);
    // At 2.5 s the first tween has finished two cycles and is halfway through the third: 1 + 0.5 =
    // 1.5.
    w.StepSeconds(2.5);
    EXPECT_NEAR(ScaleX(a), 1.5f, 1e-4f);
    EXPECT_EQ(three.CompletedLoops(), 2);
    w.StepSeconds(1.0);
    EXPECT_TRUE(three.IsComplete());
    EXPECT_NEAR(ScaleX(a), 2.0f, 1e-6f);
    EXPECT_NEAR(ScaleX(b), 1.0f, 1e-6f);
}

TEST(TweenTest, TimeScaleStopsScaledTweensOnly) {
    World w;
    Transform* scaled = GameObject::Create("Scaled")->transform();
    Transform* real = GameObject::Create("Real")->transform();
    Tween::Scale(scaled, 2.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween run on unscaled time, so a time scale of 0 does not hold
    // it.
    Tween::Scale(real, 2.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Time::timeScale = 0.0f;
    w.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleX(scaled), 1.0f);
    EXPECT_NEAR(ScaleX(real), 1.5f, 1e-4f);
    Time::timeScale = 1.0f;
    // The scaled tween made no progress while time stood still, so this half second takes it from
    // 1 to 1.5.
    w.StepSeconds(0.5);
    EXPECT_NEAR(ScaleX(scaled), 1.5f, 1e-4f);
}

TEST(TweenTest, RestartReplaysAFinishedTween) {
    World w;
    Transform* coin = GameObject::Create("Coin")->transform();
    int completions = 0;
    Tween pop = Tween::Scale(coin, 3.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // Delay and duration add up to 0.75 s, so one second is enough to finish.
    w.StepSeconds(1.0);
    ASSERT_TRUE(pop.IsComplete());
    EXPECT_FLOAT_EQ(ScaleX(coin), 3.0f);

    pop.Restart();  // back to the start value at once, then the delay again
    EXPECT_FLOAT_EQ(ScaleX(coin), 1.0f);
    EXPECT_TRUE(pop.IsPlaying());
    w.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(ScaleX(coin), 1.0f);
    // The delay is used up by now, and 0.25 s of the 0.5 s run gives 1 + 2 * 0.5 = 2.
    w.StepSeconds(0.25);
    EXPECT_NEAR(ScaleX(coin), 2.0f, 1e-4f);
    pop.Restart(false);  // no delay this time
    w.StepSeconds(0.5);
    EXPECT_NEAR(ScaleX(coin), 3.0f, 1e-4f);
    // The first full run and the last one count. The run that Restart(false) cut off at 2 never
    // completed.
    EXPECT_EQ(completions, 2);

    // From here: the start is read again, so a tween to where the target is stays put.
    pop.Restart(false, true);
    // Start and end are both 3 now. With the old start of 1 the scale would be 2 here.
    w.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(ScaleX(coin), 3.0f);

    // A killed tween stays dead.
    pop.Kill();
    pop.Restart();
    EXPECT_FALSE(pop.IsActive());
}

TEST(TweenTest, KillAndDestroyedTargetsEndSilently) {
    World w;
    GameObject* go = GameObject::Create("Alert");
    int completions = 0;
    Tween t = Tween::Scale(go->transform(), 2.0f, 1.0f).OnComplete([&] { ++completions; });
    w.StepSeconds(0.5);
    // The target goes away halfway through the tween, which must then end without calling
    // OnComplete.
    Object::Destroy(go);
    w.StepSeconds(1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
    t.Restart();  // no target any more: nothing happens
    w.StepSeconds(0.1);

    // A getter/setter tween linked to an object ends with it.
    float alpha = 1.0f;
    int writes = 0;
    GameObject* owner = GameObject::Create("Fader");
    // The getter and setter name no target object, so the link is what ties this tween's life to
    // the owner.
    Tween fade = Tween::To([&] { return alpha; }, [&](float v) { alpha = v, ++writes; }, 0.0f, 1.0f).SetLink(owner);
    w.StepSeconds(0.5);
    EXPECT_GT(writes, 0);
    Object::Destroy(owner);
    w.StepSeconds(1.0 / 60.0);  // the destroy takes effect at the end of this frame
    // Taken after the frame that carries out the destroy, as the tween may still write during that
    // frame.
    const int before = writes;
    w.StepSeconds(1.0);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(fade.IsActive());

    // Kill(true) completes first; KillTweensOf finds tweens by target.
    Transform* x = GameObject::Create("X")->transform();
    Tween k = Tween::Scale(x, 4.0f, 1.0f).OnComplete([&] { ++completions; });
    w.StepSeconds(0.1);
    // Kill(true) writes the end value and calls OnComplete before it returns; no step is needed to
    // see either.
    k.Kill(true);
    EXPECT_FLOAT_EQ(ScaleX(x), 4.0f);
    EXPECT_EQ(completions, 1);
    Tween::Scale(x, 1.0f, 1.0f);
    Tween::LocalMove(x, {1, 2, 3}, 1.0f);
    // Both tweens are killed before any step, so neither has written: the scale stays 4 and the
    // position zero.
    EXPECT_EQ(Tween::KillTweensOf(x), 2);
    w.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleX(x), 4.0f);
    EXPECT_EQ(x->localPosition(), Vector3::zero());
}

TEST(TweenTest, MoveRotateAndRelative) {
    World w;
    Transform* t = GameObject::Create("T")->transform();
    t->SetLocalPosition({1, 0, 0});
    // Relative means the end is an offset from the start: 1 + 2 = 3, with 2 at halfway. As an
    // absolute end it would stop at 2.
    Tween::LocalMove(t, {2, 0, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
    Tween::LocalRotate(t, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    w.StepSeconds(0.5);
    EXPECT_EQ(t->localPosition(), Vector3(2, 0, 0));
    EXPECT_NEAR(t->localEulerAngles().y, 45.0f, 1e-3f);
    w.StepSeconds(0.5);
    EXPECT_EQ(t->localPosition(), Vector3(3, 0, 0));
    EXPECT_NEAR(t->localEulerAngles().y, 90.0f, 1e-3f);
}

TEST(TweenAnimationTest, PlaysAtStartAndAgainOnEachActivation) {
    World w;
    GameObject* alert = GameObject::Create("ScoredAlert");
    alert->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    auto* anim = alert->AddComponent<TweenAnimation>();
    // The fields are set after AddComponent but before the first step, in time for the tween that
    // starts on the first frame.
    anim->endValue = {1, 1, 1};
    anim->duration = 0.5f;
    anim->ease = Ease::Linear;
    anim->restartOnEnable = true;
    w.StepSeconds(1.0);  // starts on the first frame, plays from the next
    EXPECT_FLOAT_EQ(ScaleX(alert->transform()), 1.0f);
    alert->SetActive(false);
    alert->SetActive(true);  // back to 0.5, plays again
    EXPECT_FLOAT_EQ(ScaleX(alert->transform()), 0.5f);
    w.StepSeconds(0.25);
    EXPECT_NEAR(ScaleX(alert->transform()), 0.75f, 1e-4f);

    // Without autoPlay it waits for Play; Restart replays it; destroying it kills the tween.
    GameObject* coin = GameObject::Create("Impact");
    auto* impact = coin->AddComponent<TweenAnimation>();
    impact->endValue = {2, 2, 2};
    impact->duration = 0.5f;
    impact->autoPlay = false;
    // Longer than the duration, so a tween that had started by itself would show.
    w.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(ScaleX(coin->transform()), 1.0f);
    impact->Restart();
    w.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(ScaleX(coin->transform()), 2.0f);
    impact->Restart();
    EXPECT_FLOAT_EQ(ScaleX(coin->transform()), 1.0f);
    // The handle is copied out first because the component is about to be destroyed, and the
    // tween's state is asked for afterwards.
    Tween handle = impact->tween();
    // Only the component is destroyed. The object stays, so its scale can still be read.
    Object::Destroy(impact);
    w.StepSeconds(1.0 / 60.0);
    const float left = ScaleX(coin->transform());
    w.StepSeconds(0.5);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_FLOAT_EQ(ScaleX(coin->transform()), left);
}
