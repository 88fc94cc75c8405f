#pragma once

namespace engine {

/// The haptics service: short vibration pulses. Every pulse is traced (`haptic`); this build has
/// no vibration motor to drive, so the trace is all a pulse does.
class Haptics {
public:
    /// A light-impact pulse.
    static void LightImpact();
    /// Pulses in this run (for tests).
    static int pulseCount();
};

}  // namespace engine
