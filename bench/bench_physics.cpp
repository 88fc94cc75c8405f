// Physics step of the arena's bodies: eleven ragdolls walking on the floor island, stepped at the
// fixed rate (50 Hz)
//   - in a bare Bullet world with the engine's tuning (the baseline the arena frame is held to),
//   - in a bare Bullet world left at the library's defaults, its joints added the ordinary way
//     (jointed neighbours do not collide): the honest yardstick of the tuning,
//   - the same with jointed neighbours colliding (every pair through the broadphase): the
//     yardstick this benchmark used before, which flatters the tuning,
//   - through the engine layer (objects, components, transform sync, contact hooks),
// and the sphere overlap queries the AI and the ground probes run for every fighter.
//
// BM_StepRatios steps the four worlds in turn inside one run, so that their ratios hold on a
// noisy machine; the summary after the run prints them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/scenario/BareScene.h"
#include "engine/physics/scenario/FloorIsland.h"
#include "engine/physics/scenario/RagdollBuilder.h"

namespace {

using namespace engine;
using namespace engine::scenario;

constexpr int kRagdolls = 11;
constexpr float kStep = 0.02f;
constexpr int kWarmUpSteps = 100;

/// The fighters' layout: scale 2.6, roll −90, layer 9, the root's rotation frozen while walking.
RagdollSettings Fighter(Vector3 spot, int i) {
    RagdollSettings s;
    s.name = "Fighter" + std::to_string(i);
    s.scale = 2.6f;
    s.roll = -90;
    s.yaw = static_cast<float>(i) * 33.0f;
    s.layer = 9;
    s.position = spot + Vector3{0, 0.345f * 2.6f + 0.05f, 0};
    s.rootConstraints = RigidbodyConstraints::FreezeRotation;
    s.reachSphere = false;  // the bare world has no trigger that follows a body
    return s;
}

/// The walk every world gets: each root circles at 1.5 units/s, keeping its vertical speed.
Vector3 WalkVelocity(int ragdoll, long step, float vy) {
    const float a = static_cast<float>(step) * kStep * 0.6f + static_cast<float>(ragdoll);
    return {std::cos(a) * 1.5f, vy, std::sin(a) * 1.5f};
}

/// Which bare world: the engine's tuning, or the library's defaults with jointed neighbours
/// kept apart the ordinary way, or the defaults with every pair let through.
enum class Yardstick { Tuned, Defaults, DefaultsAllPairs };

class Bare {
public:
    explicit Bare(Yardstick kind) {
        BareScene::Options o;
        if (kind != Yardstick::Tuned) {
            o.tuning = physics_detail::LibraryDefaults();
            o.filterPairs = false;
            o.skipLinkedPairs = kind == Yardstick::Defaults;
        }
        scene_ = std::make_unique<BareScene>(o);
        const FloorIslandSettings island;
        scene_->AddFloorIsland(island);
        const auto spots = IslandSpots(island, kRagdolls);
        for (int i = 0; i < kRagdolls; ++i) scene_->AddRagdoll(Fighter(spots[static_cast<size_t>(i)], i));
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    void Step() {
        for (int r = 0; r < scene_->ragdollCount(); ++r) {
            btRigidBody* root = scene_->bodies(r)[0];
            const Vector3 v = WalkVelocity(r, step_, root->getLinearVelocity().y());
            root->setLinearVelocity(btVector3(v.x, v.y, v.z));
        }
        scene_->Step();
        ++step_;
    }

private:
    std::unique_ptr<BareScene> scene_;
    long step_ = 0;
};

/// Walks the fighters' roots from the physics-step hook, as the fighters' own code does.
class Walker : public Behaviour {
public:
    std::vector<Rigidbody*> roots;
    long step = 0;

protected:
    void FixedUpdate() override {
        for (size_t r = 0; r < roots.size(); ++r)
            roots[r]->SetVelocity(WalkVelocity(static_cast<int>(r), step, roots[r]->velocity().y));
        ++step;
    }
};

class EngineScene {
public:
    EngineScene() {
        Debug::SetConsole(false);
        auto clock = std::make_unique<SimulatedClock>(1.0 / kStep);
        clock_ = clock.get();
        engine_ = std::make_unique<Engine>(std::move(clock));
        PhysicsWorld::Get().SetSleepingAllowed(false);  // as in the bare worlds: every body simulated
        const FloorIslandSettings island;
        BuildFloorIsland(island);
        const auto spots = IslandSpots(island, kRagdolls);
        walker_ = GameObject::Create("Walker")->AddComponent<Walker>();
        for (int i = 0; i < kRagdolls; ++i) {
            Ragdoll r = BuildRagdoll(Fighter(spots[static_cast<size_t>(i)], i));
            walker_->roots.push_back(r.bodies[0]);
            fighters_.push_back(r.root);
        }
        engine_->Frame();  // starts
        // The walker's count starts with its first step, like the bare worlds'.
        for (int i = 0; i < kWarmUpSteps; ++i) Frame();
    }
    ~EngineScene() { engine_.reset(); }
    /// One frame: one physics step.
    void Frame() {
        clock_->Tick();
        engine_->Frame();
    }
    const std::vector<GameObject*>& fighters() const { return fighters_; }

private:
    SimulatedClock* clock_ = nullptr;
    std::unique_ptr<Engine> engine_;
    Walker* walker_ = nullptr;
    std::vector<GameObject*> fighters_;
};

void BM_BareTunedStep(benchmark::State& state) {
    Bare world(Yardstick::Tuned);
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_BareTunedStep)->Unit(benchmark::kMicrosecond);

void BM_BareDefaultsStep(benchmark::State& state) {
    Bare world(Yardstick::Defaults);
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_BareDefaultsStep)->Unit(benchmark::kMicrosecond);

void BM_EngineStep(benchmark::State& state) {
    EngineScene scene;
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

struct Ratios {
    double bare = 0, defaults = 0, allPairs = 0, engine = 0;
    bool ran = false;
} g_ratios;

void BM_StepRatios(benchmark::State& state) {
    Bare tuned(Yardstick::Tuned), defaults(Yardstick::Defaults), allPairs(Yardstick::DefaultsAllPairs);
    EngineScene scene;
    using Clock = std::chrono::steady_clock;
    double tBare = 0, tDefaults = 0, tAllPairs = 0, tEngine = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        tuned.Step();
        auto t1 = Clock::now();
        defaults.Step();
        auto t2 = Clock::now();
        scene.Frame();
        auto t3 = Clock::now();
        allPairs.Step();
        auto t4 = Clock::now();
        tBare += std::chrono::duration<double, std::micro>(t1 - t0).count();
        tDefaults += std::chrono::duration<double, std::micro>(t2 - t1).count();
        tEngine += std::chrono::duration<double, std::micro>(t3 - t2).count();
        tAllPairs += std::chrono::duration<double, std::micro>(t4 - t3).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_us"] = tBare / n;
    state.counters["defaults_us"] = tDefaults / n;
    state.counters["engine_us"] = tEngine / n;
    state.counters["engine_over_bare"] = tEngine / tBare;
    state.counters["defaults_over_bare"] = tDefaults / tBare;
    state.counters["defaults_all_pairs_us"] = tAllPairs / n;
    state.counters["defaults_all_pairs_over_bare"] = tAllPairs / tBare;
    g_ratios = {tBare / n, tDefaults / n, tAllPairs / n, tEngine / n, true};
}
BENCHMARK(BM_StepRatios)->Unit(benchmark::kMillisecond)->Iterations(1500);

// The AI's chase and attack queries (radius 4 and 1.25, all layers) for every fighter, once per
// frame each; reported per query.
void BM_AiSphereQueries(benchmark::State& state) {
    EngineScene scene;
    std::size_t found = 0;
    for (auto _ : state) {
        for (GameObject* f : scene.fighters()) {
            const Vector3 p = f->transform()->position();
            found += Physics::OverlapSphere(p, 4.0f).size();
            found += Physics::OverlapSphere(p, 1.25f).size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.fighters().size()) * 2);
    state.counters["query_us"] =
        benchmark::Counter(static_cast<double>(state.iterations() * scene.fighters().size() * 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations() * scene.fighters().size() * 2);
}
BENCHMARK(BM_AiSphereQueries)->Unit(benchmark::kMicrosecond);

// The ground and kill-zone probes every fighter runs each physics step: three small spheres on
// layers 0 and 1.
void BM_GroundProbes(benchmark::State& state) {
    EngineScene scene;
    std::size_t found = 0;
    for (auto _ : state) {
        for (GameObject* f : scene.fighters()) {
            const Vector3 p = f->transform()->position();
            found += Physics::OverlapSphere(p + Vector3{0, -0.4f, 0}, 0.4f, 3).size();
            found += Physics::OverlapSphere(p + Vector3{0, -0.4f, 0}, 0.4f, 3).size();
            found += Physics::OverlapSphere(p + Vector3{0, 1.0f, 0}, 0.4f, 3).size();
        }
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.fighters().size()) * 3);
}
BENCHMARK(BM_GroundProbes)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_ratios.ran) {
        std::printf("\nphysics step of %d ragdolls (%d bodies), interleaved in one run:\n", kRagdolls, kRagdolls * 11);
        std::printf("  bare Bullet, engine tuning : %8.1f us\n", g_ratios.bare);
        std::printf("  through the engine layer  : %8.1f us  (%.2f x bare)\n", g_ratios.engine, g_ratios.engine / g_ratios.bare);
        std::printf("  bare Bullet, defaults      : %8.1f us  (%.2f x bare: ours is %.2f x faster)\n", g_ratios.defaults,
                    g_ratios.defaults / g_ratios.bare, g_ratios.defaults / g_ratios.bare);
        std::printf("  defaults, jointed pairs on : %8.1f us  (%.2f x bare; jointed neighbours collide)\n",
                    g_ratios.allPairs, g_ratios.allPairs / g_ratios.bare);
    }
    return 0;
}
