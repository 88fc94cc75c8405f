#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace testing_support {

/// A headless engine on a simulated 60 Hz clock, with helpers to step frames.
class World {
public:
    explicit World(double fps = 60.0) {
        auto c = std::make_unique<engine::SimulatedClock>(fps);
        clock = c.get();
        engine::Debug::SetConsole(false);
        engine = std::make_unique<engine::Engine>(std::move(c));
        traceToken = engine::Trace::AddListener([this](const engine::Json& j) { trace.push_back(j); });
    }
    ~World() {
        engine::Trace::RemoveListener(traceToken);
        engine.reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Frame();
            clock->Tick();
        }
    }
    /// Steps until `seconds` of simulated real time have passed.
    void Simulate(double seconds) {
        double end = clock->Now() + seconds;
        while (clock->Now() < end - 1e-9) Step();
    }
    std::vector<engine::Json> Events(const std::string& ev) const {
        std::vector<engine::Json> out;
        for (auto& j : trace)
            if (j["ev"] == ev) out.push_back(j);
        return out;
    }

    engine::SimulatedClock* clock = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::Json> trace;
    int traceToken = 0;
};

}  // namespace testing_support
