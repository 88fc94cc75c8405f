#pragma once

namespace soundgen {

/// A phase-accumulating oscillator. Saw and pulse are band-limited (PolyBLEP) so high notes
/// do not alias into harsh tones; the frequency may change every sample (vibrato, sweeps).
class Oscillator {
public:
    enum class Wave { Sine, Saw, Pulse, Triangle };

    explicit Oscillator(Wave wave = Wave::Sine, double phase = 0.0) : wave_(wave), phase_(phase) {}
    /// Pulse width for Wave::Pulse, 0..1 (0.5 = square).
    void SetDuty(double duty) { duty_ = duty; }
    /// Next sample in [-1, 1] at `hz`.
    float Next(double hz);
    double phase() const { return phase_; }

private:
    Wave wave_;
    double phase_;
    double duty_ = 0.5;
};

}  // namespace soundgen
