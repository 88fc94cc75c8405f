/*
 * Makes test tones and measures mixed audio, so that tests can judge sound by numbers instead of
 * by ear. A tone of known pitch and level goes into the engine, and the samples that come back are
 * reduced to a level, a peak or a frequency.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audio_test {

/// A mono sine clip at 44.1 kHz.
inline std::unique_ptr<engine::AudioClip> Tone(double hz, double seconds, double amplitude = 0.4,
                                               std::string name = "Tone") {
    // Truncates to whole samples: 0.5 s gives 22050.
    const auto n = static_cast<std::size_t>(seconds * 44100);
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(2 * std::numbers::pi * hz * i / 44100.0)));
    return engine::AudioClip::FromSamples(std::move(name), std::move(s), 1, 44100);
}

// Returns 0 for an empty buffer instead of dividing by zero.
inline double Rms(const std::vector<float>& x) {
    double sq = 0;
    for (float v : x) sq += static_cast<double>(v) * v;
    return x.empty() ? 0 : std::sqrt(sq / static_cast<double>(x.size()));
}

inline double Peak(const std::vector<float>& x) {
    double p = 0;
    for (float v : x) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

/// Frequency from upward zero crossings (interpolated), in Hz.
inline double ZeroCrossingHz(const std::vector<float>& x, int rate = 44100) {
    double first = -1, last = -1;
    int count = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0 && x[i] >= 0) {
            // Places the crossing between two samples: from -0.1 to 0.3 it lies 0.25 of a sample
            // after the first.
            const double t = (static_cast<double>(i) - 1 + x[i - 1] / (x[i - 1] - x[i])) / rate;
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    // n crossings span n - 1 periods; fewer than two give no period, hence 0.
    return count > 1 ? (count - 1) / (last - first) : 0.0;
}

}  // namespace audio_test
