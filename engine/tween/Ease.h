#pragma once

namespace engine {

/// Easing shapes of a tween (the classic Penner set). Each maps 0 to 0 and 1 to 1; Back and
/// Elastic overshoot on the way.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

/// Evaluates easing shapes.
struct Easing {
    /// The eased position for `t` in [0, 1] (t is clamped).
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
