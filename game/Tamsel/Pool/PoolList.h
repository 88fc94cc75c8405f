#pragma once
#include <string>

namespace Tamsel {

/// Pool identifiers; each name is the key of one row of the Pool settings asset.
enum class PoolList { AttackImpact = 0, PropsImpact = 1, Sparks = 2 };

/// The member's name ("AttackImpact"), the key its pool is found by.
std::string PoolListName(PoolList key);

}  // namespace Tamsel
