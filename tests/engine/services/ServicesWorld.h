#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/services/ServicesSystem.h"

namespace services_test {

/// Runs queued calls from its frame hook, so tests call code from inside a frame as game code does.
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

/// A headless engine on a 60 Hz simulated clock (frame n runs at n / 60 s), with its trace and
/// log captured and the services system in place.
class ServicesWorld {
public:
    ServicesWorld() {
        auto c = std::make_unique<engine::SimulatedClock>(60.0);
        clock_ = c.get();
        engine::Debug::SetConsole(false);
        engine_ = std::make_unique<engine::Engine>(std::move(c));
        engine_->GetOrAddSystem<engine::InputSystem>();
        traceToken_ = engine::Trace::AddListener([this](const engine::Json& j) { trace.push_back(j); });
        logToken_ = engine::Debug::AddListener([this](engine::LogLevel l, const std::string& s) {
            log.push_back(s);
            if (l == engine::LogLevel::Warning) warnings.push_back(s);
            if (l == engine::LogLevel::Error) errors.push_back(s);
        });
        calls_ = engine::GameObject::Create("FrameCalls")->AddComponent<FrameCalls>();
        engine::Object::DontDestroyOnLoad(calls_->gameObject());
        engine_->Frame();  // frame 0 at t = 0
    }
    ~ServicesWorld() {
        engine_.reset();
        engine::Trace::RemoveListener(traceToken_);
        engine::Debug::RemoveListener(logToken_);
    }

    engine::Engine& engine() { return *engine_; }
    engine::ServicesSystem& services() { return engine::ServicesSystem::Get(); }
    double now() const { return clock_->Now(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock_->Tick();
            engine_->Frame();
        }
    }
    /// Runs frames until one has run at `t` seconds or later.
    void StepTo(double t) {
        while (clock_->Now() + 1e-9 < t) Step();
    }
    void StepSeconds(double s) { StepTo(now() + s); }
    /// Calls `f` from a frame hook of the first frame at `t` seconds or later (the next frame when
    /// `t` has passed).
    void At(double t, std::function<void()> f) {
        while ((clock_->ticks() + 1) / 60.0 + 1e-9 < t) Step();
        calls_->pending.push_back(std::move(f));
        Step();
    }
    /// Calls `f` from a frame hook of the next frame.
    void During(std::function<void()> f) { At(0, std::move(f)); }

    /// Trace lines with this `ev`.
    std::vector<engine::Json> Events(const std::string& ev) const {
        std::vector<engine::Json> out;
        for (const auto& j : trace)
            if (j["ev"] == ev) out.push_back(j);
        return out;
    }
    /// "network/placement" of every `ad` line, in order.
    std::vector<std::string> Ads() const {
        std::vector<std::string> out;
        for (const auto& j : Events("ad")) out.push_back(j["network"].get<std::string>() + "/" + j["placement"].get<std::string>());
        return out;
    }
    int CountLog(const std::string& line) const {
        int n = 0;
        for (const auto& l : log) n += l == line ? 1 : 0;
        return n;
    }

    std::vector<engine::Json> trace;
    std::vector<std::string> log, warnings, errors;

private:
    engine::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    engine::Ref<FrameCalls> calls_;
    int traceToken_ = 0, logToken_ = 0;
};

}  // namespace services_test
