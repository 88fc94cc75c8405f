// The windowed frame driver: screenshot runs end by themselves; window close quits through the
// quit hooks; focus loss and return pause and resume.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "XvfbDisplay.h"
#include "app/window/RunWindowed.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {
// Pushes SDL events from inside a frame, as a person acting on the window would.
class EventPusher : public Behaviour {
public:
    // Counted from 1, as Update() raises the count before it compares: 3 means the third update.
    int atFrame = 3;
    std::vector<Uint8> windowEvents;  // SDL_WINDOWEVENT_* to push, in order
    bool thenQuit = false;

protected:
    void Update() override {
        // Equality, not a minimum, makes the push happen once: the first two updates return, the
        // third pushes, and later ones have a count past atFrame.
        if (++frames_ != atFrame) return;
        for (Uint8 we : windowEvents) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = we;
            // SDL copies the event into its queue, so a local that dies at the end of the loop
            // body is fine.
            SDL_PushEvent(&e);
        }
        // The queue is first in, first out, so the quit is handled after the window events pushed
        // above, not instead of them.
        if (thenQuit) {
            SDL_Event q{};
            q.type = SDL_QUIT;
            SDL_PushEvent(&q);
        }
    }

private:
    int frames_ = 0;
};

// Registers a scene with nothing in it but a camera that clears to orange, and loads it at once.
// With no objects to draw, any pixel of a picture shows the clear colour (1, 0.5, 0). The tests
// call it before they create their own objects.
void BasicScene(Engine& eng) {
    eng.RegisterScene("Test", [] {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
        cam->GetComponent<Camera>()->backgroundColor = Color(1, 0.5f, 0);
    });
    eng.LoadSceneNow("Test");
}
}  // namespace

class RunWindowedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp() also keeps the test body from running, so a machine without a virtual
        // display reports skipped tests rather than failed ones.
        if (!display_.ok()) GTEST_SKIP() << "no virtual display: " << display_.why();
    }
    // Built with the fixture, so it is up before SetUp() looks at it and stays up until the test
    // body is over. Each test gets its own.
    render_test::XvfbDisplay display_;
};

TEST_F(RunWindowedTest, ScreenshotRunWritesThePictureAndEnds) {
    const std::string path = (std::filesystem::temp_directory_path() / "wobbet-run-windowed.png").string();
    // A picture left by an earlier run must not stand in for the one this run has to write.
    std::filesystem::remove(path);
    app::WindowOptions o;
    o.screenshotFile = path;
    o.screenshotAt = 0.2;
    o.seconds = 20;  // a safety net: the screenshot must end the run long before
    bool quitHooks = false;
    const int rc = app::RunWindowed(o, [&](Engine& eng) {
        eng.onQuit.AddListener([&] { quitHooks = true; });
        BasicScene(eng);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(quitHooks);  // ends like a timed run
    auto shot = Texture2D::LoadPng(path);
    EXPECT_EQ(shot->width(), 540);
    EXPECT_EQ(shot->height(), 960);
    // The middle of the 540x960 picture. Green 0.5 is stored in 8 bits as 127 or 128, which reads
    // back as about 0.498 or 0.502, hence the tolerance.
    const Color c = shot->GetPixel(270, 480);
    EXPECT_GT(c.r, 0.95f);
    EXPECT_NEAR(c.g, 0.5f, 0.02f);
    std::filesystem::remove(path);
}

TEST_F(RunWindowedTest, CloseQuitsAndFocusLossPauses) {
    std::vector<bool> pauses;
    bool quitHooks = false;
    app::WindowOptions o;
    o.seconds = 20;
    const int rc = app::RunWindowed(o, [&](Engine& eng) {
        eng.onQuit.AddListener([&] { quitHooks = true; });
        eng.onPause.AddListener([&](bool p) { pauses.push_back(p); });
        BasicScene(eng);
        auto* pusher = GameObject::Create("Pusher")->AddComponent<EventPusher>();
        // All four are pushed within one update, so they wait in the queue together. The driver
        // has to act on each in turn: looking only at the last state would report no pause at all.
        pusher->windowEvents = {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED,
                                SDL_WINDOWEVENT_RESTORED};
        pusher->thenQuit = true;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(quitHooks);
    // Focus lost and minimised each give true, focus gained and restored each give false, in the
    // order they were pushed.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(RunWindowedTest, NoFramesRunWhilePaused) {
    // Focus goes at frame 3; a second thread gives it back 0.3 s later, then closes the window.
    std::vector<bool> pauses;
    std::vector<double> updates;
    // Declared outside the setup callback because it has to be joined after the run returns;
    // destroying a thread that is still joinable ends the process.
    std::thread helper;
    struct Recorder : Behaviour {
        // Update() uses this pointer unchecked, so the setup sets it right after AddComponent,
        // before frames run.
        std::vector<double>* times = nullptr;
        void Update() override { times->push_back(Time::realtimeSinceStartupAsDouble()); }
    };
    app::WindowOptions o;
    o.seconds = 20;
    const int rc = app::RunWindowed(o, [&](Engine& eng) {
        eng.onPause.AddListener([&](bool p) {
            pauses.push_back(p);
            // The resume call returns on !p. A second pause returns on joinable(), since assigning
            // to a thread object that still owns a thread would end the process.
            if (!p || helper.joinable()) return;
            // The return of focus has to come from another thread: an Update() could not push it,
            // as no update runs during the pause. SDL_PushEvent may be called from any thread.
            helper = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
                SDL_PushEvent(&e);
                // Leaves time for frames to run after the resume, before the quit ends the run.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                SDL_Event q{};
                q.type = SDL_QUIT;
                SDL_PushEvent(&q);
            });
        });
        BasicScene(eng);
        GameObject::Create("Recorder")->AddComponent<Recorder>()->times = &updates;
        GameObject::Create("Pusher")->AddComponent<EventPusher>()->windowEvents = {SDL_WINDOWEVENT_FOCUS_LOST};
    });
    // If no pause was heard, the helper was never started, and join() on an empty thread object
    // throws.
    if (helper.joinable()) helper.join();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    double longestGap = 0;
    // Fewer than two updates leave the gap at 0, which fails the check below. The helper sleeps
    // 0.3 s before it returns the focus, so the pause shows as one gap of about that length; 0.25
    // leaves some slack.
    for (size_t i = 1; i < updates.size(); ++i) longestGap = std::max(longestGap, updates[i] - updates[i - 1]);
    EXPECT_GE(longestGap, 0.25);
    EXPECT_GT(updates.size(), 4u);
}

TEST_F(RunWindowedTest, AScreenshotThatIsNotWrittenFailsTheRun) {
    app::WindowOptions o;
    // The folder does not exist, so the file cannot be written, and the run must report that
    // through its return value of 1.
    o.screenshotFile = "/nonexistent-folder/shot.png";
    o.screenshotAt = 0.1;
    o.seconds = 20;
    EXPECT_EQ(app::RunWindowed(o, [](Engine& eng) { BasicScene(eng); }), 1);
    // Ended (here by the time limit) before --at: not written either.
    const std::string path = (std::filesystem::temp_directory_path() / "wobbet-run-windowed-late.png").string();
    o.screenshotFile = path;
    // The picture is due at 5 s but the run stops at 0.3 s, so the request is never reached.
    o.screenshotAt = 5;
    o.seconds = 0.3;
    EXPECT_EQ(app::RunWindowed(o, [](Engine& eng) { BasicScene(eng); }), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RunWindowedTest, TheScriptStepPausesResumesAndQuits) {
    // The script holds the app paused for 0.3 s of real time between frames, then quits.
    std::vector<bool> pauses;
    std::vector<double> updates;
    bool quitHooks = false;
    struct Recorder : Behaviour {
        std::vector<double>* times = nullptr;
        void Update() override { times->push_back(Time::realtimeSinceStartupAsDouble()); }
    };
    app::WindowOptions o;
    o.seconds = 20;
    // The script counts loop turns rather than clock time, so a busy machine (slow frames) walks
    // the same steps: three frames, a pause of 0.3 s of real time, three frames, quit.
    int turns = 0;
    // Negative means the pause has not begun; the first held turn puts the clock's time here.
    double pausedAt = -1;
    bool resumed = false;
    // Returning true holds the app paused for this turn, false lets it run. Turns 1 to 3 return
    // false, turn 4 notes the time and returns true, and so do later turns until 0.3 s have gone
    // by. That turn resets the count and returns false; three more turns run and the fourth quits.
    o.scriptStep = [&](Engine& eng) {
        ++turns;
        // This clock has to go on during the pause, or the hold would not end by itself.
        const double now = eng.clock().Now();
        if (!resumed && turns > 3) {
            if (pausedAt < 0) pausedAt = now;
            if (now - pausedAt < 0.3) return true;
            resumed = true;
            turns = 0;
        }
        // The quitRequested() test keeps a turn that comes after the request from asking again.
        if (resumed && turns > 3 && !eng.quitRequested()) eng.Quit();
        return false;
    };
    const int rc = app::RunWindowed(o, [&](Engine& eng) {
        eng.onQuit.AddListener([&] { quitHooks = true; });
        eng.onPause.AddListener([&](bool p) { pauses.push_back(p); });
        BasicScene(eng);
        GameObject::Create("Recorder")->AddComponent<Recorder>()->times = &updates;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(quitHooks);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    double longestGap = 0;
    for (size_t i = 1; i < updates.size(); ++i) longestGap = std::max(longestGap, updates[i] - updates[i - 1]);
    EXPECT_GE(longestGap, 0.25);
}

// A plain TEST without the fixture, so no virtual display is started for it.
TEST(RunWindowedNoDisplay, SaysWhyInOneLine) {
    // Without any display the driver refuses with the documented line.
    const char* had = std::getenv("DISPLAY");
    // Copied before the variable is removed, because the pointer from getenv() may not stay valid
    // once the environment changes.
    const std::string saved = had ? had : "";
    unsetenv("DISPLAY");
    // Pins SDL to its X11 driver, so it cannot fall back on another one that would open without a
    // display.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    testing::internal::CaptureStderr();
    const int rc = app::RunWindowed(app::WindowOptions{}, [](Engine&) { FAIL() << "setup must not run"; });
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("SDL_VIDEODRIVER");
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_EQ(rc, 1);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check.
    EXPECT_EQ(err.rfind("wobbet: cannot open a window (", 0), 0u) << err;
    EXPECT_NE(err.find("); run `wobbet --headless` to play without one\n"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

namespace {
// Builds a key event with all other fields zero, so repeat is 0 and it counts as a fresh press.
// The pressed or released state follows from the type.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// Runs `steps[i]` on frame 3 + 10 i; quits after the last one.
class FrameSteps : public Behaviour {
public:
    std::vector<std::function<void()>> steps;

protected:
    void Update() override {
        ++frames_;
        // Lets frames 3, 13, 23 and so on through, giving i = 0, 1, 2. The ten frames between
        // steps give the driver time to handle what one step pushed before the next looks at the
        // result.
        if (frames_ < 3 || (frames_ - 3) % 10 != 0) return;
        const size_t i = static_cast<size_t>((frames_ - 3) / 10);
        if (i < steps.size()) {
            steps[i]();
        } else {
            // Five steps run on frames 3 to 43, so the quit is pushed on frame 53.
            SDL_Event q{};
            q.type = SDL_QUIT;
            SDL_PushEvent(&q);
        }
    }

private:
    int frames_ = 0;
};
}  // namespace

TEST_F(RunWindowedTest, F11AndAltEnterToggleFullscreenInTheWindowLayer) {
    std::vector<bool> states, windowStates, heard;
    app::WindowOptions o;
    o.seconds = 20;
    o.window.width = 540;
    o.window.height = 960;
    const int rc = app::RunWindowed(o, [&](Engine& eng) {
        BasicScene(eng);
        Screen::AddFullscreenListener([&](bool on) { heard.push_back(on); });
        // Reads both the engine's switch and the real window, so the two lists can be compared
        // entry by entry.
        auto note = [&] {
            states.push_back(Screen::fullScreen());
            windowStates.push_back(Window::current()->fullscreen());
        };
        auto* steps = GameObject::Create("Steps")->AddComponent<FrameSteps>();
        auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
        // The steps run after the setup callback has returned, so they hold copies of note and
        // push. The lists that note refers to belong to the test body and outlive the run.
        steps->steps = {
            [=] { push(Key(SDL_KEYDOWN, SDLK_F11)); },
            [=] {
                note();
                SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_F11);
                repeat.key.repeat = 1;  // a held key toggles once
                push(repeat);
                push(Key(SDL_KEYUP, SDLK_F11));
            },
            [=] {
                note();
                push(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
                push(Key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT));
            },
            [=] {
                note();
                Screen::SetFullscreen(true);  // what a settings switch calls
            },
            [=] { note(); },
        };
    });
    EXPECT_EQ(rc, 0);
    // F11 turns it on, the repeat changes nothing, Alt+Enter turns it off, and the direct call
    // turns it on again.
    EXPECT_EQ(states, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(windowStates, states);
    // Three entries against four notes: the ignored repeat is no change, so listeners do not hear
    // it.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(Screen::fullScreen());  // the engine's end drops the switch
}

TEST_F(RunWindowedTest, TheLogicalScreenFollowsAResizedWindow) {
    std::vector<std::pair<int, int>> screens;
    app::WindowOptions o;
    o.seconds = 20;
    o.window.width = 540;
    o.window.height = 960;
    o.screenFollowsWindow = true;
    const int rc = app::RunWindowed(o, [&](Engine& eng) {
        BasicScene(eng);
        auto note = [&] { screens.emplace_back(Screen::width(), Screen::height()); };
        auto* steps = GameObject::Create("Steps")->AddComponent<FrameSteps>();
        // Each step notes the size that the step before led to, then asks for the next one; the
        // first notes the starting window.
        steps->steps = {
            [=] {
                note();
                Window::current()->Place(1280, 720, std::nullopt, std::nullopt);
            },
            [=] {
                note();
                Window::current()->Place(800, 800, std::nullopt, std::nullopt);
            },
            [=] { note(); },
        };
    });
    EXPECT_EQ(rc, 0);
    // The short side becomes 1080 and the shape is kept: 540x960 is scaled by 2, 1280x720 by 1.5
    // and 800x800 by 1.35.
    EXPECT_EQ(screens, (std::vector<std::pair<int, int>>{{1080, 1920}, {1920, 1080}, {1080, 1080}}));
}
