#pragma once
#include "engine/core/Behaviour.h"

namespace Wobbet {

/// An empty component kept in the level scenes; it holds no state and does nothing.
class FinishCallback : public engine::Behaviour {};

}  // namespace Wobbet
