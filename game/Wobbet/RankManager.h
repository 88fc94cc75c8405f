#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector2.h"
#include "game/Tamsel/Core/Singleton.h"

namespace engine {
class RectTransform;
}

namespace Wobbet {

class RagdollController;
class RankItem;

/// The live leaderboard: `rankItemAmount` rows for the leading fighters and one extra row for
/// the user's fighter, shown only while the user is not among them. With people joined (see
/// Couch) each person outside the leading rows has a row of their own too, stacked in place order
/// under the user's. Ranks once at start and again on every death (GameManager::CalculateRank);
/// the leader wears the crown once it scored.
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
    /// The rows of persons 1..3 (index person - 1), made from `rankItem` beside the user's row the
    /// first time the person is ranked; null until then.
    std::vector<engine::Ref<RankItem>> personRankItems;
    /// Space between the user's row and the persons' rows below it (canvas units).
    float extraRowGap = 6.0f;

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

private:
    /// Places and fills the rows of the persons outside the leading rows.
    void UpdatePeopleRows(const std::vector<RagdollController*>& ordered);
    /// Where the user's row was placed: the top of the rows below the leaders.
    engine::Vector2 extraRowsAt_;
    bool extraRowsPlaced_ = false;
};

}  // namespace Wobbet
