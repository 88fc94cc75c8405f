// Render-side costs per frame, headless (null backend): building an arena frame (cameras,
// renderers, sorting), laying out HUD text into the 2D list, and stepping particles.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {
// Builds one fixed scene of a camera, a light, 11 fighters and 30 props, and owns the engine it
// runs in. The frame and particle benchmarks each create an Arena before their timing loop, so the
// setup is not measured; the text benchmark needs no scene and fills a draw list directly. The
// engine is created before the first GameObject and lives until the benchmark returns.
struct Arena {
    Arena() {
        Debug::SetConsole(false);
        engine = std::make_unique<Engine>(std::make_unique<SimulatedClock>(60.0));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition(Vector3(0, 11, -12));
        cam->transform()->LookAt(Vector3());
        GameObject::Create("Sun")->AddComponent<Light>();
        auto capsule = Mesh::Capsule(0.12f, 0.6f);
        // 11 fighters of 11 bones, as in a full arena.
        for (int f = 0; f < 11; ++f) {
            GameObject* root = GameObject::Create("Fighter");
            // A grid four wide: f % 4 gives x of -3, -1, 1 or 3 and f / 4 gives z of -2, 0 or 2.
            // Fighter 10 stands at x = 1, z = 2.
            root->transform()->SetPosition(Vector3(static_cast<float>(f % 4) * 2 - 3, 0, static_cast<float>(f / 4) * 2 - 2));
            auto* skin = root->AddComponent<SkinnedMeshRenderer>();
            for (int b = 0; b < 11; ++b) {
                GameObject* bone = GameObject::Create("Bone", root->transform());
                // Bones hang directly from the root, not from one another, so the offsets do not
                // add up: bone 10 is 2.0 above the root.
                bone->transform()->SetLocalPosition(Vector3(0, 0.2f * static_cast<float>(b), 0));
                skin->AddPart(bone->transform(), capsule);
            }
        }
        auto box = Mesh::Box();
        for (int i = 0; i < 30; ++i) {
            GameObject* prop = GameObject::Create("Prop");
            // Six columns by five rows. The division is done on integers before the cast, so prop
            // 29 lands at x = 5, z = 3.
            prop->transform()->SetPosition(Vector3(static_cast<float>(i % 6) * 2 - 5, 0.5f, static_cast<float>(i / 6) * 2 - 5));
            prop->AddComponent<MeshFilter>()->sharedMesh = box;
            prop->AddComponent<MeshRenderer>();
        }
    }
    std::unique_ptr<Engine> engine;
};
}  // namespace

static void BM_BuildArenaFrame(benchmark::State& state) {
    Arena arena;
    auto& rs = RenderSystem::Get();
    for (auto _ : state) {
        RenderFrame f = rs.BuildFrame(nullptr);
        benchmark::DoNotOptimize(f.passes.data());
    }
}
BENCHMARK(BM_BuildArenaFrame)->Unit(benchmark::kMicrosecond);

static void BM_HudText(benchmark::State& state) {
    const Font& font = *Font::DefaultBold();
    DrawList2D list;
    TextOptions o;
    o.outlineWidth = 4;
    for (auto _ : state) {
        // Without this the list would grow with each iteration and later ones would cost more.
        list.Clear();
        for (int i = 0; i < 12; ++i) {
            list.AddText(font, "Fighter name", Rect(100, 100.0f * static_cast<float>(i), 400, 60), 40, Color::white(),
                         TextAnchor::MiddleCenter, o);
        }
        list.AddText(font, "LEVEL 3", Rect(340, 1720, 400, 110), 64, Color::white());
        benchmark::DoNotOptimize(list.vertices().data());
    }
}
BENCHMARK(BM_HudText)->Unit(benchmark::kMicrosecond);

static void BM_ParticlesStep(benchmark::State& state) {
    Arena arena;
    ParticleSystem* ps = ParticlePresets::Spawn("Confetti", Vector3());
    ps->loop = true;
    ps->stopAction = ParticleStopAction::None;
    ps->rateOverTime = 200;
    // Runs 180 steps of 1/60 s, three simulated seconds, so that timing starts with particles
    // already in the air.
    for (int i = 0; i < 180; ++i) ps->Simulate(1.0f / 60.0f);
    for (auto _ : state) {
        ps->Simulate(1.0f / 60.0f);
        // A new ParticleDraw per iteration, so filling it from empty is part of the measured time.
        ParticleDraw d;
        ps->CollectBillboards(d);
        benchmark::DoNotOptimize(d.particles.data());
    }
    state.counters["particles"] = ps->particleCount();
}
BENCHMARK(BM_ParticlesStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
