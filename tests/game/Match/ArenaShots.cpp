// Draws the arena's documentation screenshots in a window on the simulated clock, so every run
// gives the same pictures: `arena_screenshots [--size WxH] [OUT_DIR]` writes
// arena-first-match-hint.png (the card of an install's first match), arena-hud.png (mid-match,
// the leaderboard and the leader's crown), arena-boss-alert.png, arena-victory.png,
// arena-defeat.png and arena-play-level-4.png / -9.png (early in LEVEL 4 and LEVEL 9).
// The window is 540 x 960 (the default window) unless --size says otherwise. Runs on a virtual
// X display when DISPLAY is unset. Not a test.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include "app/AppOptions.h"
#include "app/Systems.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/RunConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/Wobbet/CameraController.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/PlayerController.h"
#include "tests/engine/render/XvfbDisplay.h"
#include "tests/support/HeadlessWorld.h"

namespace {

/// Runs queued actions from its frame hook, so tests call game code inside a frame.
using FrameActions = wobbet_test::FrameCalls;

struct Shots {
    engine::Engine& eng;
    engine::SimulatedClock& clock;
    engine::Window& window;
    FrameActions* actions = nullptr;

    void Frame() {
        clock.Tick();
        window.PumpEvents();
        eng.Frame();
        window.Swap();
    }
    void RunFor(double seconds) {
        const double end = clock.Now() + seconds;
        while (clock.Now() < end - 1e-9) Frame();
    }
    void During(std::function<void()> f) {
        actions->pending.push_back(std::move(f));
        Frame();
    }
    bool Take(const std::string& path) {
        auto& rs = engine::RenderSystem::Get();
        bool ok = false;
        const int token = rs.onScreenshot.Subscribe([&](const std::string&, bool written) { ok = written; });
        rs.RequestScreenshot(path);
        for (int k = 0; k < 3 && rs.screenshotPending(); ++k) Frame();
        rs.onScreenshot.Unsubscribe(token);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        return ok;
    }
    void PressI() {
        auto& input = engine::Input::system();
        input.PushKey(engine::KeyCode::I, true);
        Frame();
        input.PushKey(engine::KeyCode::I, false);
        Frame();
    }
    /// Every AI fighter still standing, but the boss.
    static std::vector<Wobbet::RagdollController*> LiveAi() {
        std::vector<Wobbet::RagdollController*> out;
        if (auto* gm = Wobbet::GameManager::instance.get())
            for (auto& r : gm->ragdolls)
                if (r && !r->isDeath && r.get() != Wobbet::PlayerController::instance.get()) out.push_back(r.get());
        return out;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // arena_screenshots [--overview] [--size WxH] [OUT_DIR]: --overview draws each level from
    // above instead.
    bool overview = false;
    std::string out = "docs";
    int width = 540, height = 960;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--overview")
            overview = true;
        else if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 64 || height < 64) {
                std::fprintf(stderr, "arena_screenshots: --size expects WxH, for example 1080x1920\n");
                return 2;
            }
        } else
            out = a;
    }
    std::filesystem::create_directories(out);
    render_test::XvfbDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "arena_screenshots: no display (%s)\n", display.why().c_str());
        return 1;
    }
    engine::Debug::SetConsole(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-shots-XXXXXX").string();
    const std::filesystem::path data = ::mkdtemp(tmpl.data());
    engine::Resources::SetFolder(std::string(WOBBET_CONTENT_DIR) + "/resources");

    std::string error;
    engine::WindowSettings ws;
    ws.width = width;
    ws.height = height;
    ws.vsync = false;
    auto window = engine::Window::Open(ws, error);
    if (!window) {
        std::fprintf(stderr, "arena_screenshots: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    int rc = 0;
    {
        auto clockOwner = std::make_unique<engine::SimulatedClock>(60.0);
        engine::SimulatedClock& clock = *clockOwner;
        engine::EngineSettings settings;
        settings.headless = false;
        engine::RunConfig::current().seed = 4;
        engine::Engine eng(std::move(clockOwner), settings);
        app::AppOptions o;
        o.headless = false;
        o.autopilot = false;
        o.seed = 4;
        o.dataDir = data.string();
        app::PrepareRun(eng, o);
        engine::RenderSystem::Get().SetBackend(window->CreateBackend());

        auto* helper = engine::GameObject::Create("ShotActions");
        engine::Object::DontDestroyOnLoad(helper);
        Shots s{eng, clock, *window, helper->AddComponent<FrameActions>()};
        [&] {
            if (overview) {
                // Each level seen from high above its middle, a few seconds in.
                bool all = true;
                for (int n = 0; n < 10; ++n) {
                    const std::string name = "Game_" + std::to_string(n);
                    if (n == 0)
                        eng.LoadSceneNow(name);
                    else {
                        engine::SceneManager::LoadScene(name);
                        s.Frame();
                    }
                    s.RunFor(3.0);
                    s.During([] {
                        if (auto* follow = Wobbet::CameraController::instance.get()) follow->StopFollow();
                        if (auto* cam = engine::Camera::main()) {
                            cam->transform()->SetPosition({0, 34, -25});
                            cam->transform()->LookAt({0, 0, 0});
                        }
                    });
                    s.RunFor(0.5);
                    all = s.Take(out + "/arena-level-" + std::to_string(n) + ".png") && all;
                }
                rc = all ? 0 : 1;
                engine::RenderSystem::Get().SetBackend(nullptr);
                return;
            }

            // An install's first match: the how-to-play card holds the arena; a tap lets it go.
            eng.LoadSceneNow("Game_0");
            s.RunFor(0.5);
            bool ok = s.Take(out + "/arena-first-match-hint.png");
            engine::Input::system().PushTap({540, 960});  // the middle of the logical screen
            s.RunFor(0.1);
            // Mid-match: a few credited kills (the key I) put the user's fighter on top, crowned.
            s.RunFor(1.0);
            for (int k = 0; k < 3; ++k) {
                s.PressI();
                s.RunFor(0.15);
            }
            // Two fighters knocked out by the user: a re-rank puts it first, wearing the crown.
            s.During([] {
                auto ai = Shots::LiveAi();
                for (size_t k = 0; k < 2 && k < ai.size(); ++k) {
                    ai[k]->attacker = Wobbet::PlayerController::instance.get();
                    ai[k]->ExternalDeath();
                }
            });
            s.RunFor(0.5);
            auto alive = [] {
                auto* user = Wobbet::PlayerController::instance.get();
                return user != nullptr && !user->isDeath;
            };
            if (!alive()) std::printf("the user's fighter died before the first picture\n");
            ok = s.Take(out + "/arena-hud.png") && ok;

            // The last ordinary AI fighter falls: the boss drops in over the frozen arena.
            s.During([] {
                for (auto* f : Shots::LiveAi()) f->ExternalDeath();
            });
            s.RunFor(0.7);
            ok = s.Take(out + "/arena-boss-alert.png") && ok;

            // The boss dies: the camera zooms in and the results open on the victory.
            s.RunFor(1.6);
            s.During([] {
                for (auto* f : Shots::LiveAi()) {
                    f->attacker = Wobbet::PlayerController::instance.get();
                    f->ExternalDeath();
                }
            });
            if (!alive()) std::printf("the user's fighter died before the victory\n");
            s.RunFor(3.4);
            ok = s.Take(out + "/arena-victory.png") && ok;

            // Another level, where the user's fighter is knocked into the water.
            engine::SceneManager::LoadScene("Game_7");
            s.Frame();
            s.RunFor(4.0);
            s.During([] {
                auto* user = Wobbet::PlayerController::instance.get();
                auto ai = Shots::LiveAi();
                if (user && !user->isDeath) {
                    if (!ai.empty()) user->attacker = ai.front();
                    user->ExternalDeath();
                }
            });
            s.RunFor(3.4);
            ok = s.Take(out + "/arena-defeat.png") && ok;

            // Early in the snowy LEVEL 4 and the steel-blue LEVEL 9: every AI colour stands apart
            // from the user's blue on ground of every colour.
            for (int n : {3, 8}) {
                engine::SceneManager::LoadScene("Game_" + std::to_string(n));
                s.Frame();
                s.RunFor(2.5);
                ok = s.Take(out + "/arena-play-level-" + std::to_string(n + 1) + ".png") && ok;
            }
            rc = ok ? 0 : 1;
            engine::RenderSystem::Get().SetBackend(nullptr);
        }();
    }
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return rc;
}
