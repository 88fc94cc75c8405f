#pragma once
#include "tests/support/HeadlessWorld.h"

namespace testing_support {

/// A headless engine on a simulated clock (60 Hz unless told), stepped frame first: the first
/// step runs at t = 0 and no frame has run before it.
struct World : wobbet_test::HeadlessWorld {
    explicit World(double fps = 60.0)
        : HeadlessWorld({.fps = fps, .tick = wobbet_test::ClockTick::AfterFrame, .firstFrame = false}) {}
};

}  // namespace testing_support
