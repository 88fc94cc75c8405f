#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/PoseCheck.h"
#include "app/Systems.h"
#include "content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/RunConfig.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/QuitSignals.h"
#include "engine/render/RenderSystem.h"

namespace app {

namespace {
constexpr double kNoLimitEnd = 10.0;  // seconds, a run with neither a limit nor a script
constexpr double kAfterScript = 2.0;  // seconds after the input script's last event

std::string KnownScenes(const engine::Engine& e) {
    std::string s;
    for (auto& sc : e.buildList()) s += (s.empty() ? "" : ", ") + sc.name;
    return s;
}
}  // namespace

int RunHeadless(const AppOptions& o) {
    std::unique_ptr<engine::InputScript> script;
    if (int rc = ReadStartupFiles(o, script); rc >= 0) return rc;

    auto clockOwner = std::make_unique<engine::SimulatedClock>(o.fps);
    engine::SimulatedClock* clock = clockOwner.get();
    engine::EngineSettings settings;
    settings.headless = true;
    engine::RunConfig::current().seed = o.seed.value_or(1u);
    engine::Engine eng(std::move(clockOwner), settings);

    PrepareRun(eng, o);
    // Nobody sees a headless run's frames: particles step, but no frame or 2D list is built.
    if (auto* rs = eng.GetSystem<engine::RenderSystem>()) rs->SetDrawing(false);

    if (o.listScenes) {
        for (size_t i = 0; i < eng.buildList().size(); ++i) std::printf("%zu %s\n", i, eng.buildList()[i].name.c_str());
        return 0;
    }
    const std::string start = o.scene.empty() ? content::kStartScene : o.scene;
    if (eng.BuildIndexOf(start) < 0) {
        std::fprintf(stderr, "wobbet: unknown scene '%s'; known scenes: %s\n", start.c_str(), KnownScenes(eng).c_str());
        return 2;
    }
    if (int rc = CheckContentAndOpenTrace(o); rc >= 0) return rc;
    PoseCheck* poses = o.checkPoses ? eng.AddSystem<PoseCheck>() : nullptr;
    auto* input = eng.GetOrAddSystem<engine::InputSystem>();
    bool paused = false, quit = false;
    std::unique_ptr<engine::ScriptedInput> scripted;
    if (script) {
        scripted = std::make_unique<engine::ScriptedInput>(std::move(*script), [&](const std::string& ev) {
            if (ev == "pause") {
                paused = true;
                eng.Pause(true);
            } else if (ev == "resume") {
                paused = false;
                eng.Pause(false);
            } else if (ev == "quit") {
                quit = true;
            }
        });
    }

    // Without a limit a headless run ends 2 s after the script's last event (also when the script
    // leaves the app paused), or at 10 s without a script: like a run ended by --seconds.
    std::optional<double> end;
    if (!o.seconds && !o.frames) {
        end = kNoLimitEnd;
        if (scripted)
            end = std::max(0.0, scripted->lastTime()) + kAfterScript;
        else
            std::fprintf(stderr, "wobbet: no --seconds, --frames or --input given: stopping at 10 s\n");
    }

    // SIGINT, SIGTERM and SIGHUP run the quit step, as a scripted quit does.
    engine::QuitSignals signals;

    int exitCode = 0;
    try {
        eng.LoadSceneNow(start);
        long framesRun = 0;
        for (;;) {
            const double now = clock->Now();
            if (o.seconds && now >= *o.seconds - 1e-9) break;
            if (o.frames && framesRun >= *o.frames) break;
            if (scripted) scripted->Deliver(now, *input);
            if (quit || engine::QuitSignals::requested() || eng.quitRequested()) {
                eng.Quit();
                break;
            }
            if (!paused) {
                const auto t0 = std::chrono::steady_clock::now();
                eng.Frame();
                if (poses)
                    poses->RecordFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                                       framesRun);
                ++framesRun;
                if (eng.quitRequested()) break;
            }
            clock->Tick();
            if (end && clock->Now() >= *end - 1e-9) break;
        }
    } catch (const engine::DataError& e) {
        // A level file refused at its scene's load: bad content, like a bad settings asset.
        std::fprintf(stderr, "wobbet: bad content: %s\n", e.what());
        exitCode = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "wobbet: %s\n", e.what());
        exitCode = 1;
    }
    if (poses) std::fprintf(stderr, "wobbet: %s\n", poses->Summary().c_str());
    // Ending by --seconds/--frames is like a killed app: nothing more reaches the trace.
    std::string traceError;
    if (!engine::Trace::Close(&traceError)) {
        std::fprintf(stderr, "wobbet: %s\n", traceError.c_str());
        if (exitCode == 0) exitCode = 1;
    }
    engine::Debug::SetConsole(false);
    return exitCode;
}

}  // namespace app
