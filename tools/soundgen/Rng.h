#pragma once
#include <cstdint>

namespace soundgen {

/// A small deterministic random source (SplitMix64). The standard distributions differ between
/// library versions, so the generator draws its own floats to keep every file bit-identical.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t NextU64() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    double Uniform() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// White noise sample, uniform in [-1, 1).
    float Noise() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

private:
    std::uint64_t state_;
};

}  // namespace soundgen
