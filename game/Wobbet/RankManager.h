#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/Tamsel/Core/Singleton.h"

namespace engine {
class RectTransform;
}

namespace Wobbet {

class RagdollController;
class RankItem;

/// The live leaderboard: `rankItemAmount` rows for the leading fighters and one extra row for
/// the user's fighter, shown only while the user is not among them. Ranks once at start and
/// again on every death (GameManager::CalculateRank); the leader wears the crown once it scored.
class RankManager : public Tamsel::Singleton<RankManager> {
public:
    /// Number of leading rows (default 3). The match holds at least this many fighters.
    int rankItemAmount = 3;
    /// Container the rows are created under (scene-set).
    engine::Ref<engine::RectTransform> rankHolder;
    /// Row template; its root carries a RankItem (scene-set).
    engine::Prefab rankItem;
    /// The separate row of the user's fighter, placed in the scene.
    engine::Ref<RankItem> playerRankItem;
    /// The created leading rows, top first.
    std::vector<engine::Ref<RankItem>> rankItems;

    /// Creates `rankItemAmount` rows from `rankItem` under `rankHolder`.
    void CreateItems();
    /// Orders the fighters (a user without points last), assigns places, fills the rows and the
    /// user's row, and moves the crown.
    void UpdateRank();

    /// The order UpdateRank uses for `fighters`: by score, highest first, stable; when the user's
    /// fighter `player` has score 0 it is taken out and put at the very end.
    static std::vector<RagdollController*> Order(const std::vector<RagdollController*>& fighters,
                                                 const RagdollController* player);

protected:
    void Start() override;
};

}  // namespace Wobbet
