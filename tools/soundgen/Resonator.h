#pragma once
#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// An exponentially decaying sine computed by rotating a phasor, one multiply a sample:
/// amp * exp(-t / decay) * sin(2 pi hz t). Exact for fixed parameters and far cheaper than
/// calling sin and exp per sample, which matters for the many mallet notes of the loops.
class Resonator {
public:
    Resonator(double hz, double decaySeconds, double amp = 1.0) : im_(0.0), re_(amp) {
        const double r = std::exp(-1.0 / (decaySeconds * kSampleRate));
        const double w = 2.0 * std::numbers::pi * hz / kSampleRate;
        mr_ = r * std::cos(w);
        mi_ = r * std::sin(w);
    }
    /// The value at the current sample, then advances one sample.
    double Next() {
        const double out = im_;
        const double re = re_ * mr_ - im_ * mi_;
        im_ = re_ * mi_ + im_ * mr_;
        re_ = re;
        return out;
    }

private:
    double im_, re_, mr_ = 1, mi_ = 0;
};

}  // namespace soundgen
