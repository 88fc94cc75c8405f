/*
 * Fills a clip with curves and events through chained calls. Vector keys are split into one curve
 * per axis and passed to the per-axis AddCurve, which keeps at most one curve for each path and
 * property. Events stay sorted by time, and Animator relies on that to fire them in order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 0.0f ? length : 0.0f), loop_(loop) {}

// Worked out on each call, so without an explicit length a later AddCurve or AddEvent can still
// lengthen the clip; with no keys or events it is 0.
float AnimationClip::length() const {
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const auto& c : curves_) end = std::max({end, c.x.endTime(), c.y.endTime(), c.z.endTime()});
    for (const auto& e : events_) end = std::max(end, e.time);
    return end;
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property, const std::vector<VectorKey>& keys,
                                       Interpolation interpolation) {
    std::vector<Keyframe> kx, ky, kz;
    for (const auto& k : keys) {
        kx.push_back({k.time, k.value.x});
        ky.push_back({k.time, k.value.y});
        kz.push_back({k.time, k.value.z});
    }
    auto build = [interpolation](const std::vector<Keyframe>& pts) {
        return interpolation == Interpolation::Smooth ? AnimationCurve::SmoothThrough(pts)
                                                      : AnimationCurve::LinearThrough(pts);
    };
    return AddCurve(std::move(path), property, build(kx), build(ky), build(kz));
}

AnimationClip& AnimationClip::AddCurve(std::string path, AnimatedProperty property, AnimationCurve x, AnimationCurve y,
                                       AnimationCurve z) {
    ClipCurve c{std::move(path), property, std::move(x), std::move(y), std::move(z)};
    // Replacing in place keeps the index of each curve, which Animator stores when it binds.
    for (auto& existing : curves_) {
        if (existing.path == c.path && existing.property == c.property) {
            existing = std::move(c);
            return *this;
        }
    }
    curves_.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    // upper_bound lands after equal times: adding 0.5 to events at 0.2 and 0.5 inserts at index 2.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, AnimationEvent{time, std::move(functionName)});
    return *this;
}

}  // namespace engine
