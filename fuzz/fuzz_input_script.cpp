// libFuzzer target: the input-script reader (`--input FILE`) and the replay of what it accepts
// into the input system of a bare headless engine, frame by frame, the way the runner does it.
// A script is outside input: whatever it holds, reading it either succeeds or throws DataError,
// and a script that reads must replay without fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace {
/// Replays at most this many frames of a script (its events' times collapse onto them).
constexpr int kMaxFrames = 48;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::InputScript script;
    try {
        script = engine::InputScript::Parse(text, "fuzz.json");
    } catch (const engine::DataError&) {
        return 0;
    }
    for (size_t i = 0; i < script.events.size(); ++i) {
        const auto& e = script.events[i];
        if (!std::isfinite(e.t) || e.t < 0) std::abort();
        if (i > 0 && e.t < script.events[i - 1].t) std::abort();  // sorted by time
        if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) std::abort();
    }

    engine::Debug::SetConsole(false);
    auto clockOwner = std::make_unique<engine::SimulatedClock>(60.0);
    engine::SimulatedClock* clock = clockOwner.get();
    engine::Engine eng(std::move(clockOwner));
    auto* input = eng.GetOrAddSystem<engine::InputSystem>();
    engine::ScriptedInput replay(std::move(script), [](const std::string&) {});
    for (int f = 0; f < kMaxFrames && !replay.finished(); ++f) {
        // Jump to the next event when it is far off, so long scripts end within the frames.
        const double next = replay.nextTime();
        const double now = f == kMaxFrames - 1 ? 1e18 : next;
        replay.Deliver(now, *input);
        eng.Frame();
        clock->Tick();
        for (int t = 0; t < engine::Input::touchCount(); ++t) (void)engine::Input::GetTouch(t);
    }
    return 0;
}
