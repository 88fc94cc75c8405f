#pragma once
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

namespace navtest {

/// A headless engine on a 60 Hz simulated clock.
class World {
public:
    World() {
        auto c = std::make_unique<engine::SimulatedClock>(60.0);
        clock = c.get();
        engine::Debug::SetConsole(false);
        engine = std::make_unique<engine::Engine>(std::move(c));
    }
    ~World() { engine.reset(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->Frame();
            clock->Tick();
        }
    }
    engine::SimulatedClock* clock = nullptr;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace navtest
