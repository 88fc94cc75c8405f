#pragma once
#include "engine/core/Behaviour.h"

namespace Wobbet {

/// The leader's crown on a fighter: a marker object the fighter hides at start and the
/// leaderboard shows over the fighter that ranks first.
class Crown : public engine::Behaviour {};

}  // namespace Wobbet
