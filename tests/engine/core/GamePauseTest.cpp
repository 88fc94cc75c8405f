// The game's own pause: frames go on, game time does not, and it resumes as if never paused.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

using namespace engine;
using testing_support::World;

namespace {
// Waits passes through one wait of each kind and writes down the clock each is measured on, so
// paused time that leaked into either clock would change the text of the log.
struct Ticker : Behaviour {
    int updates = 0, lates = 0, fixed = 0, starts = 0;
    std::vector<std::string> log;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void FixedUpdate() override { ++fixed; }
    Routine Waits() {
        co_await Wait::NextFrame{};
        log.push_back("frame@" + std::to_string(Time::realtimeSinceStartupAsDouble()));
        co_await Wait::Seconds(0.5);
        log.push_back("scaled@" + std::to_string(Time::timeAsDouble()));
        co_await Wait::Realtime(0.5);
        log.push_back("real@" + std::to_string(Time::realtimeSinceStartupAsDouble()));
    }
};

/// What a run of the world reads, frame by frame, with a pause of `pauseFrames` after frame 30.
struct Readings {
    // One entry per recorded frame. The frames stepped during the pause are left out, so a paused
    // and a plain run both give 90 entries and can be compared index by index.
    std::vector<double> real, scaled, dt;
    std::vector<std::string> log;
    int fixed = 0;
};
Readings RunWithPause(int pauseFrames) {
    World w;
    auto* t = GameObject::Create("T")->AddComponent<Ticker>();
    w.Step();
    t->StartCoroutine(t->Waits());
    Readings r;
    for (int i = 0; i < 90; ++i) {
        // Frame 0 ran before the loop, so the pause falls between frames 30 and 31. The
        // half-second scaled wait began on frame 1 and is still open then, so the pause has a
        // running wait to disturb.
        if (i == 30 && pauseFrames > 0) {
            Engine::current().SetGamePaused(true);
            w.Step(pauseFrames);
            Engine::current().SetGamePaused(false);
        }
        w.Step();
        r.real.push_back(Time::realtimeSinceStartupAsDouble());
        r.scaled.push_back(Time::timeAsDouble());
        r.dt.push_back(Time::deltaTime());
    }
    // Copied out while w, the world the ticker lives in, is still alive.
    r.log = t->log;
    r.fixed = t->fixed;
    return r;
}
}  // namespace

// Each length is checked against the same unpaused run. 600 frames are 10 seconds at 60 Hz, far
// longer than either half-second wait, so a wait that counted paused time would end early and log
// another reading.
TEST(GamePause, APauseOfAnyLengthChangesNoClockReadingOrWait) {
    const Readings plain = RunWithPause(0);
    for (int frames : {1, 7, 600}) {
        const Readings paused = RunWithPause(frames);
        EXPECT_EQ(paused.real, plain.real) << frames;  // exactly: the held ticks come off whole
        EXPECT_EQ(paused.scaled, plain.scaled) << frames;
        EXPECT_EQ(paused.dt, plain.dt) << frames;
        EXPECT_EQ(paused.log, plain.log) << frames;
        EXPECT_EQ(paused.fixed, plain.fixed) << frames;
    }
}

TEST(GamePause, OnlyObjectsThatRunWhilePausedGetTheirHooksAndNoAppPauseIsRaised) {
    World w;
    auto* game = GameObject::Create("Game")->AddComponent<Ticker>();
    GameObject* menuRoot = GameObject::Create("Menu");
    // Set on the root only, while the ticker sits on a child: the flag has to reach down the
    // hierarchy.
    menuRoot->runsWhilePaused = true;
    auto* menu = GameObject::Create("Child", menuRoot->transform())->AddComponent<Ticker>();
    w.Step(2);
    const double real = Time::realtimeSinceStartupAsDouble(), scaled = Time::timeAsDouble();
    const int gameUpdates = game->updates, gameFixed = game->fixed, menuUpdates = menu->updates;
    Engine::current().SetGamePaused(true);
    EXPECT_TRUE(Engine::current().gamePauseWanted());
    w.Step(30);
    EXPECT_TRUE(Engine::current().gamePaused());
    EXPECT_EQ(game->updates, gameUpdates);
    EXPECT_EQ(game->fixed, gameFixed);
    EXPECT_EQ(menu->updates, menuUpdates + 30);
    EXPECT_EQ(Time::realtimeSinceStartupAsDouble(), real);
    EXPECT_EQ(Time::timeAsDouble(), scaled);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    // A behaviour made while paused starts only when it may run.
    auto* late = GameObject::Create("Late")->AddComponent<Ticker>();
    // Made under the menu root, so it may start during the pause; the one above has no such parent
    // and waits for the first step after the resume.
    auto* lateMenu = GameObject::Create("LateMenu", menuRoot->transform())->AddComponent<Ticker>();
    w.Step(3);
    EXPECT_EQ(late->starts, 0);
    EXPECT_EQ(lateMenu->starts, 1);
    EXPECT_FALSE(Engine::current().paused());
    EXPECT_EQ(w.Events("pause").size(), 0u);
    Engine::current().SetGamePaused(false);
    w.Step();
    EXPECT_EQ(late->starts, 1);
    // 30 and then 3 frames were held, 33 in all, which is 0.55 s at 60 Hz.
    EXPECT_NEAR(Engine::current().gamePausedSeconds(), 33.0 / 60.0, 1e-9);
    ASSERT_EQ(w.Events("gamepause").size(), 2u);
    // The time scale is the game's own business: a pause leaves it where it was.
    Time::timeScale = 0.0f;
    Engine::current().SetGamePaused(true);
    w.Step(5);
    Engine::current().SetGamePaused(false);
    EXPECT_EQ(Time::timeScale.value(), 0.0f);
}
