#pragma once

namespace engine {

/// One key of an AnimationCurve: a value at a time, with the slopes (value per second) of the curve
/// arriving at the key (`inTangent`) and leaving it (`outTangent`). An infinite tangent makes the
/// segment next to it a step: the curve holds the earlier key's value until the later key.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

}  // namespace engine
