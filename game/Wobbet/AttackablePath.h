#pragma once
#include "engine/core/Behaviour.h"

namespace Wobbet {

/// Marks a fighter's root: its colliders are targets of blows and of the AI's chase and attack
/// queries. No fields, no behaviour.
class AttackablePath : public engine::Behaviour {};

}  // namespace Wobbet
