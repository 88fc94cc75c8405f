/*
 * Synthesises the pitched and percussive voices one sample at a time. Each voice sets up its
 * oscillators, filters, resonators or noise source, then hands Signal::Render a callback that
 * advances them by one sample per call. The callbacks hold state by reference, so they rely on
 * Render calling them once per index in rising order. Noise comes from a generator seeded by the
 * caller, so equal arguments give equal sound.
 */
#include "tools/soundgen/Voices.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Resonator.h"
#include "tools/soundgen/Rng.h"

namespace soundgen::voices {
namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

/// Linear attack to 1, then hold, then exponential-ish release over `release` after `hold`.
double Ar(double t, double attack, double hold, double release) {
    // hold is measured from t = 0, not from the end of the attack. With hold 0.2 and release 0.07,
    // t = 0.235 gives u = 0.5 and a level of 0.25.
    if (t < attack) return t / attack;
    if (t < hold) return 1.0;
    const double u = (t - hold) / release;
    return u >= 1.0 ? 0.0 : (1.0 - u) * (1.0 - u);
}
}  // namespace

// Twelve steps double the frequency, so 81 gives 880 Hz. Fractional numbers give pitches between
// the keys.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Signal Marimba(double hz, double seconds, float vel) {
    // Higher bars ring for a shorter time: 440 Hz gives 0.5 s, 220 Hz is capped at 0.7 s and 1760
    // Hz is held at 0.18 s.
    const double decay = std::clamp(0.5 * 440.0 / hz, 0.18, 0.7);
    const double len = std::max(seconds, 0.0) + decay * 3.0;
    Resonator body(hz, decay), bright(hz * 3.93, decay * 0.12, 0.3), knock(hz * 9.2, 0.004, 0.15);
    // Drops the knock when it would come near the 22050 Hz limit of the sample rate, which happens
    // for notes from about 1957 Hz up.
    const bool knockAudible = hz * 9.2 < 18000.0;
    return Signal::Render(len, [&](double t, std::size_t) {
        const double attack = std::min(1.0, t / 0.002);
        const double k = knock.Next();
        return static_cast<float>(vel * attack * (body.Next() + bright.Next() + (knockAudible ? k : 0.0)));
    });
}

Signal Bell(double hz, double seconds, float vel) {
    // The three tables are read with the same index, so entry k of each describes one partial.
    // Higher partials are weaker and die sooner.
    static constexpr double ratios[] = {1.0, 2.76, 5.40, 8.93};
    static constexpr double amps[] = {1.0, 0.35, 0.16, 0.07};
    static constexpr double decays[] = {1.0, 0.45, 0.22, 0.1};
    const double ring = std::max(0.6, seconds);
    std::vector<Resonator> partials;
    // Partials at 16 kHz or above are left out. A 2000 Hz note keeps the third at 10800 Hz and
    // loses the fourth at 17860 Hz.
    for (int k = 0; k < 4; ++k)
        if (hz * ratios[k] < 16000.0) partials.emplace_back(hz * ratios[k], ring * decays[k], amps[k]);
    return Signal::Render(ring * 3.0, [&](double t, std::size_t) {
        double v = 0;
        for (Resonator& p : partials) v += p.Next();
        return static_cast<float>(vel * std::min(1.0, t / 0.0015) * v);
    });
}

Signal PulseLead(double hz, double seconds, float vel, double duty) {
    Oscillator osc(Oscillator::Wave::Pulse);
    osc.SetDuty(duty);
    Biquad lp;
    lp.SetLowpass(std::min(5200.0, hz * 7.0), 0.8);
    const double release = 0.07;
    return Signal::Render(seconds + release, [&](double t, std::size_t) {
        // Vibrato waits 0.12 s, then grows to its full depth of 1.2 % at 0.27 s, so short notes
        // stay steady.
        const double vibDepth = std::clamp((t - 0.12) / 0.15, 0.0, 1.0) * 0.012;
        const double f = hz * (1.0 + vibDepth * std::sin(kTwoPi * 5.5 * t));
        // The release starts at `seconds`, which is why the signal is rendered `release` longer.
        // The second factor sinks from 1 to 0.75 for a slight accent at the start.
        const double env = Ar(t, 0.004, seconds, release) * (0.75 + 0.25 * std::exp(-t / 0.08));
        return static_cast<float>(vel * env * lp.Process(osc.Next(f)));
    });
}

Signal PluckBass(double hz, double seconds, float vel) {
    Oscillator tri(Oscillator::Wave::Triangle), saw(Oscillator::Wave::Saw);
    Biquad lp;
    const double release = 0.06;
    return Signal::Render(seconds + release, [&](double t, std::size_t) {
        // The cutoff falls from 12 times the note frequency towards twice it, which makes the
        // pluck. Only the saw passes the filter; the triangle keeps the low end steady.
        lp.SetLowpass(hz * (2.0 + 10.0 * std::exp(-t / 0.05)), 0.9);
        const double env = Ar(t, 0.003, seconds, release) * (0.55 + 0.45 * std::exp(-t / 0.15));
        const double v = 0.8 * tri.Next(hz) + 0.45 * lp.Process(saw.Next(hz));
        return static_cast<float>(vel * env * v);
    });
}

Signal Pluck(double hz, double seconds, float vel) {
    Oscillator a(Oscillator::Wave::Saw), b(Oscillator::Wave::Saw, 0.37);
    Biquad lp;
    return Signal::Render(seconds + 0.25, [&](double t, std::size_t) {
        lp.SetLowpass(600.0 + 3000.0 * std::exp(-t / 0.04), 0.7);
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / 0.12);
        // The two saws lie 0.6 % apart, so at 440 Hz they beat about 2.6 times a second.
        const double v = a.Next(hz * 0.997) + b.Next(hz * 1.003);
        return static_cast<float>(vel * env * 0.5 * lp.Process(static_cast<float>(v)));
    });
}

Signal Brass(double hz, double seconds, float vel, double brightness) {
    Oscillator a(Oscillator::Wave::Saw), b(Oscillator::Wave::Saw, 0.5), sub(Oscillator::Wave::Sine);
    Biquad lp;
    const double release = 0.12;
    return Signal::Render(seconds + release, [&](double t, std::size_t) {
        // Rises from 0 towards 1 with a 35 ms time constant. At brightness 1 it moves the cutoff
        // from 1.5 to 6.5 times the note frequency.
        const double open = 1.0 - std::exp(-t / 0.035);
        const double vib = 1.0 + 0.006 * std::clamp((t - 0.15) / 0.2, 0.0, 1.0) * std::sin(kTwoPi * 5.2 * t);
        lp.SetLowpass(hz * (1.5 + 5.0 * brightness * open), 1.1);
        const double env = Ar(t, 0.025, seconds, release);
        // The same vibrato factor drives both saws and the sine below, so they bend together and
        // only the fixed detune separates them.
        const double v = 0.5 * (a.Next(hz * vib * 0.998) + b.Next(hz * vib * 1.002));
        return static_cast<float>(vel * env * (lp.Process(static_cast<float>(v)) + 0.35 * sub.Next(hz * vib)));
    });
}

Signal Kick(float vel) {
    double phase = 0;
    return Signal::Render(0.35, [&](double t, std::size_t) {
        const double f = 48.0 + 110.0 * std::exp(-t / 0.035);
        // Phase is summed in cycles because the pitch drops from 158 Hz towards 48 Hz. Multiplying
        // the current frequency by t would give the wrong pitch during the sweep.
        phase += f / kSampleRate;
        const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.13);
        const double click = 0.25 * std::sin(kTwoPi * 1800.0 * t) * std::exp(-t / 0.002);
        return static_cast<float>(vel * std::min(1.0, t / 0.0008) * std::tanh(1.4 * (body + click)));
    });
}

Signal Snare(float vel, std::uint64_t seed) {
    Rng rng(seed);
    Biquad bp, hp;
    bp.SetBandpass(2200.0, 0.8);
    hp.SetHighpass(900.0);
    return Signal::Render(0.25, [&](double t, std::size_t) {
        const double tone = 0.5 * std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.045);
        // The noise outlasts the 190 Hz tone: its time constant is 70 ms against 45 ms.
        const double noise = hp.Process(bp.Process(rng.Noise())) * std::exp(-t / 0.07);
        return static_cast<float>(vel * std::min(1.0, t / 0.001) * (tone + 1.6 * noise));
    });
}

Signal HiHat(float vel, bool open, std::uint64_t seed) {
    Rng rng(seed);
    Biquad hp, bp;
    hp.SetHighpass(6500.0);
    bp.SetBandpass(9000.0, 1.2);
    const double decay = open ? 0.12 : 0.025;
    // Five time constants bring the level below 1 % before the cut, which is 0.6 s for open and
    // 0.125 s for closed.
    return Signal::Render(decay * 5.0, [&](double t, std::size_t) {
        // Drawn once so both filters hear the same noise; two draws would also advance the
        // generator twice per sample.
        const float n = rng.Noise();
        return static_cast<float>(vel * std::min(1.0, t / 0.0007) * std::exp(-t / decay) *
                                  (0.6 * hp.Process(n) + 0.5 * bp.Process(n)));
    });
}

Signal Crash(float vel, std::uint64_t seed) {
    Rng rng(seed);
    Biquad hp, lp;
    hp.SetHighpass(3500.0);
    lp.SetLowpass(11000.0);
    return Signal::Render(1.6, [&](double t, std::size_t) {
        // The high-pass and low-pass in series leave a band of roughly 3.5 to 11 kHz.
        return static_cast<float>(vel * std::min(1.0, t / 0.002) * std::exp(-t / 0.45) *
                                  lp.Process(hp.Process(rng.Noise())));
    });
}

}  // namespace soundgen::voices
