#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Tamsel {

/// Starting a timed routine on a component chosen by the caller (for example a persistent one,
/// so the routine survives scene loads).
class Corountine {
public:
    /// Starts `routine` on `owner` and returns the running routine's handle. A null owner throws
    /// std::invalid_argument.
    static engine::RoutineHandle Invoke(engine::Routine routine, engine::Behaviour* owner);
};

}  // namespace Tamsel
