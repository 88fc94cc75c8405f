#pragma once
#include "game/Tamsel/Core/Singleton.h"

namespace Wobbet {

class RagdollController;

/// STAND-IN until the match lands (the match module replaces this file's body): the one
/// controller of a match, told of every death.
///
/// Contract the fighters rely on:
/// - `SubstractRagdoll(victim)` is called once per death, after the victim's `isDeath` is set
///   and after the fighter traced `death` {fighter, id}. It credits the victim's live `attacker`
///   with `OnKilledAnEnemy(victim.score + 1)`, traces `kill` {killer, killerId, victim, victimId,
///   points}, then takes 100 off the victim's score.
/// - `exploreOnDeath` and `groundBlood` switch the blood effects of a kill-zone death.
/// - `instance` owns the scheduled removal of corpses (fighters fall back to themselves when
///   there is no manager).
class GameManager : public Tamsel::Singleton<GameManager> {
public:
    /// A dying fighter leaves a blood decal on the ground.
    bool groundBlood = true;
    /// A dying fighter bursts into a blood explosion.
    bool exploreOnDeath = false;

    void SubstractRagdoll(RagdollController* controller);
};

}  // namespace Wobbet
