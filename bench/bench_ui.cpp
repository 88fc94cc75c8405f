// The UI's share of a frame: a HUD-sized screen (leaderboard rows with outlines, a grid of
// slots, buttons, texts, the joystick) fitted, laid out, drawn and ray cast each frame, against
// the bare frame loop without UI in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Runs one engine on a simulated 60 Hz clock, so a step moves game time by a fixed amount however
// long the frame really took. The flag given to the constructor is the only difference between the
// two frame benchmarks.
struct Rig {
    explicit Rig(bool withUi) {
        // The raw pointer is taken before the clock moves into the engine. Step uses it, so it
        // must not outlive the engine.
        auto c = std::make_unique<SimulatedClock>(60.0);
        clock = c.get();
        Debug::SetConsole(false);
        // The screen size is global state. It is set before the HUD is built, and the destructor
        // puts it back for the next benchmark.
        Screen::SetSize(1080, 1920);
        engine = std::make_unique<Engine>(std::move(c));
        engine->GetOrAddSystem<InputSystem>();
        if (withUi) Build();
        // One frame runs here, so first-frame work stays out of the timed loop.
        Step();
    }
    ~Rig() {
        engine.reset();
        Screen::ResetSize();
    }
    static RectTransform* El(const std::string& n, Transform* parent, Vector2 pos, Vector2 size) {
        auto* rt = static_cast<RectTransform*>(GameObject::Create<RectTransform>(n, parent)->transform());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    void Build() {
        auto* root = GameObject::Create<RectTransform>("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        Transform* c = root->transform();
        auto* ranks = El("RankHolder", c, {0, 700}, {600, 400});
        auto* v = ranks->gameObject()->AddComponent<VerticalLayoutGroup>();
        v->spacing = 8;
        for (int i = 0; i < 4; ++i) {
            // Rows get no position of their own, because the layout group on their parent stacks
            // them.
            auto* row = El("Row" + std::to_string(i), ranks, {}, {600, 90});
            row->gameObject()->AddComponent<Image>();
            row->gameObject()->AddComponent<Outline>();
            for (int k = 0; k < 3; ++k) {
                // The three texts sit at x = -200, 0 and 200. At 180 wide, they leave gaps of 20.
                auto* t = El("T" + std::to_string(k), row, {-200.0f + 200 * k, 0}, {180, 80})->gameObject()->AddComponent<Text>();
                t->text = k == 0 ? "#" + std::to_string(i + 1) : (k == 1 ? "Fighter" : std::to_string(10 * i));
            }
        }
        auto* slots = El("Slots", c, {0, 0}, {900, 400});
        auto* g = slots->gameObject()->AddComponent<GridLayoutGroup>();
        g->cellSize = {160, 160};
        g->spacing = {20, 20};
        // Five cells take 5 * 160 + 4 * 20 = 880 of the 900 width, so ten slots fit in two rows.
        for (int i = 0; i < 10; ++i) El("Slot" + std::to_string(i), slots, {}, {1, 1})->gameObject()->AddComponent<Image>();
        for (int i = 0; i < 3; ++i) {
            auto* b = El("Button" + std::to_string(i), c, {-300.0f + 300 * i, -800}, {250, 120});
            b->gameObject()->AddComponent<Image>();
            b->gameObject()->AddComponent<Button>();
            El("Label", b, {}, {250, 120})->gameObject()->AddComponent<Text>()->text = "BUTTON";
        }
        El("Joystick", c, {0, -500}, {300, 300})->gameObject()->AddComponent<Joystick>();
    }
    void Step() {
        engine->Frame();
        clock->Tick();
    }
    SimulatedClock* clock = nullptr;
    std::unique_ptr<Engine> engine;
};

void BM_FrameWithoutUi(benchmark::State& state) {
    Rig rig(false);
    for (auto _ : state) rig.Step();
}
BENCHMARK(BM_FrameWithoutUi);

void BM_FrameWithHud(benchmark::State& state) {
    Rig rig(true);
    for (auto _ : state) rig.Step();
}
BENCHMARK(BM_FrameWithHud);

void BM_HudRaycast(benchmark::State& state) {
    Rig rig(true);
    EventSystem* es = EventSystem::current();
    // No frame runs inside the loop, so the same layout is cast against each time. DoNotOptimize
    // keeps the compiler from dropping the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(es->RaycastAll(Vector2(540, 160)));
}
BENCHMARK(BM_HudRaycast);

}  // namespace

BENCHMARK_MAIN();
