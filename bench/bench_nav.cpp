// Navigation: building the level mesh and one path query across it (the AI plans one per
// roaming point and per chase).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/nav/scenario/NavIslandLevel.h"

using namespace engine;

namespace {

struct NavBenchWorld {
    NavBenchWorld() {
        Debug::SetConsole(false);
        engine = std::make_unique<Engine>(std::make_unique<SimulatedClock>(60.0));
        ok = NavMeshWorld::Get().Build(level.ToBuildInput(), {});
    }
    NavIslandLevel level;
    std::unique_ptr<Engine> engine;
    bool ok = false;
};

void BM_NavMeshBuildIsland(benchmark::State& state) {
    NavBenchWorld w;
    const NavMeshBuildInput input = w.level.ToBuildInput();
    for (auto _ : state) {
        NavMeshBuildResult r = NavMeshBuilder::Build(input, {});
        benchmark::DoNotOptimize(r.data.data());
        if (!r.ok) state.SkipWithError(r.error.c_str());
    }
    state.counters["polygons"] = NavMeshBuilder::Build(input, {}).polygonCount;
}
BENCHMARK(BM_NavMeshBuildIsland)->Unit(benchmark::kMillisecond);

// Corner to corner: around the open hole, past the wall and crates, up the ramp.
void BM_NavPathAcrossIsland(benchmark::State& state) {
    NavBenchWorld w;
    if (!w.ok) state.SkipWithError("no mesh");
    NavMeshPath path;
    for (auto _ : state) {
        NavMesh::CalculatePath({-18, 0, -18}, {15, 1.5f, 16}, NavMesh::AllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    if (path.status != NavMeshPathStatus::PathComplete) state.SkipWithError("path not complete");
}
BENCHMARK(BM_NavPathAcrossIsland)->Unit(benchmark::kMicrosecond);

// A short roaming hop, the common case.
void BM_NavPathShortHop(benchmark::State& state) {
    NavBenchWorld w;
    NavMeshPath path;
    for (auto _ : state) {
        NavMesh::CalculatePath({-6, 0, 0}, {0, 0, 8}, NavMesh::AllAreas, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_NavPathShortHop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
