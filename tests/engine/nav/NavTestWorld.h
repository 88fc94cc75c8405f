#pragma once
#include "tests/support/HeadlessWorld.h"

namespace navtest {

/// A headless engine on a 60 Hz simulated clock, stepped frame first (the first step runs at t = 0).
struct World : wobbet_test::HeadlessWorld {
    World() : HeadlessWorld({.tick = wobbet_test::ClockTick::AfterFrame, .firstFrame = false}) {}
};

}  // namespace navtest
