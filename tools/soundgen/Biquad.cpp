/*
 * Turns a frequency and a q into normalised coefficients, then filters one sample at a time from
 * the last two inputs and outputs. The setters leave that history alone, so a sweep may retune
 * before each sample without a restart.
 */
#include "tools/soundgen/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/soundgen/Signal.h"

namespace soundgen {
namespace {
// At 44100 Hz a request for 30000 Hz becomes 19845, which keeps the angle below pi and its sine
// positive.
double Omega(double hz) {
    return 2.0 * std::numbers::pi * std::clamp(hz, 10.0, 0.45 * kSampleRate) / kSampleRate;
}
}  // namespace

void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void Biquad::SetLowpass(double hz, double q) {
    const double w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighpass(double hz, double q) {
    const double w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandpass(double hz, double q) {
    const double w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2 * q);
    Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::Process(float x) {
    // The history must shift oldest first: x1_ moves to x2_ before x takes its place.
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

}  // namespace soundgen
