#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/anim/Keyframe.h"

namespace engine {

/// A curve of key frames evaluated with cubic Hermite interpolation between neighbouring keys.
/// Before the first key it holds the first key's value, after the last key the last one's
/// (clamped ends). An empty curve evaluates to 0.
///
/// The spinner's easing curves and every animated axis of a clip are AnimationCurves.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys are sorted by time; keys sharing a time keep their given order (a jump).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// From (t0, v0) to (t1, v1) with flat tangents at both ends: slow start, slow finish.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    /// `value` everywhere (two flat keys at t0 and t1).
    static AnimationCurve Constant(float t0, float t1, float value);
    /// Straight segments through the given (time, value) points.
    static AnimationCurve LinearThrough(const std::vector<Keyframe>& points);
    /// A smooth curve through the given points: flat at the ends and at local extremes (so it
    /// never overshoots a key), elsewhere the slope between the two neighbouring keys.
    static AnimationCurve SmoothThrough(const std::vector<Keyframe>& points);

    /// The curve's value at `time` (seconds or any unit the keys use). A NaN time reads the first key.
    float Evaluate(float time) const;

    /// Inserts a key in time order; returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    const Keyframe& operator[](int i) const { return keys_.at(static_cast<std::size_t>(i)); }
    /// Time of the last key (0 for an empty curve).
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
