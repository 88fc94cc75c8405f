/*
 * Drives a headless match one frame at a time on a simulated clock and gathers figures for
 * benchmarks. The constructor builds the engine and listens to the trace, from which the match
 * result and the deaths are read; a load clears those and hooks timers around Bullet's internal
 * steps. Load a scene before calling Frame. The Bullet totals are globals shared by all runs in
 * the process, while the match state belongs to one ArenaRun.
 */
#include "bench/ArenaRun.h"

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/AppOptions.h"
#include "app/Systems.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/RunConfig.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsState.h"
#include "engine/render/RenderSystem.h"
#include "game/Wobbet/RagdollController.h"

namespace bench {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Bullet calls these around each internal step of the world; one world steps at a time.
SteadyClock::time_point g_stepStart;
// These totals only grow and a load does not reset them, so measure a stretch by difference: 2.1 s
// before and 12.4 s after means 10.3 s in Bullet.
double g_bulletSeconds = 0;
std::uint64_t g_bulletSteps = 0;

void BeforeBulletStep(btDynamicsWorld*, btScalar) { g_stepStart = SteadyClock::now(); }
void AfterBulletStep(btDynamicsWorld*, btScalar) {
    g_bulletSeconds += std::chrono::duration<double>(SteadyClock::now() - g_stepStart).count();
    ++g_bulletSteps;
}

// The path is a function static that is first built before the exit handler is registered, so it
// is destroyed after that handler has used it.
std::filesystem::path& DataFolderPath() {
    static std::filesystem::path p;
    return p;
}

/// One temporary save-file folder for the process, removed at exit: a benchmark never touches
/// the user's saves.
const std::filesystem::path& DataFolder() {
    if (DataFolderPath().empty()) {
        // mkdtemp replaces the six X's in place, so `tmpl` holds the real folder name afterwards.
        std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary data folder");
        DataFolderPath() = tmpl;
        std::atexit([] {
            // The error code overload keeps a failed removal from throwing during exit.
            std::error_code ec;
            std::filesystem::remove_all(DataFolderPath(), ec);
        });
    }
    return DataFolderPath();
}

}  // namespace

ArenaRun::ArenaRun(const Options& o) : options_(o) {
    engine::Debug::SetConsole(false);
    app::AppOptions ao;
    ao.headless = true;
    ao.autopilot = o.autopilot;
    ao.fps = o.fps;
    ao.seed = o.seed;
    ao.dataDir = DataFolder().string();

    auto clock = std::make_unique<engine::SimulatedClock>(o.fps);
    // The engine takes ownership of the clock; this plain pointer stays for Tick and Now and is
    // valid only as long as the engine lives.
    clock_ = clock.get();
    engine::EngineSettings settings;
    settings.headless = true;
    // Set before the engine is built, so its construction already sees this run's seed.
    engine::RunConfig::current().seed = o.seed;
    engine_ = std::make_unique<engine::Engine>(std::move(clock), settings);
    app::PrepareRun(*engine_, ao);
    // As the headless runner: no frame is drawn.
    if (auto* rs = engine_->GetSystem<engine::RenderSystem>()) rs->SetDrawing(false);
    traceToken_ = engine::Trace::AddListener([this](const engine::Json& line) {
        const std::string ev = line.value("ev", "");
        // The first `match` line decides the result and later ones are ignored until the next
        // load; deaths go on counting.
        if (ev == "match" && !decided_) {
            decided_ = true;
            result_ = line.value("result", "");
        } else if (ev == "death") {
            ++deaths_;
        }
    });
}

ArenaRun::~ArenaRun() {
    // The listener captures `this`, so it goes first; lines traced while the engine shuts down no
    // longer reach this object.
    engine::Trace::RemoveListener(traceToken_);
    engine_.reset();
}

double ArenaRun::Load(int level) {
    return Load("Game_" + std::to_string(level));
}

double ArenaRun::Load(const std::string& scene) {
    // Cleared before loading, so events traced during the load count for the new match.
    decided_ = false;
    result_.clear();
    deaths_ = 0;
    const auto t0 = SteadyClock::now();
    engine_->LoadSceneNow(scene);
    const double s = std::chrono::duration<double>(SteadyClock::now() - t0).count();
    // Done after the time is taken, and on every load, so the hooks sit on the world that is
    // current then.
    HookBullet();
    return s;
}

void ArenaRun::HookBullet() {
    btDiscreteDynamicsWorld* world = engine::PhysicsWorld::Get().impl().dynamics();
    // The engine sets no tick callbacks of its own (they share one user pointer, so there is
    // room for only one owner); these keep no per-world state.
    world->setInternalTickCallback(&BeforeBulletStep, nullptr, true);
    world->setInternalTickCallback(&AfterBulletStep, nullptr, false);
}

void ArenaRun::Frame() {
    engine_->Frame();
    clock_->Tick();
}

bool ArenaRun::playing() const { return engine::Time::timeScale.value() > 0; }

int ArenaRun::liveFighters() const {
    int n = 0;
    for (auto* f : engine_->FindObjectsOfType<Wobbet::RagdollController>())
        if (!f->isDeath) ++n;
    return n;
}

double ArenaRun::now() const { return clock_->Now(); }

std::uint64_t ArenaRun::physicsSteps() const { return engine::PhysicsWorld::Get().stepCount(); }

double ArenaRun::bulletSeconds() { return g_bulletSeconds; }

std::uint64_t ArenaRun::bulletSteps() { return g_bulletSteps; }

void PinToOneCore() {
    const int cpu = ::sched_getcpu();
    // Without a known core the thread is left unpinned.
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    ::sched_setaffinity(0, sizeof(set), &set);
}

}  // namespace bench
