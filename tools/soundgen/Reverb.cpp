/*
 * Sends each sample through eight damped combs in parallel and then four all-passes in series. The
 * delay lines keep their contents between calls, so a fresh object is needed for an independent
 * signal.
 */
#include "tools/soundgen/Reverb.h"

namespace soundgen {

// A room of 0..1 maps to a feedback of 0.7..0.98, below 1 so that echoes die away. The unequal
// lengths keep them from coinciding.
Reverb::Reverb(float room, float damp) : feedback_(0.7f + 0.28f * room), damp_(damp) {
    for (int len : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) {
        Comb c;
        c.buf.assign(static_cast<std::size_t>(len), 0.0f);
        combs_.push_back(std::move(c));
    }
    for (int len : {556, 441, 341, 225}) {
        AllPass a;
        a.buf.assign(static_cast<std::size_t>(len), 0.0f);
        allpasses_.push_back(std::move(a));
    }
}

float Reverb::Process(float x) {
    const float in = x * 0.015f;
    float out = 0;
    for (Comb& c : combs_) {
        const float y = c.buf[c.pos];
        // Low-passes the feedback, so highs fade sooner than lows.
        c.store = y * (1 - damp_) + c.store * damp_;
        c.buf[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.buf.size()) c.pos = 0;
        out += y;
    }
    for (AllPass& a : allpasses_) {
        const float b = a.buf[a.pos];
        a.buf[a.pos] = out + b * 0.5f;
        if (++a.pos == a.buf.size()) a.pos = 0;
        out = b - out;
    }
    return out * 3.0f;
}

void Reverb::Apply(Signal& s, float wet, double tailSeconds) {
    // Lengthened before the loop, which gives the echoes room to ring out.
    s.Resize(s.seconds() + tailSeconds);
    for (float& x : s.samples()) x += wet * Process(x);
}

}  // namespace soundgen
