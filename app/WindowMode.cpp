#include "app/WindowMode.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/Systems.h"
#include "app/window/RunWindowed.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/RunConfig.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace app {

int RunWindowMode(const AppOptions& o) {
    // Bad input files stop the app before a window opens.
    std::unique_ptr<engine::InputScript> script;
    if (int rc = ReadStartupFiles(o, script); rc >= 0) return rc;
    // The script's pause, resume and quit act as they do headless: frames stop (real time runs
    // on), frames go on, the quit hooks run and the run ends.
    std::shared_ptr<engine::ScriptedInput> scripted;
    bool scriptPaused = false;
    engine::Engine* running = nullptr;
    if (script)
        scripted = std::make_shared<engine::ScriptedInput>(std::move(*script), [&](const std::string& ev) {
            if (ev == "pause")
                scriptPaused = true;
            else if (ev == "resume")
                scriptPaused = false;
            else if (ev == "quit" && running && !running->quitRequested())
                running->Quit();
        });

    WindowOptions w;
    w.screenshotFile = o.screenshotFile;
    w.screenshotAt = o.screenshotAt;
    w.seconds = o.seconds;
    if (scripted)
        w.scriptStep = [&](engine::Engine& eng) {
            scripted->Deliver(eng.clock().Now(), *eng.GetOrAddSystem<engine::InputSystem>());
            return scriptPaused;
        };
    const auto seed = o.seed.value_or(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
    engine::RunConfig::current().seed = seed;
    const int rc = RunWindowed(w, [&](engine::Engine& eng) {
        PrepareRun(eng, o);
        if (CheckContentAndOpenTrace(o) >= 0) throw std::runtime_error("bad content (see above)");
        const std::string start = o.scene.empty() ? content::kStartScene : o.scene;
        if (eng.BuildIndexOf(start) < 0) throw std::runtime_error("unknown scene '" + start + "'");
        running = &eng;
        eng.LoadSceneNow(start);
    });
    std::string traceError;
    if (!engine::Trace::Close(&traceError)) {
        std::fprintf(stderr, "wobbet: %s\n", traceError.c_str());
        return rc == 0 ? 1 : rc;
    }
    return rc;
}

}  // namespace app
