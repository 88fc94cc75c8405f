#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace tamsel_test {

/// Runs queued actions from its frame hook, so tests can call game code inside a frame.
class FrameActions : public engine::Behaviour {
public:
    std::vector<std::function<void()>> pending;

protected:
    void Update() override {
        auto now = std::move(pending);
        pending.clear();
        for (auto& f : now) f();
    }
};

/// One headless engine on a 60 Hz simulated clock, with the log captured.
class TestWorld {
public:
    TestWorld() {
        auto clock = std::make_unique<engine::SimulatedClock>(60);
        clock_ = clock.get();
        engine::Debug::SetConsole(false);
        engine_ = std::make_unique<engine::Engine>(std::move(clock), engine::EngineSettings{});
        logToken_ = engine::Debug::AddListener([this](engine::LogLevel, const std::string& text) { log.push_back(text); });
        engine_->Frame();  // frame 0: zero delta
    }
    ~TestWorld() {
        engine_.reset();
        engine::Debug::RemoveListener(logToken_);
    }

    /// Advances the clock by one tick per frame and runs `frames` frames.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock_->Tick();
            engine_->Frame();
        }
    }
    /// Runs frames until `seconds` of real time have passed (rounded to whole frames).
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Runs one frame and calls `f` from a frame hook of it, as game code would.
    void During(std::function<void()> f) {
        if (!actions_) {
            actions_ = engine::GameObject::Create("FrameActions")->AddComponent<FrameActions>();
            engine::Object::DontDestroyOnLoad(actions_->gameObject());
            Step();  // its start hook
        }
        actions_->pending.push_back(std::move(f));
        Step();
    }

    engine::Engine& engine() { return *engine_; }
    std::vector<std::string> log;

private:
    engine::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    int logToken_ = 0;
    engine::Ref<FrameActions> actions_;
};

}  // namespace tamsel_test
