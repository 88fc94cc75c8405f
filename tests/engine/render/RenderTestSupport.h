#pragma once
#include "engine/render/Screen.h"
#include "tests/support/HeadlessWorld.h"

namespace render_test {

/// A headless engine on a 60 Hz simulated clock with the default 1080x1920 screen, stepped frame
/// first (the first step runs at t = 0).
struct World : wobbet_test::HeadlessWorld {
    World() : HeadlessWorld({.tick = wobbet_test::ClockTick::AfterFrame, .firstFrame = false, .startEngine = false}) {
        engine::Screen::SetSize(1080, 1920);
        Start();
    }
};

}  // namespace render_test
