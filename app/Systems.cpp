/*
 * Start-up steps shared by headless and windowed runs. The order matters: ReadStartupFiles comes
 * before an engine exists, then PrepareRun, then CheckContentAndOpenTrace ahead of the first
 * scene. The two checking steps return 2 after printing a reason to stderr, or -1 to go on, so
 * callers stop on any result of 0 or more. Results pass between the steps mostly through
 * process-wide state: the resources folder, RunConfig, the logical screen size and the random
 * generator.
 */
#include "app/Systems.h"

#include "app/Autopilot.h"

#include <cstdio>
#include <filesystem>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/RunConfig.h"
#include "engine/core/Trace.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"

namespace app {

void InstallSystems(engine::Engine& engine, const AppOptions& options) {
    auto* input = engine.GetOrAddSystem<engine::InputSystem>();
    // The bot feeds the joystick and taps before the frame reads them.
    if (options.autopilot) Autopilot::Install(*input);
    // Counting starts at 1: with players = 3 this installs persons 1 and 2, and with one player it
    // adds nobody.
    if (options.autopilot)
        for (int k = 1; k < options.players; ++k) Autopilot::InstallPerson(*input, k);
    engine.GetOrAddSystem<engine::AudioSystem>();
    engine.GetOrAddSystem<engine::PhysicsWorld>();
    engine.GetOrAddSystem<engine::Physics2DWorld>();
    engine.GetOrAddSystem<engine::NavMeshWorld>();
    engine.GetOrAddSystem<engine::AnimatorSystem>();
    engine.GetOrAddSystem<engine::TweenSystem>();
    engine.GetOrAddSystem<engine::EventSystem>();
    engine.GetOrAddSystem<engine::CanvasSystem>();
    // Windowed runs added the GL renderer already; headless ones get the null backend.
    engine.GetOrAddSystem<engine::RenderSystem>();
}

int ReadStartupFiles(const AppOptions& o, std::unique_ptr<engine::InputScript>& script) {
    if (!o.contentDir.empty()) {
        std::error_code ec;
        // The error_code overload reports a missing or unreadable path as false instead of
        // throwing, so both end in the message below.
        if (!std::filesystem::is_directory(std::filesystem::path(o.contentDir) / "resources", ec)) {
            std::fprintf(stderr, "wobbet: --content %s has no resources folder\n", o.contentDir.c_str());
            return 2;
        }
        engine::Resources::SetFolder(std::filesystem::path(o.contentDir) / "resources");
    }
    try {
        // Without an input file `script` keeps the null it came with, which is how both run modes
        // tell that no script drives the run.
        if (!o.inputFile.empty()) script = std::make_unique<engine::InputScript>(engine::InputScript::Load(o.inputFile));
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "wobbet: bad input script: %s\n", e.what());
        return 2;
    }
    return -1;
}

int CheckContentAndOpenTrace(const AppOptions& o) {
    try {
        // Checked ahead of the trace, so a run refused for bad content never reaches Trace::Open.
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
    return -1;
}

void PrepareRun(engine::Engine& engine, const AppOptions& o) {
    auto& rc = engine::RunConfig::current();
    rc.headless = o.headless;
    rc.autopilot = o.autopilot;
    rc.fps = o.fps;
    rc.screenWidth = o.screenWidth;
    rc.screenHeight = o.screenHeight;
    rc.dataDir = o.dataDir;
    rc.firstMatchHint = o.firstMatchHint;
    rc.scripted = !o.inputFile.empty();
    engine::Screen::SetSize(o.screenWidth, o.screenHeight);
    if (!o.dataDir.empty()) engine::DataFolder::Set(o.dataDir);
    // The seed comes from RunConfig, not from the options: both run modes must store it there
    // before calling PrepareRun.
    engine::Random::InitState(rc.seed);
    InstallSystems(engine, o);
    content::RegisterContent(engine);
}

}  // namespace app
