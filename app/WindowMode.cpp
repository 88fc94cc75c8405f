#include "app/WindowMode.h"

#include <chrono>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/QualityPrefs.h"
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
    std::shared_ptr<engine::ScriptedInput> scripted;
    if (script) scripted = std::make_shared<engine::ScriptedInput>(std::move(*script), [](const std::string&) {});

    WindowOptions w;
    w.screenshotFile = o.screenshotFile;
    w.screenshotAt = o.screenshotAt;
    w.seconds = o.seconds;
    w.maxFps = o.maxFps;
    w.window.vsync = !o.noVsync;
    w.frameReportFile = o.frameReportFile;
    w.sceneName = o.scene.empty() ? std::string(content::kStartScene) : o.scene;
    if (engine::QualityMode m; !o.quality.empty() && engine::ParseQualityMode(o.quality, m)) w.quality = m;
    w.autoQualityStart = [] { return StoredAutoQuality(); };
    w.onAutoQuality = [](engine::QualityTier t) { StoreAutoQuality(t); };
    const auto seed = o.seed.value_or(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
    engine::RunConfig::current().seed = seed;
    const int rc = RunWindowed(w, [&](engine::Engine& eng) {
        PrepareRun(eng, o);
        if (CheckContentAndOpenTrace(o) >= 0) throw std::runtime_error("bad content (see above)");
        ApplyStoredQualityChoice(eng);
        const std::string start = o.scene.empty() ? content::kStartScene : o.scene;
        if (eng.BuildIndexOf(start) < 0) throw std::runtime_error("unknown scene '" + start + "'");
        if (scripted) {
            auto* input = eng.GetOrAddSystem<engine::InputSystem>();
            input->AddFeeder([scripted, &eng](engine::InputSystem& in) { scripted->Deliver(eng.clock().Now(), in); });
        }
        eng.LoadSceneNow(start);
    });
    engine::Trace::Close();
    return rc;
}

}  // namespace app
