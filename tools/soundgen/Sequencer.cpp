/*
 * Turns text patterns into notes and drum hits on a sixteenth-note grid and mixes them into a
 * loop. AddTrack stores its instrument, which Render calls for each note, while AddDrums renders
 * its hits at once. Render writes the pattern twice into a double-length buffer, runs the effects
 * across both passes and returns the second.
 */
#include "tools/soundgen/Sequencer.h"

#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/Voices.h"

namespace soundgen {
namespace {
// Converts a name such as "C#5" to a MIDI number. C is 0 within its octave, so C4 gives 12 * (4 +
// 1) + 0 = 60 and A4 gives 69.
double ParseNote(const std::string& name) {
    static constexpr int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') throw std::invalid_argument("bad note '" + name + "'");
    int semi = semis[name[0] - 'A'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') ++semi, ++i;
    else if (i < name.size() && name[i] == 'b') --semi, ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        throw std::invalid_argument("note without octave '" + name + "'");
    const int octave = std::stoi(name.substr(i));
    return 12.0 * (octave + 1) + semi;
}
}  // namespace

// loopSamples_ is computed from stepSeconds_, so the members must stay declared in this order. At
// 120 bpm a step is 0.125 s and one bar is 88200 samples.
Sequencer::Sequencer(double bpm, int bars)
    : bars_(bars),
      stepSeconds_(60.0 / bpm / 4.0),
      loopSamples_(static_cast<std::size_t>(std::llround(stepSeconds_ * kSampleRate * bars * 16))) {}

std::vector<SeqEvent> Sequencer::ParseMelody(const std::string& pattern, int totalSteps) {
    std::vector<SeqEvent> out;
    std::istringstream in(pattern);
    std::string tok;
    int step = 0;
    while (in >> tok) {
        const auto colon = tok.find(':');
        const std::string name = tok.substr(0, colon);
        const int len = colon == std::string::npos ? 1 : std::stoi(tok.substr(colon + 1));
        if (len <= 0) throw std::invalid_argument("bad length in '" + tok + "'");
        // A rest adds no event but still moves the step on, so ".:4 C6" puts the note at step 4.
        if (name != ".") out.push_back({step, len, ParseNote(name), 1.0f});
        step += len;
    }
    if (step != totalSteps)
        throw std::invalid_argument("melody fills " + std::to_string(step) + " steps, loop has " +
                                    std::to_string(totalSteps));
    return out;
}

void Sequencer::AddTrack(std::vector<SeqEvent> events, Instrument instrument, float gain, double gate) {
    tracks_.push_back({std::move(events), std::move(instrument), gain, gate});
}

void Sequencer::AddDrums(const std::string& bar, const std::function<Signal(float vel, int hit)>& voice, float gain) {
    if (bar.size() != 16) throw std::invalid_argument("drum bar must have 16 steps: '" + bar + "'");
    int hit = 0;
    for (int b = 0; b < bars_; ++b)
        for (int s = 0; s < 16; ++s) {
            if (bar[static_cast<std::size_t>(s)] == '.') continue;
            const float vel = bar[static_cast<std::size_t>(s)] == 'x' ? 1.0f : 0.55f;
            // The hit number keeps counting across bars, so the voice can vary repeated hits.
            hits_.push_back({b * 16 + s, voice(vel, hit++), gain});
        }
}

std::size_t Sequencer::SampleOfStep(int step) const {
    // Rounding from the loop start keeps errors from adding up: at 110 bpm step 1 is sample 6014
    // and step 2 is 12027, not 12028.
    return static_cast<std::size_t>(std::llround(step * stepSeconds_ * kSampleRate));
}

Signal Sequencer::Render(float reverbWet) const {
    Signal two = Signal::FromSamples(2 * loopSamples_);
    for (int rep = 0; rep < 2; ++rep) {
        const std::size_t base = static_cast<std::size_t>(rep) * loopSamples_;
        for (const Track& tr : tracks_)
            for (const SeqEvent& e : tr.events) {
                const Signal note =
                    tr.instrument(voices::MidiHz(e.midi), e.length * stepSeconds_ * tr.gate, e.velocity);
                // Tails of the first pass spill into the second, which is the part kept.
                two.MixWrapped(note, base + SampleOfStep(e.step), tr.gain);
            }
        for (const Hit& h : hits_) two.MixWrapped(h.sound, base + SampleOfStep(h.step), h.gain);
    }
    two.RemoveDc();
    Reverb reverb(0.7f, 0.35f);
    for (float& x : two.samples()) x += reverbWet * reverb.Process(x);
    // Full scale first, so the drive below acts on a known level.
    two.Normalise(0.0);
    two.SoftClip(1.3f);
    Signal loop = two.Slice(loopSamples_, loopSamples_);
    loop.SubtractMean();
    loop.Normalise(-3.0);
    return loop;
}

}  // namespace soundgen
