// The arena as the headless runner plays it: a level with ten fighters and its hazards, the
// autopilot on the user's fighter, no window and no drawing, on one core.
//
//   BM_ArenaMatch/N   30 simulated seconds of Game_N from its scene load: the intro, the match
//                     and the fight that goes on after it is decided. While the arena moves
//                     (after the intro, outside the boss alert) every frame is timed, and so is
//                     Bullet's own step of the same world inside those frames:
//                     `arena_vs_bare` is the frames' wall time over the bare steps' wall time (both
//                     per simulated second, so the 60 Hz frames against the 50 Hz steps need no
//                     correction). `realtime_factor` is simulated seconds over wall seconds,
//                     load included.
//   BM_ArenaScale/N   the same 30 s of Game_0 with N fighters (10, 20, 40, 80; a larger island
//                     past 20, see ScaleLevel.h): how the frame grows with the crowd.
//   BM_LevelLoad/N    the scene load of Game_N (objects, hazards, navigation mesh) and the first
//                     frame's starts, from a running arena level, as a restart does it.
//   BM_ArenaPathQuery a path across a loaded level between its two farthest roaming zones (asked
//                     from points a little apart in turn, so that no remembered answer serves).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/ArenaRun.h"
#include "bench/ScaleLevel.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "game/Wobbet/Waypoint.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kLevels = 10;
/// Simulated seconds of each level measured from its load: the intro, the match (which the
/// autopilot often loses early) and the fight of the rest that goes on behind the results.
constexpr double kWindow = 30.0;

double Since(SteadyClock::time_point t0) {
    return std::chrono::duration<double>(SteadyClock::now() - t0).count();
}

/// Plays kWindow simulated seconds of the loaded scene and sets the run's counters.
void Measure(benchmark::State& state, bench::ArenaRun& run, double load) {
    const double start = run.now();
    double wall = 0, playWall = 0, playBullet = 0;
    long frames = 0, playFrames = 0;
    std::uint64_t playSteps = 0;
    int fighters = -1;
    double decidedAt = -1;
    while (run.now() - start < kWindow - 1e-9) {
        const bool playing = run.playing();
        const double b0 = bench::ArenaRun::bulletSeconds();
        const std::uint64_t s0 = run.physicsSteps();
        const auto t0 = SteadyClock::now();
        run.Frame();
        const double dt = Since(t0);
        wall += dt;
        ++frames;
        if (frames == 1) fighters = run.liveFighters();
        if (decidedAt < 0 && run.decided()) decidedAt = run.now() - start;
        if (playing) {
            playWall += dt;
            playBullet += bench::ArenaRun::bulletSeconds() - b0;
            playSteps += run.physicsSteps() - s0;
            ++playFrames;
        }
    }
    state.SetIterationTime(load + wall);
    const double sim = run.now() - start;
    state.counters["sim_s"] = sim;
    state.counters["wall_s"] = load + wall;
    state.counters["load_ms"] = load * 1e3;
    state.counters["realtime_factor"] = sim / (load + wall);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["play_frames"] = static_cast<double>(playFrames);
    state.counters["play_steps"] = static_cast<double>(playSteps);
    state.counters["play_wall_s"] = playWall;
    state.counters["play_bare_s"] = playBullet;
    state.counters["frame_us"] = playFrames ? playWall / static_cast<double>(playFrames) * 1e6 : 0;
    state.counters["bare_step_us"] = playSteps ? playBullet / static_cast<double>(playSteps) * 1e6 : 0;
    state.counters["arena_us_per_step"] = playSteps ? playWall / static_cast<double>(playSteps) * 1e6 : 0;
    state.counters["arena_vs_bare"] = playBullet > 0 ? playWall / playBullet : 0;
    // The fastest a match could run with the frame at 1.25 × the bare step: 1 / (1.25 × the bare
    // step's wall seconds per simulated second).
    state.counters["bare_cap_factor"] =
        playBullet > 0 ? static_cast<double>(playSteps) * 0.02 / (1.25 * playBullet) : 0;
    state.counters["fighters"] = fighters;
    state.counters["deaths"] = run.deaths();
    state.counters["decided"] = run.decided() ? 1 : 0;
    state.counters["decided_at_s"] = decidedAt;
    state.counters["live_at_end"] = run.liveFighters();
    state.counters["victory"] = run.result() == "victory" ? 1 : 0;
}

void BM_ArenaMatch(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench::ArenaRun run({.seed = static_cast<std::uint32_t>(100 + level)});
        const double load = run.Load(level);
        Measure(state, run, load);
    }
}
BENCHMARK(BM_ArenaMatch)->DenseRange(0, kLevels - 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Game_0 with N fighters (bench/ScaleLevel: the island scaled up past 20), played as the
/// runner plays a level: the user's fighter on the autopilot, the AI on the navigation mesh,
/// the hazards on.
void BM_ArenaScale(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    for (auto _ : state) {
        bench::ArenaRun run({.seed = 100});
        bench::RegisterScaleScene(run.engine(), fighters);
        const double load = run.Load(bench::ScaleSceneName(fighters));
        Measure(state, run, load);
        state.counters["island_scale"] = bench::ScaleIslandFactor(fighters);
    }
}
BENCHMARK(BM_ArenaScale)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LevelLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    bench::ArenaRun run({});
    run.Load(level);
    for (int i = 0; i < 30; ++i) run.Frame();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = SteadyClock::now();
        run.Load(level);
        run.Frame();
        const double s = Since(t0);
        total += s;
        state.SetIterationTime(s);
        for (int i = 0; i < 10; ++i) run.Frame();
    }
    const double ms = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["load_ms"] = ms;
    // How many frames of a 60 Hz run the load would fill.
    state.counters["frames_60hz"] = ms / (1000.0 / 60.0);
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, kLevels - 1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ArenaPathQuery(benchmark::State& state) {
    bench::ArenaRun run({});
    run.Load(static_cast<int>(state.range(0)));
    run.Frame();
    std::vector<engine::Vector3> zones;
    for (auto* w : run.engine().FindObjectsOfType<Wobbet::Waypoint>()) zones.push_back(w->transform()->position());
    if (zones.size() < 2) {
        state.SkipWithError("fewer than two roaming zones");
        return;
    }
    engine::Vector3 a = zones[0], b = zones[1];
    for (size_t i = 0; i < zones.size(); ++i)
        for (size_t j = i + 1; j < zones.size(); ++j)
            if ((zones[i] - zones[j]).sqrMagnitude() > (a - b).sqrMagnitude()) a = zones[i], b = zones[j];
    // The navigation world remembers its last few answers: the trip is asked from eight start
    // and end points a centimetre apart in turn, more than it keeps, so every call searches.
    constexpr int kTrips = 8;
    std::vector<std::pair<engine::Vector3, engine::Vector3>> trips;
    for (int k = 0; k < kTrips; ++k) {
        const engine::Vector3 d(0.01f * static_cast<float>(k), 0, 0);
        trips.emplace_back(a + d, b + d);
    }
    engine::NavMeshPath path;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [from, to] = trips[next];
        next = (next + 1) % trips.size();
        engine::NavMesh::CalculatePath(from, to, engine::NavMesh::AllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["length"] = (a - b).magnitude();
}
BENCHMARK(BM_ArenaPathQuery)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::PinToOneCore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
