#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Which local value of a transform a clip curve drives.
enum class AnimatedProperty {
    LocalPosition,
    /// Local Euler angles in degrees (pitch x, yaw y, roll z), interpolated per axis as written:
    /// a turn from 10 to -10 goes through 0, from 10 to 350 goes the long way round.
    LocalEulerAngles,
    LocalScale,
};

/// How a clip interpolates between the keys of a curve given as points.
enum class Interpolation {
    Linear,
    /// Eases through the keys without overshooting them (see AnimationCurve::SmoothThrough).
    Smooth,
};

/// A key of a three-axis curve: a vector value at a time in seconds.
struct VectorKey {
    float time = 0.0f;
    Vector3 value;
};

/// One animated value of one transform: `path` names a transform below the animator's object by
/// child names ("Hips/Spine/RightArm"; "" is the animator's own object). An empty axis curve
/// leaves that axis at the value the transform had when the animator bound it.
struct ClipCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalEulerAngles;
    AnimationCurve x, y, z;

    /// The curve's value at `time`, taking `fallback`'s axis wherever an axis curve is empty.
    Vector3 Evaluate(float time, Vector3 fallback) const {
        return {x.empty() ? fallback.x : x.Evaluate(time), y.empty() ? fallback.y : y.Evaluate(time),
                z.empty() ? fallback.z : z.Evaluate(time)};
    }
};

/// A named call made when playback crosses `time` (seconds from the clip's start): the animator
/// runs the operation exposed under `functionName` on its object (see AnimationEvents).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

/// A key-framed animation of named child transforms, with events. Built in code by content
/// (scene and prefab builders) and shared between animators through AnimatorController states.
class AnimationClip {
public:
    /// `length` in seconds; 0 takes the latest key or event time. `loop` repeats the clip.
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false);

    const std::string& name() const { return name_; }
    /// Seconds; the explicit length, or else the latest key or event time.
    float length() const;
    void SetLength(float seconds) { length_ = seconds > 0.0f ? seconds : 0.0f; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }

    /// Adds (or replaces) the curve of `property` on the transform at `path`, through vector keys.
    AnimationClip& AddCurve(std::string path, AnimatedProperty property, const std::vector<VectorKey>& keys,
                            Interpolation interpolation = Interpolation::Linear);
    /// Adds (or replaces) a curve given per axis; an empty axis curve leaves that axis alone.
    AnimationClip& AddCurve(std::string path, AnimatedProperty property, AnimationCurve x, AnimationCurve y,
                            AnimationCurve z);
    /// Adds an event at `time` seconds; events are kept in time order (equal times in added order).
    /// Times outside [0, length] are clamped when the clip plays.
    AnimationClip& AddEvent(float time, std::string functionName);

    const std::vector<ClipCurve>& curves() const { return curves_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

private:
    std::string name_;
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
