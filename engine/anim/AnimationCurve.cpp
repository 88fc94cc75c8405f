/*
 * Builds curves from keys and evaluates them. The constructor and AddKey keep keys_ sorted by
 * time, and the binary search in Evaluate depends on that order. The factory methods sort through
 * the constructor first and only then derive tangents from neighbouring keys.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return LinearThrough({{t0, v0}, {t1, v1}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::LinearThrough(const std::vector<Keyframe>& points) {
    AnimationCurve c{std::vector<Keyframe>(points)};
    auto& k = c.keys_;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        const float dt = k[i + 1].time - k[i].time;
        // Equal tangents at both ends make the cubic a straight line: (0, 0) to (2, 6) gives slope
        // 3, and time 1 reads 3. Points sharing a time get 0 instead of a division by zero.
        const float slope = dt > 0.0f ? (k[i + 1].value - k[i].value) / dt : 0.0f;
        k[i].outTangent = slope;
        k[i + 1].inTangent = slope;
    }
    if (!k.empty()) {
        k.front().inTangent = k.size() > 1 ? k.front().outTangent : 0.0f;
        k.back().outTangent = k.size() > 1 ? k.back().inTangent : 0.0f;
    }
    return c;
}

AnimationCurve AnimationCurve::SmoothThrough(const std::vector<Keyframe>& points) {
    AnimationCurve c{std::vector<Keyframe>(points)};
    auto& k = c.keys_;
    for (size_t i = 0; i < k.size(); ++i) {
        float tangent = 0.0f;
        if (i > 0 && i + 1 < k.size()) {
            const float prev = k[i - 1].value, next = k[i + 1].value, v = k[i].value;
            // A key level with a neighbour counts as an extreme too. Values 0, 1, 3 at times 0, 1,
            // 2 give the middle key (3 - 0) / 2 = 1.5; values 0, 2, 1 give it 0.
            const bool extreme = (v >= prev && v >= next) || (v <= prev && v <= next);
            const float dt = k[i + 1].time - k[i - 1].time;
            if (!extreme && dt > 0.0f) tangent = (next - prev) / dt;
        }
        k[i].inTangent = k[i].outTangent = tangent;
    }
    return c;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // This exit and the next leave only times between the first and last key, so the search below
    // has a key on both sides.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after `time`; the segment is [i - 1, i].
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float dt = b.time - a.time;
    if (!(dt > 0.0f)) return b.value;
    // A non-finite tangent makes the segment a step that holds a's value until b's time.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

}  // namespace engine
