#include "app/WindowMode.h"

#include <chrono>
#include <filesystem>
#include <cstdio>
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
    std::shared_ptr<engine::ScriptedInput> scripted;
    if (!o.inputFile.empty()) {
        try {
            scripted = std::make_shared<engine::ScriptedInput>(engine::InputScript::Load(o.inputFile),
                                                               [](const std::string&) {});
        } catch (const engine::DataError& e) {
            std::fprintf(stderr, "wobbet: bad input script: %s\n", e.what());
            return 2;
        }
    }
    if (!o.contentDir.empty()) engine::Resources::SetFolder(std::filesystem::path(o.contentDir) / "resources");
    try {
        engine::Resources::CheckAll();
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "wobbet: bad settings asset: %s\n", e.what());
        return 2;
    }
    if (!o.traceFile.empty()) {
        try {
            engine::Trace::Open(o.traceFile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "wobbet: %s\n", e.what());
            return 2;
        }
    }

    WindowOptions w;
    w.screenshotFile = o.screenshotFile;
    w.screenshotAt = o.screenshotAt;
    w.seconds = o.seconds;
    const auto seed = o.seed.value_or(static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff));
    engine::RunConfig::current().seed = seed;
    const int rc = RunWindowed(w, [&](engine::Engine& eng) {
        if (PrepareRun(eng, o) >= 0) throw std::runtime_error("bad start-up options");
        const std::string start = o.scene.empty() ? content::kStartScene : o.scene;
        if (eng.BuildIndexOf(start) < 0) throw std::runtime_error("unknown scene '" + start + "'");
        if (scripted) {
            auto* input = eng.GetOrAddSystem<engine::InputSystem>();
            input->AddFeeder([scripted, &eng](engine::InputSystem& in) { scripted->Deliver(eng.clock().Now(), in); });
        }
        engine::Resources::CheckAll();  // the settings of the content just registered
        eng.LoadSceneNow(start);
    });
    engine::Trace::Close();
    return rc;
}

}  // namespace app
