#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

namespace Tamsel {

/// Delayed calls that run on a timed routine of their owner. None returns a handle: destroying or
/// deactivating the owner is the way to cancel, and then the callback never runs. A callback
/// never runs inside the scheduling call; with a delay of 0 it runs on a later frame, in the
/// frame's timed-routine phase. An empty callback is skipped. A null owner throws
/// std::invalid_argument; an inactive owner starts nothing (the engine logs a warning).
class Delegate {
public:
    /// Calls `callback` after `time` seconds of real time (runs on while the time scale is 0).
    static void Schedule(engine::Behaviour* owner, float time, std::function<void()> callback);
    /// Calls `callback` after `time` seconds of scaled game time (stops while the time scale is 0).
    static void ScheduleWithTimeScaled(engine::Behaviour* owner, float time, std::function<void()> callback);
    /// Evaluates `predicate` now and then once per frame while it returns true; once it returns
    /// false runs `onQueue` (inside this call when the predicate is false at once), waits `t`
    /// seconds of scaled game time and runs `callback`. `predicate` is required
    /// (std::invalid_argument otherwise).
    static void QueueSchedule(engine::Behaviour* owner, float t, std::function<void()> callback,
                              std::function<void()> onQueue, std::function<bool()> predicate);
};

}  // namespace Tamsel
