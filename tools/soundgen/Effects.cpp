/*
 * Synthesises each effect from noise, filters and oscillators inside a per-sample lambda, or by
 * mixing rendered voices at chosen start times. Filters, phases and random generators sit outside
 * the lambdas and are captured by reference, so their state runs on from sample to sample. Where
 * there is reverb it comes after the dry mix and before the final levelling, because it changes
 * both length and peak. The one-shots end in FinishOneShot; Spin does its own levelling without
 * fades, since it has to loop.
 */
#include "tools/soundgen/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/soundgen/Biquad.h"
#include "tools/soundgen/Oscillator.h"
#include "tools/soundgen/Resonator.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Rng.h"
#include "tools/soundgen/Voices.h"

namespace soundgen::effects {
namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
using voices::MidiHz;

// The clamp lets callers pass a raw ramp such as (t - 0.6) / 0.55, which gives 0 before 0.6 s and
// 1 once the ramp is over. The slope is zero at both ends, so envelopes built on it start and stop
// without a corner.
double Smoothstep(double u) {
    u = std::clamp(u, 0.0, 1.0);
    return u * u * (3.0 - 2.0 * u);
}
}  // namespace

// DC goes first because removing it shifts the peak that the levelling works from. The fades go
// last so that the ends really reach silence; a peak lying inside a fade therefore ends up below
// -3 dB.
void FinishOneShot(Signal& s, double fadeIn, double fadeOut) {
    s.RemoveDc();
    s.Normalise(-3.0);
    s.FadeIn(fadeIn);
    s.FadeOut(fadeOut);
}

Signal Swing() {
    Rng rng(101);
    Biquad bandA, bandB, body, soften1, soften2;
    soften1.SetLowpass(3800.0);
    soften2.SetLowpass(3800.0);
    const double len = 0.42, peakAt = 0.4;
    Signal s = Signal::Render(len, [&](double t, std::size_t) {
        const double u = t / len;
        // Both branches equal 1 at u = 0.4, that is at 0.168 s, so the envelope has no jump. After
        // it the fall is quadratic: at u = 0.7 the inner term is 0.5 and the level 0.25.
        const double env = u < peakAt ? Smoothstep(u / peakAt) : std::pow(1.0 - (u - peakAt) / (1.0 - peakAt), 2.0);
        // The band rises with the air speed, so the loud middle is also the brightest.
        const double fc = 380.0 + 1700.0 * std::pow(env, 1.3);
        // Retuned on each sample while the centre moves between 380 and 2080 Hz. The three filters
        // share one noise value, so they colour a single source instead of adding separate hisses.
        bandA.SetBandpass(fc, 2.2);
        bandB.SetBandpass(fc * 1.9, 3.0);
        body.SetLowpass(fc * 0.6, 0.7);
        const float n = rng.Noise();
        const double air = bandA.Process(n) + 0.45 * bandB.Process(n) + 0.5 * body.Process(n);
        return static_cast<float>(env * soften2.Process(soften1.Process(static_cast<float>(air))));
    });
    FinishOneShot(s, 0.005, 0.03);
    return s;
}

Signal Lose() {
    // D4, C#4, C4, then B3 held with a widening wobble and a final sag.
    struct Note { double midi, start, len; };
    const Note notes[] = {{62, 0.0, 0.34}, {61, 0.40, 0.34}, {60, 0.80, 0.34}, {59, 1.20, 1.15}};
    // Long enough for the last note, which ends at 1.20 + 1.15 + 0.1 = 2.45 s.
    Signal s(2.6);
    for (int k = 0; k < 4; ++k) {
        const Note& nt = notes[k];
        const bool last = k == 3;
        Oscillator a(Oscillator::Wave::Saw), b(Oscillator::Wave::Saw, 0.3), sub(Oscillator::Wave::Sine);
        Biquad mute;
        const double hz = MidiHz(nt.midi);
        // The extra 0.1 s is the release: past nt.len the envelope drops in a straight line to
        // zero, so the note does not stop dead.
        Signal note = Signal::Render(nt.len + 0.1, [&](double t, std::size_t) {
            // Each note scoops up into pitch; the held one sags a semitone as it dies away.
            double cents = -35.0 * std::exp(-t / 0.04);
            double wobble = 0;
            if (last) {
                const double depth = std::clamp((t - 0.2) / 0.5, 0.0, 1.0);
                wobble = std::sin(kTwoPi * 5.0 * t);
                // The vibrato is absent until 0.2 s and reaches its full 45 cents either way at
                // 0.7 s. The sag runs from 0.75 s to 1.2 s and is 50 cents deep halfway, at 0.975
                // s.
                cents += 45.0 * depth * wobble - 100.0 * Smoothstep((t - 0.75) / 0.45);
            }
            const double f = hz * std::pow(2.0, cents / 1200.0);
            // The plunger mute: the filter opens and closes over each note ("wah").
            const double u = std::clamp(t / nt.len, 0.0, 1.0);
            // The power moves the widest opening forward: the sine peaks where u^0.6 is 0.5, at
            // about u = 0.31, so the "wah" opens faster than it closes.
            double open = std::sin(std::numbers::pi * std::pow(u, 0.6));
            // The held note's filter moves in step with its vibrato while slowly closing. Near the
            // end open can swing to 0.25 - 0.3 = -0.05, which is why the cutoff below takes max(0,
            // open).
            if (last) open = 0.55 + 0.3 * wobble * std::clamp((t - 0.2) / 0.5, 0.0, 1.0) - 0.3 * u;
            mute.SetLowpass(f * (1.3 + 4.5 * std::max(0.0, open)), 1.2);
            double env = std::min(1.0, t / 0.03);
            if (t > nt.len) env *= std::max(0.0, 1.0 - (t - nt.len) / 0.1);
            if (last) env *= 1.0 - 0.5 * Smoothstep((t - 0.6) / 0.55);
            // The two saws sit 0.3% either side of the pitch, about 10 cents apart, and beat
            // slowly for width. The sine is added after the mute filter, so the fundamental stays
            // steady while the filter moves.
            const double v = mute.Process(static_cast<float>(0.5 * (a.Next(f * 0.997) + b.Next(f * 1.003)))) +
                             0.3 * sub.Next(f);
            return static_cast<float>(env * v);
        });
        s.Mix(note, nt.start);
    }
    Reverb(0.6f, 0.4f).Apply(s, 0.18f, 0.6);
    // Trimmed before the finishing step, so the fade-out lands on the audible end and not on a
    // silent reverb tail.
    s.TrimTail(-60.0, 0.05);
    FinishOneShot(s, 0.003, 0.1);
    return s;
}

Signal Win() {
    Signal s(0.1);
    // Ta-da-da-DAAA: G4 C5 E5 pickups, then a held C major chord.
    const double step = 0.11;
    const double pickups[] = {67, 72, 76};
    // Each pickup is given 0.088 s of its 0.11 s step, to keep the repeated attacks apart. They
    // start at 0, 0.11 and 0.22 s, and the chord follows at 0.36 s, slightly later than a fourth
    // step would fall.
    for (int i = 0; i < 3; ++i) s.Mix(voices::Brass(MidiHz(pickups[i]), step * 0.8, 0.8f, 1.2), i * step);
    const double chordAt = 3 * step + 0.03;
    for (double m : {60.0, 64.0, 67.0, 72.0}) s.Mix(voices::Brass(MidiHz(m), 0.85, 0.45f, 1.3), chordAt);
    s.Mix(voices::Brass(MidiHz(79), 0.85, 0.35f, 1.0), chordAt);
    // Sparkle: a quick glockenspiel run over the chord.
    const double run[] = {84, 88, 91, 96, 100};
    // The bells enter from 0.41 s to 0.63 s, after the chord's attack and while it is still
    // sounding.
    for (int i = 0; i < 5; ++i) s.Mix(voices::Bell(MidiHz(run[i]), 0.35, 0.22f), chordAt + 0.05 + i * 0.055);
    Reverb(0.7f, 0.35f).Apply(s, 0.22f, 0.8);
    s.TrimTail(-60.0, 0.05);
    FinishOneShot(s);
    return s;
}

Signal Attack() {
    Rng rng(303);
    Biquad slap, smack;
    slap.SetBandpass(1600.0, 0.9);
    smack.SetLowpass(900.0, 0.8);
    double phase = 0;
    Signal s = Signal::Render(0.3, [&](double t, std::size_t) {
        const double f = 58.0 + 150.0 * std::exp(-t / 0.028);
        // The phase is summed in cycles because the pitch drops from 208 Hz towards 58 Hz. Using
        // sin(2 pi f t) with a changing f would bend the pitch wrongly, as t would also multiply
        // the change in f.
        phase += f / kSampleRate;
        const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.085);
        const float n = rng.Noise();
        // The layers die away in order of brightness: the crack in about 11 ms, the thump in 35 ms
        // and the body in 85 ms.
        const double crack = 0.9 * slap.Process(n) * std::exp(-t / 0.011);
        const double thump = 0.7 * smack.Process(n) * std::exp(-t / 0.035);
        // tanh rounds off the attack, where the layers pile up, and keeps the result within -1 and
        // 1. A sum of 1 gives 0.92 and a sum of 2 gives 0.997, so loud moments are squashed and
        // quiet ones pass almost in proportion.
        return static_cast<float>(std::tanh(1.6 * (body + crack + thump)));
    });
    FinishOneShot(s, 0.0008, 0.03);
    return s;
}

Signal Water() {
    Rng rng(404);
    Biquad sweep, mid;
    mid.SetBandpass(1200.0, 0.7);
    double phase = 0;
    Signal s = Signal::Render(1.1, [&](double t, std::size_t) {
        // The cutoff falls from 6200 Hz towards 700 Hz, so the splash begins bright and turns dull
        // as it fades.
        sweep.SetLowpass(700.0 + 5500.0 * std::exp(-t / 0.12), 0.9);
        const float n = rng.Noise();
        const double env = std::min(1.0, t / 0.006) * std::exp(-t / 0.17);
        const double splash = env * (sweep.Process(n) + 0.5 * mid.Process(n));
        const double f = 50.0 + 45.0 * std::exp(-t / 0.05);
        phase += f / kSampleRate;
        const double plunge = 0.55 * std::sin(kTwoPi * phase) * std::exp(-t / 0.07);
        return static_cast<float>(splash + plunge);
    });
    // Droplets: short rising sine chirps, denser early, like bubbles and falling water.
    for (int i = 0; i < 28; ++i) {
        // The power crowds the droplets towards the start: a draw of 0.5 becomes 0.29 and lands at
        // about 0.24 s instead of 0.395 s. The draws here come from the generator that has already
        // supplied the splash noise, so altering the splash's length or the number or order of
        // draws changes the droplets too.
        const double at = 0.02 + 0.75 * std::pow(rng.Uniform(), 1.8);
        const double f0 = rng.Range(550.0, 1700.0);
        const double d = rng.Range(0.012, 0.035);
        const double rise = rng.Range(1.5, 3.5);
        // Start times stay below about 0.77 s, so 1 - at remains positive and later droplets are
        // quieter.
        const float gain = static_cast<float>(0.35 * (1.0 - at) * rng.Range(0.5, 1.0));
        double ph = 0;
        // Five decay times bring the envelope down to e^-5, under 1%, so the cut at the end is not
        // heard.
        Signal drop = Signal::Render(d * 5.0, [&](double t, std::size_t) {
            // The pitch climbs in a straight line to 1 + rise times f0 at the end of the droplet:
            // 1000 Hz with a rise of 2 finishes near 3000 Hz.
            ph += f0 * (1.0 + rise * t / (d * 5.0)) / kSampleRate;
            return static_cast<float>(std::min(1.0, t / 0.001) * std::exp(-t / d) * std::sin(kTwoPi * ph));
        });
        s.Mix(drop, at, gain);
    }
    Reverb(0.5f, 0.5f).Apply(s, 0.15f, 0.4);
    s.TrimTail(-60.0, 0.05);
    FinishOneShot(s, 0.002, 0.06);
    return s;
}

Signal Btn() {
    Rng rng(505);
    Biquad hp;
    hp.SetHighpass(3000.0);
    double phase = 0;
    Signal s = Signal::Render(0.12, [&](double t, std::size_t) {
        // The quick drop from 1170 Hz towards 520 Hz makes the pop; the second harmonic below adds
        // a little edge to it.
        const double f = 520.0 + 650.0 * std::exp(-t / 0.009);
        phase += f / kSampleRate;
        const double env = std::min(1.0, t / 0.0015) * std::exp(-t / 0.028);
        const double pop = env * (std::sin(kTwoPi * phase) + 0.15 * std::sin(2.0 * kTwoPi * phase));
        // High-passed noise lasting a few milliseconds marks the onset without covering the tone.
        const double click = 0.12 * hp.Process(rng.Noise()) * std::exp(-t / 0.0025);
        return static_cast<float>(pop + click);
    });
    FinishOneShot(s, 0.001, 0.02);
    return s;
}

Signal BeingAttacked() {
    Rng rng(606);
    Oscillator glottis(Oscillator::Wave::Saw);
    Biquad f1, f2, f3, breath, breathTop;
    f1.SetBandpass(450.0, 4.0);
    f2.SetBandpass(950.0, 6.0);
    f3.SetBandpass(2400.0, 8.0);
    breath.SetBandpass(1800.0, 0.8);
    breathTop.SetLowpass(3000.0);
    double phase = 0;
    Signal s = Signal::Render(0.5, [&](double t, std::size_t) {
        // The thud: a low knock under the voice.
        const double f = 60.0 + 90.0 * std::exp(-t / 0.035);
        phase += f / kSampleRate;
        const double thud = 0.8 * std::sin(kTwoPi * phase) * std::exp(-t / 0.075);
        // The "oof": a falling voiced tone through an "oo" vowel, then a short breathy "f".
        const double g = t - 0.02;
        double voice = 0, fric = 0;
        // The voice waits 20 ms for the thud. Before that g is negative, and 1 - exp(-g / 0.015)
        // would come out below zero and turn the voice upside down. The glottis and the breath
        // noise also stand still until then.
        if (g > 0) {
            const double f0 = 110.0 + 60.0 * std::exp(-g / 0.1) + 2.5 * std::sin(kTwoPi * 6.0 * g);
            const float src = glottis.Next(f0);
            // The first factor opens the voice over roughly 15 ms; the second holds it until g =
            // 0.1 and closes it by g = 0.26.
            const double venv = (1.0 - std::exp(-g / 0.015)) * (1.0 - Smoothstep((g - 0.1) / 0.16));
            // Three band-passes side by side act as the formants of the vowel. The factor 5 makes
            // up for the energy that such narrow bands remove from the saw.
            voice = venv * 5.0 * (f1.Process(src) + 0.6 * f2.Process(src) + 0.15 * f3.Process(src));
            // A bell-shaped swell centred on g = 0.24, just as the voice closes, so the breath
            // takes over from the tone without a gap.
            const double fenv = std::exp(-std::pow((g - 0.24) / 0.06, 2.0));
            fric = 0.12 * fenv * breathTop.Process(breath.Process(rng.Noise()));
        }
        return static_cast<float>(thud + voice + fric);
    });
    FinishOneShot(s, 0.001, 0.04);
    return s;
}

Signal Warning() {
    Oscillator tone(Oscillator::Wave::Triangle), edge(Oscillator::Wave::Pulse), low(Oscillator::Wave::Sine);
    Biquad soften;
    soften.SetLowpass(3200.0, 0.7);
    Signal s = Signal::Render(2.0, [&](double t, std::size_t) {
        // Four wails, each rising quickly and falling back: 600 Hz to 1000 Hz.
        const double cycle = std::fmod(t, 0.5) / 0.5;
        // Each half-second wail rises for 0.3 s and falls for 0.2 s. Both branches give 1 at cycle
        // 0.6, and the shape is 0 at either end, so the pitch is continuous from one wail to the
        // next.
        const double shape = cycle < 0.6 ? Smoothstep(cycle / 0.6) : 1.0 - Smoothstep((cycle - 0.6) / 0.4);
        const double f = 600.0 + 400.0 * shape;
        const double v = tone.Next(f) + 0.25 * soften.Process(edge.Next(f)) + 0.3 * low.Next(f * 0.5);
        return static_cast<float>(v * (0.85 + 0.15 * shape));
    });
    // With no added tail the signal keeps its 2 s length, and the reverb still ringing at the end
    // is closed by the long fade-out.
    Reverb(0.4f, 0.5f).Apply(s, 0.12f, 0.0);
    FinishOneShot(s, 0.04, 0.15);
    return s;
}

Signal ClockSound() {
    Rng rng(808);
    Biquad resA, resB;
    resA.SetBandpass(2600.0, 14.0);
    resB.SetBandpass(4300.0, 10.0);
    Signal s = Signal::Render(0.11, [&](double t, std::size_t) {
        const double strike = rng.Noise() * std::exp(-t / 0.0015);
        // The noise burst is over in a few milliseconds; the narrow band-passes go on ringing at
        // 2600 and 4300 Hz, which gives the tick its hard pitch.
        const double ring = 5.0 * resA.Process(static_cast<float>(strike)) + 3.0 * resB.Process(static_cast<float>(strike));
        const double tock = 0.35 * std::sin(kTwoPi * 1250.0 * t) * std::exp(-t / 0.012);
        return static_cast<float>(ring + tock + 0.3 * strike);
    });
    FinishOneShot(s, 0.0005, 0.02);
    return s;
}

Signal GameOver() {
    Signal s(0.1);
    // A marimba run up a C major arpeggio, then a rolled chord.
    const double run[] = {67, 72, 76, 79, 84};
    for (int i = 0; i < 5; ++i) s.Mix(voices::Marimba(MidiHz(run[i]), 0.1, 0.8f), i * 0.075);
    const double at = 5 * 0.075 + 0.06;
    const double chord[] = {72, 76, 79, 84, 88};
    // The run starts its last note at 0.3 s and the chord begins at 0.435 s. Delays of 18 ms
    // between the chord notes make the roll.
    for (int i = 0; i < 5; ++i) s.Mix(voices::Marimba(MidiHz(chord[i]), 0.4, 0.55f), at + i * 0.018);
    s.Mix(voices::Bell(MidiHz(96), 0.5, 0.15f), at + 0.1);
    Reverb(0.65f, 0.3f).Apply(s, 0.2f, 0.7);
    s.TrimTail(-60.0, 0.05);
    FinishOneShot(s);
    return s;
}

Signal GameOver2() {
    Signal s(0.1);
    // "Ding-DING" on bells (B5 then E6) over a soft E major chord.
    s.Mix(voices::Bell(MidiHz(83), 0.25, 0.5f), 0.0);
    // The second bell enters while the first is still sounding, and the chord starts with it to
    // put the weight on the upper note.
    s.Mix(voices::Bell(MidiHz(88), 0.7, 0.6f), 0.09);
    for (double m : {64.0, 68.0, 71.0, 76.0}) s.Mix(voices::Marimba(MidiHz(m), 0.4, 0.35f), 0.09);
    s.Mix(voices::Bell(MidiHz(95), 0.4, 0.15f), 0.3);
    Reverb(0.7f, 0.3f).Apply(s, 0.22f, 0.6);
    s.TrimTail(-60.0, 0.05);
    FinishOneShot(s);
    return s;
}

Signal CoinFlip() {
    Rng rng(1111);
    Biquad flick;
    flick.SetBandpass(3000.0, 1.5);
    // Modes of a thin disc, two of them split a few hertz apart so the ring shimmers.
    std::vector<Resonator> modes = {{1750, 0.42, 1.0}, {1755.5, 0.38, 0.6}, {2790, 0.28, 0.45},
                                    {3735, 0.2, 0.25},  {4640, 0.14, 0.12}, {5530, 0.1, 0.06}};
    Signal s = Signal::Render(1.3, [&](double t, std::size_t) {
        const double tap = 0.8 * flick.Process(rng.Noise()) * std::exp(-t / 0.003);
        double ring = 0;
        // Iterates by reference because Next advances the resonator. A copy would give its first
        // value, 0, on each sample and there would be no ring.
        for (Resonator& m : modes) ring += m.Next();
        // The coin turning in the air swings the ring's loudness.
        const double spin = 0.65 + 0.35 * std::cos(kTwoPi * 14.0 * t);
        // The 2 ms ramp softens the start of the ring and leaves the tap its full attack. The spin
        // factor moves between 0.3 and 1, so the ring never drops out completely.
        return static_cast<float>(tap + 0.5 * std::min(1.0, t / 0.002) * ring * spin);
    });
    s.TrimTail(-60.0, 0.05);
    FinishOneShot(s, 0.0005, 0.08);
    return s;
}

Signal GameOver1() {
    Signal s(0.1);
    // Chip fanfare: C5 G5, a quick E5 G5 C6 run, a held C6 with a cymbal and bass.
    const double step = 0.085;
    const double notes[] = {72, 79, 76, 79};
    // The run uses square pulses, each given 80% of its step. The held top note at 0.34 s switches
    // to a quarter-width pulse, which is thinner and brighter.
    for (int i = 0; i < 4; ++i) s.Mix(voices::PulseLead(MidiHz(notes[i]), step * 0.8, 0.6f, 0.5), i * step);
    const double at = 4 * step;
    s.Mix(voices::PulseLead(MidiHz(84), 0.6, 0.6f, 0.25), at);
    s.Mix(voices::PulseLead(MidiHz(76), 0.6, 0.3f, 0.5), at);
    s.Mix(voices::PluckBass(MidiHz(48), 0.5, 0.7f), at);
    s.Mix(voices::Kick(0.6f), at);
    s.Mix(voices::Crash(0.16f, 12), at);
    Reverb(0.6f, 0.35f).Apply(s, 0.18f, 0.6);
    s.TrimTail(-60.0, 0.05);
    FinishOneShot(s);
    return s;
}

Signal Spin() {
    constexpr int kClicks = 12;
    constexpr std::size_t kPeriod = kSampleRate;  // 1 s, 3675 samples a click
    // The division has to be exact for an even loop: 44100 / 12 = 3675. A click count that leaves
    // a remainder would make the gap at the loop point longer than the others.
    constexpr std::size_t kSlot = kPeriod / kClicks;
    Rng rng(1212);
    // Render two periods and keep the second, so filter state and tails wrap exactly.
    Signal two = Signal::FromSamples(2 * kPeriod);
    // Drawn once, ahead of the repeat loop, so both periods get the same levels and the kept one
    // joins up with itself.
    float variation[kClicks];
    for (float& v : variation) v = static_cast<float>(rng.Range(0.85, 1.0));
    for (int rep = 0; rep < 2; ++rep) {
        for (int k = 0; k < kClicks; ++k) {
            Biquad band, body;
            band.SetBandpass(2300.0, 4.0);
            body.SetBandpass(700.0, 3.0);
            // Seeded by the click number alone: clicks differ from one another, but click k is
            // identical in both periods.
            Rng noise(500 + static_cast<std::uint64_t>(k));
            Signal click = Signal::Render(0.03, [&](double t, std::size_t) {
                const float n = noise.Noise() * static_cast<float>(std::exp(-t / 0.0025));
                const double tick = 3.0 * band.Process(n) + 2.0 * body.Process(n);
                const double tone = 0.5 * std::sin(kTwoPi * 1450.0 * t) * std::exp(-t / 0.008);
                return static_cast<float>(std::min(1.0, t / 0.0004) * (tick + tone));
            });
            // Click 3 of the second period, for example, goes to sample 44100 + 3 * 3675 = 55125.
            two.MixWrapped(click, static_cast<std::size_t>(rep) * kPeriod + static_cast<std::size_t>(k) * kSlot,
                           variation[k]);
        }
    }
    // Runs while both periods are present, so that any settling at the start falls in the period
    // thrown away. After the cut the remaining mean is removed, and only then is the level set. A
    // fade here would be heard as a dip on each turn of the loop.
    two.RemoveDc();
    Signal s = two.Slice(kPeriod, kPeriod);
    s.SubtractMean();
    s.Normalise(-3.0);
    return s;
}

}  // namespace soundgen::effects
