/*
 * Writes each loop as note events on a grid of sixteenths, 16 to a bar, and hands them with a
 * voice and a gain to a Sequencer that renders the mix. One list of chords, a chord to a bar,
 * feeds the bass and the stabs or arpeggio, so changing a chord moves the whole accompaniment. The
 * melody is separate text and has to be kept in agreement with the chords by hand. The chord list
 * must hold as many entries as the sequencer has bars, here 8.
 */
#include "tools/soundgen/Music.h"

#include <array>
#include <vector>

#include "tools/soundgen/Sequencer.h"
#include "tools/soundgen/Voices.h"

namespace soundgen::music {
namespace {
// The root is kept apart from the triad because the triad may be inverted: the F in Home has root
// 41 but the tones 57, 60 and 65, with A at the bottom.
struct Chord {
    double root;                  ///< bass root (MIDI)
    std::array<double, 3> triad;  ///< chord tones for stabs and arpeggios (MIDI)
};

/// One bass figure per bar: (step, length, interval above the root).
struct BassNote {
    // Both count sixteenths, and step starts from 0 within the bar.
    int step, length;
    double interval;
};

// Repeats the figure in each bar, moved to that bar's root. In bar index 2 with root 41, the entry
// {4, 2, 12} becomes step 36, length 2, note 53. An empty chord list or figure gives no events.
std::vector<SeqEvent> BassLine(const std::vector<Chord>& chords, const std::vector<BassNote>& figure) {
    std::vector<SeqEvent> out;
    for (std::size_t b = 0; b < chords.size(); ++b)
        for (const BassNote& n : figure)
            out.push_back({static_cast<int>(b) * 16 + n.step, n.length, chords[b].root + n.interval, 1.0f});
    return out;
}

/// Chord tones on the given steps of every bar.
std::vector<SeqEvent> Stabs(const std::vector<Chord>& chords, const std::vector<int>& steps, int length) {
    std::vector<SeqEvent> out;
    for (std::size_t b = 0; b < chords.size(); ++b)
        for (int s : steps)
            for (double m : chords[b].triad) out.push_back({static_cast<int>(b) * 16 + s, length, m, 1.0f});
    return out;
}

/// A rising arpeggio of the chord on every sixteenth.
std::vector<SeqEvent> Arpeggio(const std::vector<Chord>& chords) {
    std::vector<SeqEvent> out;
    for (std::size_t b = 0; b < chords.size(); ++b)
        for (int s = 0; s < 16; ++s) {
            const auto& t = chords[b].triad;
            // The fourth note is the lowest tone an octave up. The pattern rises only if the triad
            // is listed in ascending order and spans less than an octave, as 65, 69, 72 does with
            // 77 on top.
            const double notes[] = {t[0], t[1], t[2], t[0] + 12};
            // The first note of each group of four is louder, which marks the beat.
            const float vel = s % 4 == 0 ? 1.0f : 0.7f;
            out.push_back({static_cast<int>(b) * 16 + s, 1, notes[s % 4], vel});
        }
    return out;
}
}  // namespace

Signal Home() {
    Sequencer seq(120.0, 8);
    // The triads are inverted to stay close together, between 55 and 67, so the stabs move by
    // small steps while the bass makes the leaps.
    const Chord C{48, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {55, 59, 62}};
    const std::vector<Chord> chords = {C, Am, F, G, C, Am, F, G};
    const std::string melody =
        "E5:2 G5:2 C6:2 G5:2 A5:2 G5:2 E5:4 "
        "A4:2 C5:2 E5:4 D5:2 C5:2 A4:4 "
        "F5:2 A5:2 C6:2 A5:2 G5:2 F5:2 E5:2 D5:2 "
        "D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 "
        "E5:2 G5:2 C6:2 E6:2 D6:2 C6:2 G5:4 "
        "A5:2 G5:2 E5:2 C5:2 D5:2 E5:2 A4:4 "
        "F5:2 E5:2 F5:2 A5:2 G5:4 F5:2 D5:2 "
        "D5:2 E5:2 G5:2 B5:2 D6:4 .:4";
    // Each line of the melody text is one bar, and its lengths add up to 16. A change to one
    // length needs a matching change in the same bar, or the later notes drift off the chords.
    auto lead = Sequencer::ParseMelody(melody, seq.totalSteps());
    seq.AddTrack(lead, voices::Marimba, 0.55f);
    // A glockenspiel an octave up doubles the tune softly.
    auto sparkle = lead;
    // Works on a copy, so the marimba events keep their own octave.
    for (SeqEvent& e : sparkle) e.midi += 12;
    seq.AddTrack(sparkle, voices::Bell, 0.05f);
    // Root, octave and fifth: over C (48) the bar plays 48, 60, 48, 55, 60, 48.
    seq.AddTrack(BassLine(chords, {{0, 3, 0}, {4, 2, 12}, {6, 2, 0}, {8, 3, 7}, {12, 2, 12}, {14, 2, 0}}),
                 voices::PluckBass, 0.45f, 0.85);
    seq.AddTrack(Stabs(chords, {2, 6, 10, 14}, 1), voices::Pluck, 0.09f);
    seq.AddDrums("x.......x.x.....", [](float v, int) { return voices::Kick(v); }, 0.55f);
    // The snare falls on steps 4 and 12, the second and fourth beats. The index goes into the seed
    // so that the noise can differ between hits, and the offset keeps the snare's seeds away from
    // the hi-hat's.
    seq.AddDrums("....x.......x...", [](float v, int i) { return voices::Snare(v, 7000 + static_cast<std::uint64_t>(i)); }, 0.22f);
    seq.AddDrums("o.x.o.x.o.x.o.xo", [](float v, int i) { return voices::HiHat(v, false, 9000 + static_cast<std::uint64_t>(i)); }, 0.16f);
    return seq.Render(0.18f);
}

Signal Arena() {
    Sequencer seq(140.0, 8);
    const Chord Am{45, {69, 72, 76}}, F{41, {65, 69, 72}}, C{48, {67, 72, 76}}, G{43, {67, 71, 74}};
    const std::vector<Chord> chords = {Am, F, C, G, Am, F, C, G};
    const std::string melody =
        "A4:2 C5:2 E5:2 A5:2 G5:3 E5:1 .:2 E5:2 "
        "F5:2 E5:2 C5:2 A4:2 C5:4 .:2 C5:2 "
        "E5:2 G5:2 C6:2 B5:2 G5:3 E5:1 .:2 G5:2 "
        "D5:2 B4:2 D5:2 G5:2 B5:4 A5:2 G5:2 "
        "A5:2 .:1 A5:1 G5:2 E5:2 A5:2 C6:2 B5:2 A5:2 "
        "F5:2 A5:2 C6:4 A5:2 F5:2 E5:2 F5:2 "
        "G5:2 E5:2 C5:2 E5:2 G5:2 C6:2 E6:4 "
        "D6:4 B5:2 G5:2 D5:2 G5:2 B5:2 .:2";
    // The lambda fixes the pulse width, because a track's voice takes just pitch, length and
    // velocity. The arpeggio below uses half this width and a much lower gain, which keeps it thin
    // behind the lead.
    seq.AddTrack(Sequencer::ParseMelody(melody, seq.totalSteps()),
                 [](double hz, double s, float v) { return voices::PulseLead(hz, s, v, 0.25); }, 0.32f, 0.85);
    seq.AddTrack(Arpeggio(chords), [](double hz, double s, float v) { return voices::PulseLead(hz, s, v, 0.125); },
                 0.07f, 0.6);
    // Eighth notes alternate between root and octave, so over A (45) the bass goes 45, 57, 45, 57
    // and drives the faster tempo.
    seq.AddTrack(BassLine(chords, {{0, 2, 0}, {2, 2, 12}, {4, 2, 0}, {6, 2, 12}, {8, 2, 0}, {10, 2, 12},
                                   {12, 2, 0}, {14, 2, 12}}),
                 voices::PluckBass, 0.42f, 0.7);
    seq.AddDrums("x.....x.x.......", [](float v, int) { return voices::Kick(v); }, 0.6f);
    seq.AddDrums("....x.......x..o", [](float v, int i) { return voices::Snare(v, 17000 + static_cast<std::uint64_t>(i)); }, 0.3f);
    seq.AddDrums("oxoxoxoxoxoxoxox", [](float v, int i) { return voices::HiHat(v, false, 19000 + static_cast<std::uint64_t>(i)); }, 0.12f);
    return seq.Render(0.12f);
}

}  // namespace soundgen::music
