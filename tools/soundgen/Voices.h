#pragma once
#include <cstdint>

#include "tools/soundgen/Signal.h"

/// The instruments shared by the effects and the music loops. Each returns one note or hit
/// starting at t = 0 with its own release tail; `vel` is 0..1.
namespace soundgen::voices {

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiHz(double midi);

/// Wooden bar: a fundamental with a quickly fading fourth partial.
Signal Marimba(double hz, double seconds, float vel);
/// Metal bar: bright inharmonic partials and a long ring.
Signal Bell(double hz, double seconds, float vel);
/// Chip-style pulse lead with delayed vibrato, softened by a low-pass.
Signal PulseLead(double hz, double seconds, float vel, double duty = 0.25);
/// Soft plucked bass (triangle + filtered saw).
Signal PluckBass(double hz, double seconds, float vel);
/// Short plucked chord tone for off-beat stabs.
Signal Pluck(double hz, double seconds, float vel);
/// Brass: detuned saws through an opening low-pass.
Signal Brass(double hz, double seconds, float vel, double brightness = 1.0);

Signal Kick(float vel);
Signal Snare(float vel, std::uint64_t seed);
Signal HiHat(float vel, bool open, std::uint64_t seed);
Signal Crash(float vel, std::uint64_t seed);

}  // namespace soundgen::voices
