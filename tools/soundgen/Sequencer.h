#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// One note or hit of a loop, in sixteenth-note steps from the loop start.
struct SeqEvent {
    int step = 0;
    int length = 1;
    double midi = 60;
    float velocity = 1.0f;
};

/// Places notes on a sixteenth-note grid and renders a seamless loop: the loop is rendered
/// twice and the second pass kept, so tails and effect state from the end run into the start.
class Sequencer {
public:
    using Instrument = std::function<Signal(double hz, double seconds, float vel)>;

    /// bpm in quarter notes a minute; bars of 16 steps.
    Sequencer(double bpm, int bars);

    /// Parses "E5:2 G5:2 .:4 C#6" (note or '.' rest, optional ':' length in steps, default 1).
    /// The pattern must fill the whole loop exactly; throws std::invalid_argument otherwise.
    static std::vector<SeqEvent> ParseMelody(const std::string& pattern, int totalSteps);

    /// Adds a track of notes played by `instrument`; `gate` is the sounding fraction of each length.
    void AddTrack(std::vector<SeqEvent> events, Instrument instrument, float gain, double gate = 0.9);
    /// Adds a drum track from a 16-character bar pattern ('x' hit, 'o' soft hit, '.' rest), repeated every bar.
    void AddDrums(const std::string& bar, const std::function<Signal(float vel, int hit)>& voice, float gain);

    int totalSteps() const { return bars_ * 16; }
    double stepSeconds() const { return stepSeconds_; }
    std::size_t loopSamples() const { return loopSamples_; }

    /// Mixes every track, then a room reverb at `reverbWet` and gentle bus saturation;
    /// the result is exactly loopSamples() long, mean-free and peak-normalised to -3 dBFS.
    Signal Render(float reverbWet) const;

private:
    struct Track {
        std::vector<SeqEvent> events;
        Instrument instrument;
        float gain;
        double gate;
    };
    struct Hit {
        int step;
        Signal sound;
        float gain;
    };
    std::size_t SampleOfStep(int step) const;

    int bars_;
    double stepSeconds_;
    std::size_t loopSamples_;
    std::vector<Track> tracks_;
    std::vector<Hit> hits_;
};

}  // namespace soundgen
