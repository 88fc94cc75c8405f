#pragma once
#include "engine/core/Behaviour.h"

namespace Wobbet {

/// A marker on ramp ground tagged "GameController": a fighter meeting it in front of its feet is
/// pushed along the surface normal with `forceUp`; one standing on it where it is not level is
/// pushed down with `forceDown`. The fighters apply both to themselves.
class Slope : public engine::Behaviour {
public:
    /// Newtons along the ramp's surface normal while climbing (default 600).
    float forceUp = 600.0f;
    /// Newtons straight down while descending (default 150).
    float forceDown = 150.0f;
};

}  // namespace Wobbet
