#include "app/window/RunWindowed.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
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
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

engine::WindowSettings Sized(engine::WindowSettings s) {
    if (s.width <= 0 || s.height <= 0) {
        const int sw = std::max(1, engine::Screen::width()), sh = std::max(1, engine::Screen::height());
        // Half the logical screen, no taller than fits an ordinary desktop.
        double scale = 0.5;
        if (sh * scale > 1000) scale = 1000.0 / sh;
        s.width = std::max(64, static_cast<int>(sw * scale + 0.5));
        s.height = std::max(64, static_cast<int>(sh * scale + 0.5));
    }
    return s;
}
}  // namespace

int RunWindowed(const WindowOptions& o, const std::function<void(engine::Engine&)>& setup) {
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::Open(Sized(o.window), error);
    if (!window) {
        std::fprintf(stderr, "wobbet: cannot open a window (%s); run `wobbet --headless` to play without one\n",
                     error.c_str());
        return 1;
    }

    int exitCode = 0;
    {
        engine::EngineSettings settings;
        settings.headless = false;
        engine::Engine eng(std::make_unique<engine::SteadyClock>(), settings);
        auto* rs = eng.GetOrAddSystem<engine::RenderSystem>();
        rs->SetBackend(window->CreateBackend());

        bool focusLost = false, minimized = false;
        auto updatePause = [&] {
            const bool want = focusLost || minimized;
            if (want != eng.paused()) eng.Pause(want);
        };
        window->AddListener([&](const engine::WindowEvent& ev) {
            using T = engine::WindowEvent::Type;
            switch (ev.type) {
                case T::Quit:
                    if (!eng.quitRequested()) eng.Quit();
                    break;
                case T::FocusLost: focusLost = true; updatePause(); break;
                case T::FocusGained: focusLost = false; updatePause(); break;
                case T::Minimized: minimized = true; updatePause(); break;
                case T::Restored: minimized = false; updatePause(); break;
                default: break;
            }
        });

#if WOBBET_WINDOW_SDL_INPUT
        auto feed = std::make_shared<engine::SdlInput>();
        engine::Window* win = window.get();
        // Game controllers, with hot-plug; closed before the engine goes.
        auto pads = std::make_unique<engine::SdlGamepads>(*eng.GetOrAddSystem<engine::InputSystem>());
        window->AddRawListener([&eng, feed, win, p = pads.get()](const SDL_Event& e) {
            auto* input = eng.GetOrAddSystem<engine::InputSystem>();
            p->Feed(e, *input);
            const engine::Vector2 size = win->size();
            feed->Feed(e, *input,
                       engine::ScreenMapping::Fit(size.x, size.y, static_cast<float>(engine::Screen::width()),
                                                  static_cast<float>(engine::Screen::height())));
        });
#endif

        auto oldInt = std::signal(SIGINT, OnSignal);
        auto oldTerm = std::signal(SIGTERM, OnSignal);
        try {
            setup(eng);
            bool shotRequested = false;
            const auto minFrame = std::chrono::duration<double>(o.maxFps > 0 ? 1.0 / o.maxFps : 0.0);
            while (!eng.quitRequested() && !g_stop) {
                const auto frameStart = std::chrono::steady_clock::now();
                window->PumpEvents();
                if (eng.quitRequested()) break;
                const double now = eng.clock().Now();
                if (o.seconds && now >= *o.seconds) break;
                if (eng.paused()) {
                    // No frames while paused; keep the window painted and wait for the focus.
                    rs->Redraw();
                    window->Swap();
                    window->WaitEvents(100);
                    continue;
                }
                if (!o.screenshotFile.empty() && !shotRequested && now >= o.screenshotAt) {
                    rs->RequestScreenshot(o.screenshotFile);
                    shotRequested = true;
                }
                eng.Frame();
                window->Swap();
                if (shotRequested && !rs->screenshotPending()) break;
                const auto spent = std::chrono::steady_clock::now() - frameStart;
                if (spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "wobbet: %s\n", e.what());
            exitCode = 1;
        }
        std::signal(SIGINT, oldInt);
        std::signal(SIGTERM, oldTerm);
        g_stop = 0;
        // GL objects go while the context is still current; the scene's meshes and textures
        // are freed later by the engine, after the backend has stopped listening for them.
        rs->SetBackend(nullptr);
    }
    window.reset();
    return exitCode;
}

}  // namespace app
