#pragma once

namespace soundgen {

/// A second-order filter (the usual cookbook forms). Coefficients may be changed every sample
/// for sweeps; the state carries over.
class Biquad {
public:
    /// Cut-off or centre frequency in Hz (clamped below Nyquist); q is the resonance (0.707 = flat).
    void SetLowpass(double hz, double q = 0.7071);
    void SetHighpass(double hz, double q = 0.7071);
    /// Band-pass with 0 dB gain at the centre.
    void SetBandpass(double hz, double q);
    float Process(float x);
    void Reset() { x1_ = x2_ = y1_ = y2_ = 0; }

private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2);
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace soundgen
