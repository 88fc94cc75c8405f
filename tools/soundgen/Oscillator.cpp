/*
 * Produces one sample from the current phase, a fraction of a cycle in 0..1, and then advances it
 * by hz / kSampleRate. The jumps of the saw and pulse are rounded off; the triangle has none and
 * needs no correction.
 */
#include "tools/soundgen/Oscillator.h"

#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {
namespace {
// Residual that smooths a unit step at phase 0 over one sample on each side.
double PolyBlep(double t, double dt) {
    // The residual runs from -1 just after the jump to 0 one sample later. For a saw at phase 0
    // this turns -1 into 0, the middle of the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Oscillator::Next(double hz) {
    const double dt = std::fabs(hz) / kSampleRate;
    double v = 0;
    switch (wave_) {
        case Wave::Sine:
            v = std::sin(2.0 * std::numbers::pi * phase_);
            break;
        case Wave::Saw:
            v = 2.0 * phase_ - 1.0 - PolyBlep(phase_, dt);
            break;
        case Wave::Pulse: {
            v = phase_ < duty_ ? 1.0 : -1.0;
            v += PolyBlep(phase_, dt);
            double t2 = phase_ - duty_;
            // Measures the phase from the falling edge, wrapped to 0..1, so one residual serves
            // both edges.
            if (t2 < 0) t2 += 1.0;
            v -= PolyBlep(t2, dt);
            // With a duty of 0.25 the levels become 1.5 and -0.5, which average to 0.
            v += 1.0 - 2.0 * duty_;  // centre narrow pulses on zero
            break;
        }
        case Wave::Triangle:
            v = phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
            break;
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return static_cast<float>(v);
}

}  // namespace soundgen
