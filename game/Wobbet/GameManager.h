#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "game/Tamsel/Core/Singleton.h"

namespace Wobbet {

class EnemyController;
class RagdollController;

/// The one controller of a match in every arena level. At start it gathers the fighters and
/// gives each AI fighter a distinct name and colour from the pools; from then on it is told of
/// every death: it credits the killer (the victim's score + 1), takes 100 off the victim, has the
/// leaderboard re-ranked and decides whether the match goes on, the boss drops in, or the match
/// is over (defeat when the user's fighter dies, victory when everyone else, the boss included,
/// is dead). At the end it fills the results, zooms the camera in on a victory and opens the
/// results screen 2 s of real time after the deciding death.
///
/// Trace milestones: `kill` {killer, killerId, victim, victimId, points} after the fighter's own
/// `death`; `boss` {name, id} when the boss drops in; `match` {result, winner} when decided.
///
/// Pools shorter than the AI fighters (a hand-made scene; the level builder checks its data):
/// once a working copy runs out it is refilled from the whole pool, so names and colours repeat
/// only after every entry has been used, and a warning is logged; an empty pool gives the names
/// "Fighter 1", "Fighter 2"... and white.
///
/// The boss alert freezes the arena (time scale 0) for 2 s of real time; should the manager go
/// away during the alert (its object deactivated or destroyed), it gives the time scale back.
class GameManager : public Tamsel::Singleton<GameManager> {
public:
    /// Pool of names for the AI fighters and the boss (scene-set).
    std::vector<std::string> ragdollNames;
    /// Pool of body colours for the AI fighters and the boss (scene-set).
    std::vector<engine::Color> ragdollColors;
    /// The boss template (its EnemyController has `isBoss` set), created once per match.
    engine::Prefab boss;
    /// Every fighter of the match in find order (the tie-break of every ranking); the boss is
    /// appended when it drops in.
    std::vector<engine::Ref<RagdollController>> ragdolls;
    /// A dying fighter leaves a blood decal on the ground (default true).
    bool groundBlood = true;
    /// A dying fighter bursts into a blood explosion (default false).
    bool exploreOnDeath = false;

    /// Length of the victory zoom, seconds.
    static constexpr float ZOOM_DUR = 1.0f;
    /// Field of view the victory zoom ends at, degrees.
    static constexpr float zoomFieldOfView = 5.0f;
    /// Height above the waypoint point the boss drops from.
    static constexpr float bossDropHeight = 5.0f;
    /// Real seconds of the boss alert freeze, and from the deciding death to the results.
    static constexpr float bossAlertDuration = 2.0f;
    static constexpr float resultsDelay = 2.0f;

    /// Gathers the fighters, names and colours the AI fighters (run from the start hook).
    void Init();
    /// Dresses one AI fighter: body colour, name label, `ragdollColor`, `ragdollName`.
    void SetEnemyProperties(EnemyController* enemy, const std::string& enemyName, engine::Color enemyColor);
    /// Death bookkeeping, once per death after the victim's `isDeath` is set.
    void SubstractRagdoll(RagdollController* controller);
    /// Has the leaderboard re-rank.
    void CalculateRank();
    /// Decides: the match goes on, the boss drops in, victory or defeat.
    void CheckGameState();
    /// Ends the match once; later calls are ignored.
    void GameOver(bool isVictory);
    /// Fills the results list and the podium (winner: highest score, earliest on ties).
    void ShowWinner();

    /// The fighters by score, highest first; equal scores keep `ragdolls` order.
    std::vector<RagdollController*> ByScore() const;

    // Read-outs.
    bool isGameFinished() const { return isGameFinished_; }
    bool isBossSpawned() const { return isBossSpawned_; }
    /// The boss once it dropped in.
    EnemyController* spawnedBoss() const;
    /// Whether the boss alert holds the arena frozen now.
    bool bossAlertRunning() const { return alertFreezing_; }
    /// The fighter ShowWinner put on the podium (null before the end).
    RagdollController* winner() const { return winner_.get(); }
    /// Together: the last person standing once the match is won (null otherwise).
    RagdollController* survivor() const { return survivor_.get(); }

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine ZoomCamera();
    void EndBossAlert();
    /// A draw from a working copy of a pool, refilled from `pool` when it has run out.
    template <class T>
    T Draw(std::vector<T>& left, const std::vector<T>& pool, const char* what, T fallback);

    bool isGameFinished_ = false;
    bool isBossSpawned_ = false;
    bool alertFreezing_ = false;
    bool warnedShortPool_ = false;
    engine::Ref<RagdollController> boss_;
    engine::Ref<RagdollController> winner_;
    /// Together: the last person standing, who wins whatever the scores.
    engine::Ref<RagdollController> survivor_;
    /// The rules with several people (see Couch): out when dead, last one standing wins.
    void CheckTogether();
    void DropBoss();
};

}  // namespace Wobbet
