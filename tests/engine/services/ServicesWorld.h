#pragma once
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/services/ServicesSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace services_test {

/// A headless engine on a 60 Hz simulated clock (frame n runs at n / 60 s), with its trace and
/// log captured and the services system in place.
class ServicesWorld : public wobbet_test::HeadlessWorld {
public:
    ServicesWorld() : HeadlessWorld({.startEngine = false}) {
        Start([this](engine::Engine& e) {
            e.GetOrAddSystem<engine::InputSystem>();
            MakeFrameCalls();
        });  // frame 0 at t = 0
    }

    engine::ServicesSystem& services() { return engine::ServicesSystem::Get(); }

    /// Runs frames until one has run `s` seconds from now or later.
    void StepSeconds(double s) { StepTo(now() + s); }

    /// "network/placement" of every `ad` line, in order.
    std::vector<std::string> Ads() const {
        std::vector<std::string> out;
        for (const auto& j : Events("ad")) out.push_back(j["network"].get<std::string>() + "/" + j["placement"].get<std::string>());
        return out;
    }
};

}  // namespace services_test
