/*
 * Checks on which frame each kind of coroutine wait ends, and what ends a routine before its own
 * end. StartCoroutine runs the body up to its first wait before it returns; from then on the
 * routine goes on only while the world is stepped. The routines report through a log, a flag or a
 * counter that the test reads between steps, so timing is checked in whole frames of the simulated
 * clock.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

using namespace engine;
using testing_support::World;

namespace {
struct Host : Behaviour {
    std::vector<std::string> log;
    Routine Waits(double scaled, double real) {
        log.push_back("start");
        co_await Wait::Seconds(scaled);
        log.push_back("scaled@" + std::to_string(Time::frameCount()));
        co_await Wait::Realtime(real);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine RealOnly(double s, bool* done) {
        co_await Wait::Realtime(s);
        *done = true;
    }
    Routine ScaledOnly(double s, bool* done) {
        co_await Wait::Seconds(s);
        *done = true;
    }
    // Never ends by itself, so the counter shows for how many frames the owner kept it alive.
    Routine Frames(int* count) {
        for (;;) {
            co_await Wait::NextFrame{};
            ++*count;
        }
    }
    Routine StopsItself() {
        log.push_back("before");
        co_await Wait::NextFrame{};
        StopAllCoroutines();
        log.push_back("after-stop-call");  // runs: the stop takes effect at the next suspension
        co_await Wait::NextFrame{};
        log.push_back("never");
    }
};

struct Countdown : CustomYieldInstruction {
    int left;
    int polls = 0;
    explicit Countdown(int n) : left(n) {}
    bool keepWaiting() override {
        ++polls;
        // Counts down on each poll: from 3, the polls leave 2, 1 and 0, and the third one ends the
        // wait.
        return --left > 0;
    }
};
}  // namespace

TEST(Routines, RunSynchronouslyToTheFirstWaitAndCountTheirClocks) {
    World w;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    w.Step();  // frame 0
    h->StartCoroutine(h->Waits(0.5, 0.25));
    EXPECT_EQ(h->log, std::vector<std::string>{"start"});
    w.Simulate(2.0);
    // Started between frames 0 and 1, reading frame 0's time (0): the scaled wait ends on the first
    // frame with t >= 0.5 (frame 30), then the real-time wait on frame 30 + 15.
    ASSERT_EQ(h->log.size(), 3u);
    EXPECT_EQ(h->log[1], "scaled@30");
    EXPECT_EQ(h->log[2], "real@45");
}

TEST(Routines, RealTimeWaitsRunWhileTimeIsFrozenScaledOnesDoNot) {
    World w;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    bool real = false, scaled = false;
    Time::timeScale = 0.0f;
    h->StartCoroutine(h->RealOnly(2.0, &real));
    h->StartCoroutine(h->ScaledOnly(2.0, &scaled));
    w.Simulate(1.9);
    EXPECT_FALSE(real);
    w.Simulate(0.2);
    EXPECT_TRUE(real);
    EXPECT_FALSE(scaled);
    w.Simulate(10);
    EXPECT_FALSE(scaled);
    Time::timeScale = 1.0f;
    // The 12.1 seconds simulated while frozen added nothing to the scaled wait, so it needs its
    // full 2 seconds from here.
    w.Simulate(2.1);
    EXPECT_TRUE(scaled);
}

TEST(Routines, EndWhenTheOwnerIsDeactivatedOrDestroyed) {
    World w;
    auto* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    int count = 0;
    h->StartCoroutine(h->Frames(&count));
    w.Step(3);
    EXPECT_EQ(count, 3);  // begun between frames: the coming frame is the next one
    go->SetActive(false);
    go->SetActive(true);
    w.Step(3);
    // Deactivation ended the routine for good; activating the object again does not resume it.
    EXPECT_EQ(count, 3);
    h->StartCoroutine(h->Frames(&count));
    w.Step(2);
    EXPECT_EQ(count, 5);
    Object::Destroy(go);
    w.Step(3);
    EXPECT_EQ(count, 6);  // the frame that carries out the destroy still ran it
}

TEST(Routines, MayStopThemselvesFromInside) {
    World w;
    auto* h = GameObject::Create("H")->AddComponent<Host>();
    h->StartCoroutine(h->StopsItself());
    // More steps than the routine has waits, so the last entry would have shown up if the stop had
    // not held.
    w.Step(5);
    EXPECT_EQ(h->log, (std::vector<std::string>{"before", "after-stop-call"}));
}

TEST(Routines, CustomWaitsArePolledOnceWhenBegunThenOncePerFrame) {
    World w;
    struct User : Behaviour {
        // Awaited as a member, not as a temporary, so the test can read its poll count while the
        // routine is suspended.
        Countdown wait{3};
        bool done = false;
        Routine Go() {
            co_await wait;
            done = true;
        }
    };
    auto* u = GameObject::Create("U")->AddComponent<User>();
    u->StartCoroutine(u->Go());
    EXPECT_EQ(u->wait.polls, 1);  // polled once when the wait begins
    w.Step();
    EXPECT_EQ(u->wait.polls, 2);  // then once per frame
    EXPECT_FALSE(u->done);
    w.Step();
    EXPECT_EQ(u->wait.polls, 3);
    EXPECT_TRUE(u->done);
}

TEST(Routines, InactiveOwnerCannotStartOne) {
    World w;
    auto* go = GameObject::Create("H");
    auto* h = go->AddComponent<Host>();
    go->SetActive(false);
    int count = 0;
    RoutineHandle r = h->StartCoroutine(h->Frames(&count));
    // The handle is finished at once, so code waiting on it would not hang.
    EXPECT_TRUE(r.done());
    w.Step(2);
    EXPECT_EQ(count, 0);
}
