#include "game/Wobbet/RankManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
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
        const int p = static_cast<int>(it - ordered.begin());
        if (RankItem* row = playerRankItem.get()) {
            row->SetController(player);
            row->UpdateData();
        }
        player->rank = p;
        if (RankItem* row = playerRankItem.get()) row->gameObject()->SetActive(p >= rankItemAmount);
    } else if (RankItem* row = playerRankItem.get()) {
        row->gameObject()->SetActive(false);
    }

    for (RagdollController* f : ordered)
        if (Crown* crown = f->crown.get()) crown->gameObject()->SetActive(false);

    for (size_t i = 0; i < rankItems.size() && i < ordered.size(); ++i) {
        RankItem* row = rankItems[i].get();
        if (row == nullptr) continue;
        row->SetController(ordered[i]);
        row->UpdateData();
        ordered[i]->rank = static_cast<int>(i);
    }
}

}  // namespace Wobbet
