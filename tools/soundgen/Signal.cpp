/*
 * Builds, mixes and reshapes mono sample buffers. Times in seconds become sample counts through
 * kSampleRate, and a buffer that grows is filled with silence. The level methods depend on order:
 * SoftClip shapes whatever level it is given, and a change made after Normalise can move the peak
 * again.
 */
#include "tools/soundgen/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

// Rounds to the nearest sample. A negative length is raised to 0 before the cast, because
// converting a negative double to an unsigned type is undefined.
Signal::Signal(double seconds)
    : samples_(static_cast<std::size_t>(std::max(0.0, std::round(seconds * kSampleRate))), 0.0f) {}

Signal Signal::FromSamples(std::size_t count) {
    Signal s;
    s.samples_.assign(count, 0.0f);
    return s;
}

Signal Signal::Render(double seconds, const std::function<float(double, std::size_t)>& f) {
    Signal s(seconds);
    for (std::size_t i = 0; i < s.size(); ++i) s.samples_[i] = f(static_cast<double>(i) / kSampleRate, i);
    return s;
}

void Signal::Mix(const Signal& other, double atSeconds, float gain) {
    const auto at = static_cast<std::size_t>(std::max(0.0, std::round(atSeconds * kSampleRate)));
    if (at + other.size() > samples_.size()) samples_.resize(at + other.size(), 0.0f);
    for (std::size_t i = 0; i < other.size(); ++i) samples_[at + i] += other.samples_[i] * gain;
}

void Signal::MixWrapped(const Signal& other, std::size_t at, float gain) {
    // An empty target has no position to wrap to, and the modulo below would divide by zero.
    if (samples_.empty()) return;
    const std::size_t n = samples_.size();
    for (std::size_t i = 0; i < other.size(); ++i) samples_[(at + i) % n] += other.samples_[i] * gain;
}

void Signal::Gain(float g) {
    for (float& x : samples_) x *= g;
}

void Signal::Resize(double seconds) {
    samples_.resize(static_cast<std::size_t>(std::max(0.0, std::round(seconds * kSampleRate))), 0.0f);
}

void Signal::FadeIn(double seconds) {
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < n; ++i) {
        // u starts at 0, so the first sample is silenced. With n = 4 the gains are 0, 0.146, 0.5
        // and 0.854; with n = 0 the loop never divides.
        const double u = static_cast<double>(i) / static_cast<double>(n);
        samples_[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * u));
    }
}

void Signal::FadeOut(double seconds) {
    const auto n = std::min(samples_.size(), static_cast<std::size_t>(seconds * kSampleRate));
    const std::size_t start = samples_.size() - n;
    for (std::size_t i = 0; i < n; ++i) {
        // Reaches exactly zero on the last sample.
        const double u = static_cast<double>(i + 1) / static_cast<double>(n);
        samples_[start + i] *= static_cast<float>(0.5 + 0.5 * std::cos(std::numbers::pi * u));
    }
}

void Signal::RemoveDc() {
    // The pole sits just inside the unit circle, about 0.99786 here. Each output is the input
    // change plus r times the last output, so a constant input dies away to zero.
    const double r = 1.0 - 2.0 * std::numbers::pi * 15.0 / kSampleRate;
    double x1 = 0, y1 = 0;
    for (float& s : samples_) {
        // The sums stay in double because r is so close to 1 that float rounding would build up in
        // y1.
        const double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = static_cast<float>(y);
    }
}

void Signal::SubtractMean() {
    if (samples_.empty()) return;
    double sum = 0;
    for (float x : samples_) sum += x;
    const auto mean = static_cast<float>(sum / static_cast<double>(samples_.size()));
    for (float& x : samples_) x -= mean;
}

void Signal::Normalise(double peakDb) {
    double peak = 0;
    for (float x : samples_) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    // Silence has no peak to scale from, so it is left unchanged instead of dividing by zero.
    if (peak <= 0) return;
    Gain(static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak));
}

void Signal::SoftClip(float drive) {
    // Dividing by tanh(drive) keeps full scale at full scale. With drive 1.3 an input of 0.5
    // becomes about 0.66, while 1.0 stays 1.0.
    const float norm = std::tanh(drive);
    for (float& x : samples_) x = std::tanh(drive * x) / norm;
}

void Signal::TrimTail(double thresholdDb, double keepSeconds) {
    double peak = 0;
    for (float x : samples_) peak = std::max(peak, static_cast<double>(std::fabs(x)));
    // The threshold is relative to this signal's own peak: -60 dB means one thousandth of it.
    const double threshold = peak * std::pow(10.0, thresholdDb / 20.0);
    std::size_t last = 0;
    for (std::size_t i = 0; i < samples_.size(); ++i)
        if (std::fabs(samples_[i]) > threshold) last = i;
    const std::size_t keep = last + static_cast<std::size_t>(keepSeconds * kSampleRate);
    if (keep < samples_.size()) samples_.resize(keep);
}

Signal Signal::Slice(std::size_t from, std::size_t count) const {
    Signal s = FromSamples(count);
    // Positions past the end of the source stay at the zeros FromSamples wrote, so the result has
    // count samples in any case.
    for (std::size_t i = 0; i < count && from + i < samples_.size(); ++i) s.samples_[i] = samples_[from + i];
    return s;
}

SignalStats Signal::Stats() const {
    SignalStats st;
    st.seconds = seconds();
    double sum = 0, sq = 0;
    for (float x : samples_) {
        st.peak = std::max(st.peak, static_cast<double>(std::fabs(x)));
        sum += x;
        sq += static_cast<double>(x) * x;
        if (std::fabs(x) >= 1.0f) ++st.clipped;
    }
    // An empty signal keeps the zero defaults, which avoids dividing by its size.
    if (!samples_.empty()) {
        st.dc = sum / static_cast<double>(samples_.size());
        st.rms = std::sqrt(sq / static_cast<double>(samples_.size()));
    }
    return st;
}

}  // namespace soundgen
