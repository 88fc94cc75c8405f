/*
 * Ranks the arena's fighters by score and binds them, best first, to a set of leaderboard rows.
 * Start builds the rows before the first ranking, because UpdateRank fills only rows that already
 * exist. A ranking collects the fighters still present, sorts them, rebinds the rows and stores
 * places in the fighters it handles. If anyone has joined through Couch, a last pass lays out rows
 * for people outside the leaders.
 */
#include "game/Wobbet/RankManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/Crown.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/RagdollController.h"
#include "game/Wobbet/RankItem.h"

namespace Wobbet {

void RankManager::Start() {
    CreateItems();
    UpdateRank();
}

void RankManager::CreateItems() {
    for (int i = 0; i < rankItemAmount; ++i) {
        auto* item = engine::Instantiate<RankItem>(rankItem, rankHolder.get());
        if (item != nullptr) rankItems.emplace_back(item);
    }
}

// Sorts by score, highest first, and keeps the given order for ties. A player on exactly 0 is
// taken out and put back last, even behind other zeros: player 0, A 5, B 0 comes out as A, B,
// player. A player missing from the input is not added.
std::vector<RagdollController*> RankManager::Order(const std::vector<RagdollController*>& fighters,
                                                   const RagdollController* player) {
    auto byScore = [](const RagdollController* a, const RagdollController* b) { return a->score > b->score; };
    std::vector<RagdollController*> ordered;
    if (player != nullptr && player->score == 0) {
        bool listed = false;
        for (RagdollController* f : fighters) {
            if (f == player)
                listed = true;
            else
                ordered.push_back(f);
        }
        std::stable_sort(ordered.begin(), ordered.end(), byScore);
        if (listed) ordered.push_back(const_cast<RagdollController*>(player));
    } else {
        ordered = fighters;
        std::stable_sort(ordered.begin(), ordered.end(), byScore);
    }
    return ordered;
}

void RankManager::UpdateRank() {
    GameManager* gm = GameManager::instance.get();
    if (gm == nullptr) return;
    std::vector<RagdollController*> fighters;
    for (auto& r : gm->ragdolls)
        if (RagdollController* f = r.get()) fighters.push_back(f);

    RagdollController* player = PlayerController::instance.get();
    const std::vector<RagdollController*> ordered = Order(fighters, player);

    if (player != nullptr) {
        const auto it = std::find(ordered.begin(), ordered.end(), player);
        // A player absent from the list gets the index one past the end, so among 6 fighters its
        // rank becomes 6.
        const int p = static_cast<int>(it - ordered.begin());
        if (RankItem* row = playerRankItem.get()) {
            row->SetController(player);
            row->UpdateData();
        }
        player->rank = p;
        // Places are 0-based: with rankItemAmount 5, place 4 hides this row and place 5 shows it.
        if (RankItem* row = playerRankItem.get()) row->gameObject()->SetActive(p >= rankItemAmount);
    } else if (RankItem* row = playerRankItem.get()) {
        row->gameObject()->SetActive(false);
    }

    // Refreshing a row touches only its own fighter's crown, so one that drops out of the rows
    // would keep its crown if it were not hidden here first.
    for (RagdollController* f : ordered)
        if (Crown* crown = f->crown.get()) crown->gameObject()->SetActive(false);

    for (size_t i = 0; i < rankItems.size() && i < ordered.size(); ++i) {
        RankItem* row = rankItems[i].get();
        if (row == nullptr) continue;
        row->SetController(ordered[i]);
        row->UpdateData();
        ordered[i]->rank = static_cast<int>(i);
    }
    // Runs last because it reads whether the user's row was left active above.
    if (Couch::anyJoined()) UpdatePeopleRows(ordered);
}

void RankManager::UpdatePeopleRows(const std::vector<RagdollController*>& ordered) {
    RankItem* userRow = playerRankItem.get();
    if (userRow == nullptr) return;
    auto* urt = static_cast<engine::RectTransform*>(userRow->transform());
    if (!extraRowsPlaced_) {
        // Captured once, before the layout below moves the user's row; a later reading could take
        // a shifted position as the start.
        extraRowsAt_ = urt->anchoredPosition();
        extraRowsPlaced_ = true;
    }
    personRankItems.resize(Couch::kMaxPeople - 1);
    for (auto& row : personRankItems)
        if (RankItem* r = row.get()) r->gameObject()->SetActive(false);
    // Below the leading rows, where the user's row stands alone: the user's row (when shown) and
    // one row a person outside the leaders, all in place order.
    engine::Vector2 at = extraRowsAt_;
    // A row height of 40 and a gap of 5 put each further row 45 lower.
    const float step = urt->sizeDelta().y + extraRowGap;
    for (size_t place = 0; place < ordered.size(); ++place) {
        RagdollController* f = ordered[place];
        const int person = Couch::PersonOf(f);
        if (person < 0) continue;
        if (person == 0) {
            if (userRow->gameObject()->activeSelf()) {
                urt->SetAnchoredPosition(at);
                at.y -= step;
            }
            continue;
        }
        f->rank = static_cast<int>(place);
        if (place < rankItems.size()) continue;
        // Person 0 has the user's row, so person 1 takes slot 0 and kMaxPeople - 1 slots are
        // enough.
        engine::Ref<RankItem>& row = personRankItems[static_cast<size_t>(person - 1)];
        if (!row) {
            RankItem* made = engine::Instantiate<RankItem>(rankItem, urt->parent());
            if (made == nullptr) continue;
            made->gameObject()->name = "PersonRank" + std::to_string(person + 1);
            auto* rt = static_cast<engine::RectTransform*>(made->transform());
            // With the same parent, anchors and pivot, an anchored position means the same spot
            // for this row as for the user's.
            rt->SetAnchors(urt->anchorMin(), urt->anchorMax());
            rt->SetPivot(urt->pivot());
            rt->SetSizeDelta(urt->sizeDelta());
            row = made;
        }
        RankItem* r = row.get();
        r->gameObject()->SetActive(true);
        static_cast<engine::RectTransform*>(r->transform())->SetAnchoredPosition(at);
        r->SetController(f);
        r->UpdateData();
        at.y -= step;
    }
}

}  // namespace Wobbet
