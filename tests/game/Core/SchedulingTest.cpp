/*
 * Steps a simulated clock frame by frame to pin exactly when delayed callbacks, waits, countdowns,
 * scene loads and button holds take effect. At 60 frames a second, a delay of 2 s must still be
 * pending after 119 steps and done after the next. Setting the time scale to zero separates
 * real-time waits from scaled ones. Callbacks belong to an owner behaviour, and deactivating or
 * destroying its object drops them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/Tamsel/Core/Corountine.h"
#include "game/Tamsel/Core/Delegate.h"
#include "game/Tamsel/Core/SceneLoader.h"
#include "game/Tamsel/Core/Scheduler.h"
#include "game/Tamsel/Core/UI/Button.h"
#include "game/Tamsel/Core/WhileLoop.h"
#include "tests/game/Core/TestWorld.h"

using tamsel_test::TestWorld;
using Tamsel::Delegate;

namespace {

// Adds no behaviour of its own; it only gives the scheduled calls something to belong to.
class Owner : public engine::Behaviour {};

Owner* MakeOwner(const char* name = "Owner") { return engine::GameObject::Create(name)->AddComponent<Owner>(); }

TEST(DelegateTest, AZeroDelayRunsOnALaterFrameNotInsideTheCall) {
    TestWorld world;
    auto* owner = MakeOwner();
    int real = 0, scaled = 0, afterCall = -1;
    world.During([&] {
        Delegate::Schedule(owner, 0.0f, [&] { ++real; });
        Delegate::ScheduleWithTimeScaled(owner, 0.0f, [&] { ++scaled; });
        // Sampled inside the frame, right after both calls, to show that neither callback ran
        // synchronously.
        afterCall = real + scaled;
    });
    EXPECT_EQ(afterCall, 0);
    EXPECT_EQ(real + scaled, 0);  // not in the frame of the call either
    world.Step();
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 1);
    world.During([&] { Delegate::Schedule(owner, 0.0f, nullptr); });  // an empty callback is skipped
    world.Step(2);
    EXPECT_EQ(real, 1);
}

TEST(DelegateTest, RealTimeRunsWhileTheTimeScaleIsZeroAndScaledTimeWaits) {
    TestWorld world;
    auto* owner = MakeOwner();
    bool real = false, scaled = false;
    engine::Time::timeScale = 0.0f;
    Delegate::Schedule(owner, 2.0f, [&] { real = true; });
    Delegate::ScheduleWithTimeScaled(owner, 2.0f, [&] { scaled = true; });
    world.Step(119);
    EXPECT_FALSE(real);
    world.Step();
    EXPECT_TRUE(real);
    world.StepSeconds(5);
    EXPECT_FALSE(scaled);
    engine::Time::timeScale = 1.0f;
    // The scaled wait made no progress during the seven seconds at scale zero, so it needs its
    // full 120 frames from here.
    world.Step(119);
    EXPECT_FALSE(scaled);
    world.Step();
    EXPECT_TRUE(scaled);
}

TEST(DelegateTest, AnOwnerDeactivatedBeforeTheDelayDropsTheCallForGood) {
    TestWorld world;
    auto* owner = MakeOwner();
    int calls = 0;
    Delegate::Schedule(owner, 1.0f, [&] { ++calls; });
    Delegate::ScheduleWithTimeScaled(owner, 1.0f, [&] { ++calls; });
    // Stops one frame short of the 60 that both delays need, so the deactivation comes just before
    // they would fire.
    world.Step(59);
    owner->gameObject()->SetActive(false);
    world.Step();
    // Activating the object again does not resume the dropped waits.
    owner->gameObject()->SetActive(true);
    world.StepSeconds(3);
    EXPECT_EQ(calls, 0);

    engine::Ref<Owner> doomed = MakeOwner("Doomed");
    Delegate::Schedule(doomed, 0.5f, [&] { ++calls; });
    engine::Object::Destroy(doomed->gameObject());
    world.StepSeconds(1);
    EXPECT_EQ(calls, 0);
}

TEST(DelegateTest, ANullOwnerOrPredicateIsRefused) {
    TestWorld world;
    auto* owner = MakeOwner();
    // The arguments are checked in the call itself, so the caller gets the exception at once
    // rather than in a later frame.
    EXPECT_THROW(Delegate::Schedule(nullptr, 1.0f, [] {}), std::invalid_argument);
    EXPECT_THROW(Delegate::QueueSchedule(owner, 1.0f, [] {}, [] {}, nullptr), std::invalid_argument);
    EXPECT_THROW(Tamsel::Corountine::Invoke(engine::Routine{}, nullptr), std::invalid_argument);
}

// With nothing to wait for, the queued callback runs before QueueSchedule returns. The final
// callback then waits 0.5 s of scaled time, which is 30 frames once the scale is back at 1.
TEST(QueueScheduleTest, APredicateFalseAtOnceQueuesInsideTheCall) {
    TestWorld world;
    auto* owner = MakeOwner();
    std::vector<std::string> order;
    Delegate::QueueSchedule(owner, 0.5f, [&] { order.push_back("callback"); }, [&] { order.push_back("queued"); },
                            [] { return false; });
    EXPECT_EQ(order, (std::vector<std::string>{"queued"}));
    engine::Time::timeScale = 0.0f;
    world.StepSeconds(2);  // the wait after queueing is scaled
    EXPECT_EQ(order.size(), 1u);
    engine::Time::timeScale = 1.0f;
    world.Step(29);
    EXPECT_EQ(order.size(), 1u);
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"queued", "callback"}));
}

TEST(QueueScheduleTest, WaitsFramesWhileThePredicateHoldsAndSkipsEmptyCallbacks) {
    TestWorld world;
    auto* owner = MakeOwner();
    int polls = 0;
    long queuedAt = -1;
    bool busy = true;
    world.During([&] {
        Delegate::QueueSchedule(owner, 0.0f, nullptr, [&] { queuedAt = engine::Time::frameCount(); }, [&] {
            ++polls;
            return busy;
        });
    });
    world.Step(3);
    EXPECT_EQ(polls, 4);  // once in the call, then once per frame
    EXPECT_EQ(queuedAt, -1);
    busy = false;
    world.Step();
    // The frame count has already moved on when Step returns, hence the minus one.
    EXPECT_EQ(queuedAt, engine::Time::frameCount() - 1);  // in the frame just run
    world.Step(2);  // the null callback is skipped
    // The fifth poll returned false, and the predicate is not asked again after that.
    EXPECT_EQ(polls, 5);
}

// A routine that waits on a WhileLoop and records what it saw.
class LoopRunner : public engine::Behaviour {
public:
    std::vector<float> seen;
    bool finished = false;
    engine::Routine Run(float duration) {
        // The callback captures this and runs across frames, so the runner must outlive the wait.
        co_await Tamsel::WhileLoop(duration, [this](float t) { seen.push_back(t); });
        finished = true;
    }
};

TEST(WhileLoopTest, AZeroDurationEndsAfterTheFirstPollWhichSeesZero) {
    TestWorld world;
    auto* runner = engine::GameObject::Create("Loop")->AddComponent<LoopRunner>();
    world.During([&] { runner->StartCoroutine(runner->Run(0.0f)); });
    EXPECT_FALSE(runner->finished);  // a wait never ends in the frame it began
    world.Step();
    EXPECT_TRUE(runner->finished);
    // Progress for a zero duration must be 0, not the NaN that dividing zero by zero would give.
    EXPECT_EQ(runner->seen, (std::vector<float>{0.0f}));
}

TEST(WhileLoopTest, ProgressGrowsBelowOneAndStopsWithTheTimeScale) {
    TestWorld world;
    auto* runner = engine::GameObject::Create("Loop")->AddComponent<LoopRunner>();
    engine::Time::timeScale = 0.0f;
    world.During([&] { runner->StartCoroutine(runner->Run(0.1f)); });
    world.StepSeconds(3);
    EXPECT_FALSE(runner->finished);
    for (float t : runner->seen) EXPECT_EQ(t, 0.0f);

    // The polls at scale zero all recorded 0 and would break the check for strict growth below.
    runner->seen.clear();
    engine::Time::timeScale = 1.0f;
    // A duration of 0.1 s is six frames; ten leave some slack.
    world.Step(10);
    EXPECT_TRUE(runner->finished);
    ASSERT_FALSE(runner->seen.empty());
    EXPECT_EQ(runner->seen.front(), 0.0f);
    for (size_t i = 1; i < runner->seen.size(); ++i) EXPECT_GT(runner->seen[i], runner->seen[i - 1]);
    // The callback does not receive 1, so code that needs the end state has to set it after the
    // wait.
    EXPECT_LT(runner->seen.back(), 1.0f);
}

TEST(SchedulerTest, DeactivatesAgainTimeSecondsAfterEachEnable) {
    TestWorld world;
    auto* go = engine::GameObject::Create("Popup");
    {
        // Without this scope the enable hook would run inside AddComponent, before the delay and
        // the event are assigned.
        engine::ConstructionScope scope;  // the scene sets the fields before the enable hook
        go->AddComponent<Tamsel::Scheduler>()->scheduler = {1.0f, Tamsel::Scheduler::Event::Deactive};
    }
    // Each round ends by activating the object again, so the next one begins with a fresh
    // countdown of 60 frames.
    for (int round = 0; round < 3; ++round) {
        world.Step(59);
        EXPECT_TRUE(go->activeSelf()) << "round " << round;
        world.Step();
        EXPECT_FALSE(go->activeSelf()) << "round " << round;
        world.StepSeconds(2);
        go->SetActive(true);
    }
    // Deactivated early, the old countdown is dropped and a re-enable starts a full one.
    world.Step(50);
    go->SetActive(false);
    go->SetActive(true);
    // The old countdown had 10 frames left, so staying active for 59 more shows that it was
    // dropped.
    world.Step(59);
    EXPECT_TRUE(go->activeSelf());
    world.Step();
    EXPECT_FALSE(go->activeSelf());
}

TEST(SchedulerTest, DestroyRemovesTheObjectOnRealTime) {
    TestWorld world;
    engine::Ref<engine::GameObject> go = engine::GameObject::Create("Effect");
    {
        engine::ConstructionScope scope;
        go->AddComponent<Tamsel::Scheduler>()->scheduler = {0.5f, Tamsel::Scheduler::Event::Destroy};
    }
    // The half second still ends on the 30th frame although game time stands still.
    engine::Time::timeScale = 0.0f;
    world.Step(29);
    EXPECT_TRUE(go);
    world.Step();
    EXPECT_FALSE(go);
}

TEST(SceneLoaderTest, RunsOnStartThenLoads) {
    TestWorld world;
    // Registration order sets the scene's index, which makes Home the scene 0 loaded below.
    engine::SceneManager::Register("Home", [] {});
    engine::SceneManager::Register("Arena", [] {});
    std::vector<std::string> order;
    world.engine().onSceneLoaded.Subscribe([&](const engine::Scene& s) { order.push_back("loaded " + s.name); });
    Tamsel::SceneLoader::LoadScene("Arena", [&] { order.push_back("start"); });
    // The start callback runs inside the call, but the load itself waits for the next step.
    EXPECT_EQ(order, (std::vector<std::string>{"start"}));
    world.Step();
    Tamsel::SceneLoader::LoadScene(0);
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"start", "loaded Arena", "loaded Home"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
}

TEST(ButtonTest, PressReleaseAndHold) {
    TestWorld world;
    auto* button = engine::GameObject::Create("AttackButton")->AddComponent<Tamsel::UI::Button>();
    std::vector<std::string> events;
    // Reading the flag inside the listeners shows the order: it is set before the down event is
    // raised and cleared before the up event.
    button->onPointerDown.AddListener([&] { events.push_back(button->isPointerDown ? "down(held)" : "down"); });
    button->onPointerUp.AddListener([&] { events.push_back(button->isPointerDown ? "up(held)" : "up"); });
    int holds = 0;
    button->onPointerHover.AddListener([&] { ++holds; });
    world.Step(2);
    EXPECT_EQ(holds, 0);
    // Calls the pointer hooks directly, so no canvas or touch input is needed and the three steps
    // give exactly three holds.
    button->OnPointerDown();
    world.Step(3);
    button->OnPointerUp();
    world.Step(2);
    EXPECT_EQ(holds, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"down(held)", "up"}));
}

}  // namespace
