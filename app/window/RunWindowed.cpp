/*
 * Runs the app in a real window, from opening it to the exit code. The window comes first, then an
 * engine whose render system draws through a backend made by that window, then the listeners, then
 * `setup` and the frame loop. Listeners set flags, pause the engine or ask it to quit, and the
 * loop checks for that before it draws. Teardown runs the other way, backend, engine, window,
 * because the GL objects need the window's context.
 */
#include "app/window/RunWindowed.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/window/FrameGraph.h"
#include "app/window/FrameStats.h"
#include "app/window/FullscreenKeys.h"
#include "app/window/QualityDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/QuitSignals.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

#if WOBBET_WINDOW_SDL_INPUT
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlGamepads.h"
#include "engine/input/sdl/SdlInput.h"
#endif

namespace app {

namespace {
// Works on a copy, so the caller's options keep their values.
engine::WindowSettings Sized(const WindowOptions& o) {
    engine::WindowSettings s = o.window;
    // One open side is enough to get here, but an aspect the caller chose wins. A 1080x1920
    // logical screen gives 540x960's shape, 0.5625.
    if ((s.width <= 0 || s.height <= 0) && s.comfortableAspect <= 0 && !o.screenFollowsWindow) {
        // A fixed logical screen: a window of its shape.
        const int sw = engine::Screen::width(), sh = engine::Screen::height();
        if (sw > 0 && sh > 0) s.comfortableAspect = static_cast<float>(sw) / static_cast<float>(sh);
    }
    if (o.showAfterSetup) s.hidden = true;
    return s;
}

// Does nothing for a fixed logical screen, so callers need not test the option first.
void FollowWindow(const WindowOptions& o, const engine::Window& w) {
    if (!o.screenFollowsWindow) return;
    const engine::Vector2 s = w.size();
    engine::Screen::FollowWindow(s.x, s.y);
}
}  // namespace

int RunWindowed(const WindowOptions& o, const std::function<void(engine::Engine&)>& setup) {
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(Sized(o), error);
    if (!window) {
        std::fprintf(stderr, "wobbet: cannot open a window (%s); run `wobbet --headless` to play without one\n",
                     error.c_str());
        return 1;
    }

    // Declared outside the block because the block's end destroys the engine, which has to happen
    // before `window.reset()`.
    int exitCode = 0;
    {
        engine::EngineSettings settings;
        settings.headless = false;
        engine::Engine eng(std::make_unique<engine::SteadyClock>(), settings);
        auto* rs = eng.GetOrAddSystem<engine::RenderSystem>();
        rs->SetBackend(window->CreateBackend());
        engine::Window* win = window.get();
        FollowWindow(o, *win);

        // The desktop fullscreen switch goes through the window; the engine's shutdown drops
        // the handler again.
        engine::Screen::NoteFullscreen(win->fullscreen());
        engine::Screen::SetFullscreenHandler([win](bool on) { return win->SetFullscreen(on); });

        // Three separate reasons to pause, kept apart because they can overlap: a window that was
        // minimised and lost the focus stays paused after FocusGained until Restored arrives too.
        // `resized` is a note from the listener to the loop.
        bool focusLost = false, minimized = false, scriptPaused = false, resized = false;
        auto updatePause = [&] {
            const bool want = focusLost || minimized || scriptPaused;
            // Calls the engine only on a change, since the loop may come here on every turn.
            if (want != eng.paused()) eng.Pause(want);
        };
        // The listeners hold references to locals of this block while the window outlives it, so
        // events must not be pumped after the block ends.
        window->AddListener([&](const engine::WindowEvent& ev) {
            using T = engine::WindowEvent::Type;
            switch (ev.type) {
                case T::Quit:
                    if (!eng.quitRequested()) eng.Quit();
                    break;
                case T::FocusLost:
                    focusLost = true;
                    updatePause();
                    break;
                case T::FocusGained:
                    focusLost = false;
                    updatePause();
                    break;
                case T::Minimized:
                    minimized = true;
                    updatePause();
                    break;
                case T::Restored:
                    minimized = false;
                    updatePause();
                    break;
                case T::Resized:
                    // Only noted here; the flag survives a pause and is used up before the next
                    // frame that runs.
                    resized = true;
                    FollowWindow(o, *win);
                    // The desktop may leave fullscreen by itself (a window manager's key).
                    engine::Screen::NoteFullscreen(win->fullscreen());
                    break;
                default:
                    break;
            }
        });

#if WOBBET_WINDOW_SDL_INPUT
        auto feed = std::make_shared<engine::SdlInput>();
        // Game controllers, with hot-plug; closed before the engine goes.
        auto pads = std::make_unique<engine::SdlGamepads>(*eng.GetOrAddSystem<engine::InputSystem>());
        engine::SdlGamepads* padFeed = pads.get();
#endif
        window->AddRawListener([&eng, win
#if WOBBET_WINDOW_SDL_INPUT
                                ,
                                feed, padFeed
#endif
        ](const SDL_Event& e) {
            // Events of the fullscreen key end here even when they do not toggle, so the game's
            // input sees none of them.
            if (IsFullscreenKey(e)) {
                if (IsFullscreenToggle(e)) engine::Screen::ToggleFullscreen();
                return;
            }
#if WOBBET_WINDOW_SDL_INPUT
            auto* input = eng.GetOrAddSystem<engine::InputSystem>();
            padFeed->Feed(e, *input);
            // The mapping is worked out for each event from the current sizes, so a resize counts
            // from the next event on.
            const engine::Vector2 size = win->size();
            feed->Feed(e, *input,
                       engine::ScreenMapping::Fit(size.x, size.y, static_cast<float>(engine::Screen::width()),
                                                  static_cast<float>(engine::Screen::height())));
#else
            (void)eng;
            (void)win;
#endif
        });

        engine::QuitSignals signals;
        // The session ended under the window: save like any quit before the process goes.
        engine::Window::SetDisplayLostHandler([&eng] {
            std::fprintf(stderr, "wobbet: the display went away: saving and quitting\n");
            if (!eng.quitRequested()) eng.Quit();
            engine::Trace::Close();
        });
        // A requested screenshot that was not written fails the run (exit 1).
        bool shotWritten = false;
        const auto shotToken = rs->onScreenshot.Subscribe([&](const std::string&, bool ok) { shotWritten = ok; });
        // Covers setup, the loop and the closing checks. A throw skips the rest of these but still
        // reaches the cleanup below the catch.
        try {
            setup(eng);
            if (o.showAfterSetup) {
                // `setup` may have resized the window, so the logical screen is matched again
                // before anything is visible.
                FollowWindow(o, *win);
                win->Show();
            }
            FrameStats stats;
            if (!o.frameReportFile.empty()) stats.Record(o.frameReportFrom);
            // Built after `setup`, so that `autoQualityStart` can read what setup loaded; without
            // that function auto quality starts at High.
            QualityDriver quality(*rs, o.quality, o.autoQualityStart ? o.autoQualityStart() : engine::QualityTier::High,
                                  o.targetFps);
            quality.onAutoTier = o.onAutoQuality;
            auto* graph = eng.GetOrAddSystem<FrameGraphSystem>();
            graph->stats = &stats;
            // A new scene has its own cost, so auto quality starts judging again.
            graph->onSceneLoaded = [&] { quality.Restart(eng.clock().Now()); };
            bool shotRequested = false;
            // The shortest time a loop turn may take: 120 fps gives about 8.3 ms, and a cap of 0
            // gives 0, which turns the sleep below off.
            const auto minFrame = std::chrono::duration<double>(o.maxFps > 0 ? 1.0 / o.maxFps : 0.0);
            auto lastFrameEnd = std::chrono::steady_clock::now();
            while (!eng.quitRequested()) {
                const auto frameStart = std::chrono::steady_clock::now();
                window->PumpEvents();
                // The signal is polled, so the quit happens in the loop between frames. The second
                // test avoids quitting twice when the window was closed in the same pass.
                if (engine::QuitSignals::requested() && !eng.quitRequested()) {
                    std::fprintf(stderr, "wobbet: %s: saving and quitting\n", engine::QuitSignals::signalName());
                    eng.Quit();
                }
                if (o.scriptStep) {
                    // Asked on every turn, paused or not, because the script is also what lifts
                    // its own pause.
                    scriptPaused = o.scriptStep(eng);
                    updatePause();
                }
                // Events, a signal or the script may have quit during this pass; leaving here
                // avoids drawing another frame.
                if (eng.quitRequested()) break;
                const double now = eng.clock().Now();
                // Stands before the pause branch, so a paused run reaches its time limit as well.
                // Leaving by `break` does not call Quit.
                if (o.seconds && now >= *o.seconds) break;
                if (eng.paused()) {
                    // No frames while paused; keep the window painted and wait for the focus.
                    rs->Redraw();
                    window->Swap();
                    window->WaitEvents(100);
                    // Moves the mark along, so the first frame after a pause does not count the
                    // whole pause as its interval.
                    lastFrameEnd = std::chrono::steady_clock::now();
                    continue;
                }
                // Requested before the frame runs, and once only; the check after the swap ends
                // the run when the request is no longer pending.
                if (!o.screenshotFile.empty() && !shotRequested && now >= o.screenshotAt) {
                    rs->RequestScreenshot(o.screenshotFile);
                    shotRequested = true;
                }
                if (resized) {
                    // A new size costs differently: auto quality judges it afresh.
                    quality.Restart(now);
                    resized = false;
                }
                // Compared after the frame to tell whether a picture was really drawn; a turn
                // without one would distort the statistics.
                const long drawnBefore = rs->framesRendered();
                eng.Frame();
                const auto swapStart = std::chrono::steady_clock::now();
                window->Swap();
                const auto frameEnd = std::chrono::steady_clock::now();
                if (shotRequested && !rs->screenshotPending()) break;
                if (rs->framesRendered() != drawnBefore) {
                    // A frame's own work: everything before the swap, and the GPU's share of the
                    // swap where timer queries tell it (the rest of the swap may be the display).
                    using Sec = std::chrono::duration<double>;
                    const engine::FrameCost& cost = rs->backend().lastCost();
                    FrameSample sample;
                    sample.t = eng.clock().Now();
                    // Measured from swap to swap, so it includes the sleep of the turn before.
                    // `work` below leaves that sleep out.
                    sample.interval = Sec(frameEnd - lastFrameEnd).count();
                    // With 4 ms before the swap, 12 ms in the swap and 3 ms of measured GPU time,
                    // work is 7 ms. Without a valid GPU figure the whole swap counts, giving 16
                    // ms.
                    sample.work = Sec(swapStart - frameStart).count() +
                                  (cost.gpuValid ? cost.gpuTotalMs() / 1000.0 : Sec(frameEnd - swapStart).count());
                    sample.cost = cost;
                    sample.tier = quality.tier();
                    stats.Add(sample);
                    quality.OnFrame(sample.t, sample.interval, sample.work);
                }
                lastFrameEnd = frameEnd;
                const auto spent = std::chrono::steady_clock::now() - frameStart;
                // Sleeps off the remainder: a turn that took 5 ms under a 120 fps cap sleeps about
                // 3.3 ms.
                if (spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
            }
            // Also catches a run that ended before `screenshotAt`, when no request was made at
            // all.
            if (!o.screenshotFile.empty() && !shotWritten) {
                std::fprintf(stderr, "wobbet: the screenshot %s was not written (%s)\n", o.screenshotFile.c_str(),
                             shotRequested ? "see the error above" : "the run ended before --at");
                exitCode = 1;
            }
            if (!o.frameReportFile.empty()) {
                std::string reportError;
                const engine::Vector2 size = window->size();
                if (!stats.WriteReport(o.frameReportFile, o.sceneName, static_cast<int>(size.x),
                                       static_cast<int>(size.y), quality.mode(), quality.tierChanges(), reportError)) {
                    std::fprintf(stderr, "wobbet: %s\n", reportError.c_str());
                    exitCode = 1;
                }
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "wobbet: %s\n", e.what());
            exitCode = 1;
        }
        // This handler and the screenshot subscription refer to locals of the block, so both are
        // removed before those go.
        engine::Window::SetDisplayLostHandler(nullptr);
        rs->onScreenshot.Unsubscribe(shotToken);
        // GL objects go while the context is still current; the scene's meshes and textures
        // are freed later by the engine, after the backend has stopped listening for them.
        rs->SetBackend(nullptr);
    }
    window.reset();
    return exitCode;
}

}  // namespace app
