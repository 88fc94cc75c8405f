#pragma once
#include "game/Wobbet/MapProps.h"

namespace Wobbet {

/// A rolling boulder: a moving prop under another name (sphere reach).
class Rock : public MapProps {};

}  // namespace Wobbet
