#pragma once
#include "tools/soundgen/Signal.h"

/// The two music loops: seamless, peak-normalised, 8 bars each.
namespace soundgen::music {

/// Home screen: relaxed and bright, 120 bpm, marimba melody over plucked chords (16 s).
Signal Home();
/// Arena: energetic chip tune, 140 bpm, pulse lead, octave bass and arpeggios (about 13.7 s).
Signal Arena();

}  // namespace soundgen::music
