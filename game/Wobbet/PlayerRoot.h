#pragma once
#include "engine/core/Behaviour.h"

namespace Wobbet {

/// An empty marker component.
class PlayerRoot : public engine::Behaviour {};

}  // namespace Wobbet
