#pragma once
#include <vector>

#include "tools/soundgen/Signal.h"

namespace soundgen {

/// A small mono room reverb: eight damped feedback combs into four all-passes.
class Reverb {
public:
    /// room 0..1 sets the tail length (0.8 ~ 1 s), damp 0..1 darkens the tail.
    explicit Reverb(float room = 0.8f, float damp = 0.3f);
    float Process(float x);
    /// Adds the reverb of `s` to itself at `wet`, extending it by `tailSeconds` for the tail.
    void Apply(Signal& s, float wet, double tailSeconds);

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> buf;
        std::size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allpasses_;
    float feedback_, damp_;
};

}  // namespace soundgen
