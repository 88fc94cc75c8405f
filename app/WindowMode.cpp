#include "app/WindowMode.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/QualityPrefs.h"
#include "app/Systems.h"
#include "app/WindowPlacement.h"
#include "app/window/RunWindowed.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/RunConfig.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace app {

bool HasScreenPoints(const engine::InputScript& script) {
    for (const auto& e : script.events)
        if (e.kind == engine::InputScriptEvent::Kind::Touch || e.kind == engine::InputScriptEvent::Kind::Click)
            return true;
    return false;
}

WindowOptions WindowOptionsFor(const AppOptions& o, bool scriptHasPoints) {
    WindowOptions w;
    w.screenshotFile = o.screenshotFile;
    w.screenshotAt = o.screenshotAt;
    w.seconds = o.seconds;
    // Touches and clicks are written in the logical screen's pixels: a script with any keeps it
    // fixed (buttons, keys and app events name no point).
    w.screenFollowsWindow = !o.screenGiven && !scriptHasPoints;
    const bool forMachines = !o.inputFile.empty() || !o.screenshotFile.empty();
    if (o.windowWidth > 0 && o.windowHeight > 0) {
        w.window.width = o.windowWidth;
        w.window.height = o.windowHeight;
    } else if (forMachines) {
        w.window.width = 540;
        w.window.height = 960;
    } else {
        // A person's run: comfortable for this desktop, or where it was last time.
        w.window.width = 0;
        w.window.height = 0;
        w.showAfterSetup = true;
    }
    return w;
}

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

    WindowOptions w = WindowOptionsFor(o, script && HasScreenPoints(*script));
    w.maxFps = o.maxFps;
    w.window.vsync = !o.noVsync;
    w.frameReportFile = o.frameReportFile;
    w.sceneName = o.scene.empty() ? std::string(content::kStartScene) : o.scene;
    if (engine::QualityMode m; !o.quality.empty() && engine::ParseQualityMode(o.quality, m)) w.quality = m;
    w.autoQualityStart = [] { return StoredAutoQuality(); };
    w.onAutoQuality = [](engine::QualityTier t) { StoreAutoQuality(t); };
    // Only a person's run remembers the window (a scripted or screenshot run leaves it alone).
    const bool remember = o.inputFile.empty() && o.screenshotFile.empty();
    const bool restore = remember && o.windowWidth <= 0;
    if (scripted)
        w.scriptStep = [&](engine::Engine& eng) {
            scripted->Deliver(eng.clock().Now(), *eng.GetOrAddSystem<engine::InputSystem>());
            return scriptPaused;
        };
    const auto seed = o.seed.value_or(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
    engine::RunConfig::current().seed = seed;
    // The logical screen a fixed-screen window opens for (its comfortable shape).
    engine::Screen::SetSize(o.screenWidth, o.screenHeight);
    const int rc = RunWindowed(w, [&](engine::Engine& eng) {
        if (remember) WindowPlacement::RememberAtQuit(eng);
        PrepareRun(eng, o);
        if (CheckContentAndOpenTrace(o) >= 0) throw std::runtime_error("bad content (see above)");
        ApplyStoredQualityChoice(eng);
        const std::string start = o.scene.empty() ? content::kStartScene : o.scene;
        if (eng.BuildIndexOf(start) < 0) throw std::runtime_error("unknown scene '" + start + "'");
        running = &eng;
        engine::Window* win = engine::Window::current();
        if (restore && win) WindowPlacement::Restore(*win);
        if (w.screenFollowsWindow && win) engine::Screen::FollowWindow(win->size().x, win->size().y);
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
