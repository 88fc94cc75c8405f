#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

namespace wobbet_test {

/// Runs queued calls from its Update hook, so a test calls code from inside a frame as game code does.
class FrameCalls : public engine::Behaviour {
public:
    std::vector<std::function<void()>> pending;

protected:
    void Update() override {
        auto now = std::move(pending);
        pending.clear();
        for (auto& f : now) f();
    }
};

/// When a step advances the simulated clock: before the frame it runs (frame n then runs at
/// n / fps seconds, after a zero-delta frame 0) or after it (the first step runs at t = 0).
enum class ClockTick { BeforeFrame, AfterFrame };

/// How a HeadlessWorld is made.
struct WorldOptions {
    double fps = 60.0;                          ///< simulated clock rate, ticks (frames) per second
    ClockTick tick = ClockTick::BeforeFrame;
    bool firstFrame = true;                     ///< Start() runs frame 0 once the engine is made
    bool startEngine = true;                    ///< make the engine in the constructor; false: call Start()
};

/// One headless engine on a simulated clock, with every trace and log line it wrote captured (the
/// console is off). Test fixtures extend it with their own helpers; a fixture that must prepare
/// something before the engine exists passes `startEngine = false` and calls Start() itself.
class HeadlessWorld {
public:
    explicit HeadlessWorld(WorldOptions options = {}) : options_(options) {
        engine::Debug::SetConsole(false);
        traceToken_ = engine::Trace::AddListener([this](const engine::Json& j) {
            trace.push_back(j);
            OnTrace(j);
        });
        logToken_ = engine::Debug::AddListener([this](engine::LogLevel level, const std::string& text) {
            log.push_back(text);
            if (level == engine::LogLevel::Warning) warnings.push_back(text);
            if (level == engine::LogLevel::Error) errors.push_back(text);
            OnLog(level, text);
        });
        if (options_.startEngine) Start();
    }
    virtual ~HeadlessWorld() {
        Stop();
        engine::Trace::RemoveListener(traceToken_);
        engine::Debug::RemoveListener(logToken_);
    }
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    /// Makes the engine on a fresh clock; `prepare` runs before frame 0 (add systems there).
    engine::Engine& Start(const std::function<void(engine::Engine&)>& prepare = {}) {
        auto c = std::make_unique<engine::SimulatedClock>(options_.fps);
        clock_ = c.get();
        engine_ = std::make_unique<engine::Engine>(std::move(c), engine::EngineSettings{});
        if (prepare) prepare(*engine_);
        if (options_.firstFrame) engine_->Frame();
        return *engine_;
    }
    /// Shuts the engine down (no quit hooks: like a killed app).
    void Stop() {
        calls_.reset();
        engine_.reset();
        clock_ = nullptr;
    }

    /// Runs `frames` frames, advancing the clock `ticksPerFrame` ticks for each.
    void Step(int frames = 1, long ticksPerFrame = 1) {
        for (int i = 0; i < frames; ++i) {
            if (options_.tick == ClockTick::BeforeFrame) clock_->Tick(ticksPerFrame);
            engine_->Frame();
            if (options_.tick == ClockTick::AfterFrame) clock_->Tick(ticksPerFrame);
        }
    }
    /// Runs `seconds` of frames, rounded to whole frames.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * options_.fps + 0.5)); }
    /// Runs frames until the clock reads `t` seconds or later.
    void StepTo(double t) {
        while (clock_->Now() + 1e-9 < t) Step();
    }
    /// Steps until `seconds` of simulated time have passed.
    void Simulate(double seconds) {
        double end = clock_->Now() + seconds;
        while (clock_->Now() < end - 1e-9) Step();
    }

    /// Makes the object that runs During()/At() calls (During makes it on first use and runs one
    /// frame for its start hook; a fixture that makes it before frame 0 spares that frame).
    void MakeFrameCalls() {
        calls_ = engine::GameObject::Create("FrameCalls")->AddComponent<FrameCalls>();
        engine::Object::DontDestroyOnLoad(calls_->gameObject());
    }
    /// Runs one frame and calls `f` from a frame hook of it.
    void During(std::function<void()> f) {
        if (!calls_) {
            MakeFrameCalls();
            Step();  // its start hook
        }
        calls_->pending.push_back(std::move(f));
        Step();
    }
    /// Calls `f` from a frame hook of the first frame at `t` seconds or later (the next frame when
    /// `t` has passed). Needs the clock ticked before each frame.
    void At(double t, std::function<void()> f) {
        while ((clock_->ticks() + 1) / options_.fps + 1e-9 < t) Step();
        During(std::move(f));
    }

    /// Trace lines with this `ev`, in order.
    std::vector<engine::Json> Events(const std::string& ev) const {
        std::vector<engine::Json> out;
        for (const auto& j : trace)
            if (j.value("ev", "") == ev) out.push_back(j);
        return out;
    }
    /// How often this exact line was logged.
    int CountLog(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) n += l == line ? 1 : 0;
        return n;
    }

    engine::Engine& engine() { return *engine_; }
    const engine::Engine& engine() const { return *engine_; }
    engine::SimulatedClock& clock() { return *clock_; }
    double now() const { return clock_->Now(); }
    bool running() const { return engine_ != nullptr; }

    std::vector<engine::Json> trace;
    std::vector<std::string> log, warnings, errors;

protected:
    /// Called for each trace line (after it is kept), for fixtures that keep their own views.
    virtual void OnTrace(const engine::Json&) {}
    /// Called for each log line (after it is kept).
    virtual void OnLog(engine::LogLevel, const std::string&) {}

private:
    WorldOptions options_;
    engine::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    engine::Ref<FrameCalls> calls_;
    int traceToken_ = 0, logToken_ = 0;
};

}  // namespace wobbet_test
