#pragma once
#include "tests/support/HeadlessWorld.h"

namespace tamsel_test {

/// One headless engine on a 60 Hz simulated clock (frame 0 has run; frame n runs at n / 60 s),
/// with the log captured.
using TestWorld = wobbet_test::HeadlessWorld;

}  // namespace tamsel_test
