#pragma once
#include <functional>

#include "engine/core/Routine.h"

namespace Tamsel {

/// A wait that reports its progress: each poll (once per frame) passes the progress `t` to
/// `action`, then advances `t` by the frame's scaled delta / `duration`; the wait ends on the
/// first poll at which `t` reaches 1. So `action` sees 0 first and never a value of 1 or more.
/// Durations at or below 0.001 s count as 0.001 s; while the time scale is 0 the wait never ends.
///
///     co_await WhileLoop(0.5f, [&](float t) { image->fillAmount = t; });
class WhileLoop : public engine::CustomYieldInstruction {
public:
    WhileLoop(float duration, std::function<void(float)> action);

    /// Seconds of scaled game time the wait lasts.
    float duration;

    bool keepWaiting() override;

private:
    std::function<void(float)> action;
    float t = 0.0f;
};

}  // namespace Tamsel
