#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace soundgen {

/// Sample rate of everything the generator writes (Hz).
inline constexpr int kSampleRate = 44100;

/// Level figures of a signal, full scale = 1.
struct SignalStats {
    double seconds = 0;
    double peak = 0;     ///< largest absolute sample
    double rms = 0;
    double dc = 0;       ///< mean sample value
    std::size_t clipped = 0;  ///< samples at or beyond full scale
};

/// A mono float signal at kSampleRate: the unit every voice and effect works on.
class Signal {
public:
    Signal() = default;
    explicit Signal(double seconds);
    static Signal FromSamples(std::size_t count);

    /// Fills the signal from f(t seconds, sample index).
    static Signal Render(double seconds, const std::function<float(double, std::size_t)>& f);

    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    float& operator[](std::size_t i) { return samples_[i]; }
    float operator[](std::size_t i) const { return samples_[i]; }

    /// Adds `other * gain` starting at `atSeconds`, growing this signal when needed.
    void Mix(const Signal& other, double atSeconds, float gain = 1.0f);
    /// Adds `other * gain` starting at sample `at`, wrapping past the end (for loops).
    void MixWrapped(const Signal& other, std::size_t at, float gain = 1.0f);
    void Gain(float g);
    void Resize(double seconds);
    /// Raised-cosine fades at the ends (seconds).
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    /// One-pole high-pass near 15 Hz: removes offset and rumble.
    void RemoveDc();
    /// Subtracts the mean (keeps a loop seamless, unlike a filter).
    void SubtractMean();
    /// Scales so the peak sits at `peakDb` dBFS (default -3 dB).
    void Normalise(double peakDb = -3.0);
    /// Gentle saturation: tanh(drive x) / tanh(drive).
    void SoftClip(float drive);
    /// Drops the trailing part quieter than `thresholdDb`, keeping `keepSeconds` after the last loud sample.
    void TrimTail(double thresholdDb, double keepSeconds);
    /// Samples [from, from + count) as a new signal.
    Signal Slice(std::size_t from, std::size_t count) const;

    SignalStats Stats() const;

private:
    std::vector<float> samples_;
};

}  // namespace soundgen
