/*
 * Pulls a fighter's current state into the widgets of one leaderboard row. LoadData stores the
 * fighter and refreshes at once, while SetController leaves the display as it was until UpdateData
 * next runs.
 */
#include "game/Wobbet/RankItem.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/Wobbet/Crown.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/RagdollController.h"

namespace Wobbet {

engine::Outline* RankItem::outline() {
    // A failed lookup is not remembered: while the row has no such component, the search runs
    // again on each call.
    if (!_outline) _outline = GetComponent<engine::Outline>();
    return _outline.get();
}

engine::Image* RankItem::render() {
    if (!_render) _render = GetComponent<engine::Image>();
    return _render.get();
}

void RankItem::UpdateData() {
    RagdollController* c = controller_.get();
    if (c == nullptr) return;
    if (engine::Outline* o = outline()) {
        PlayerController* player = PlayerController::instance.get();
        o->SetEnabled(player != nullptr && static_cast<RagdollController*>(player) == c);
    }
    if (Crown* crown = c->crown.get()) crown->gameObject()->SetActive(c->rank == 0 && c->score > 0);
    if (engine::Image* img = render()) {
        engine::Color tint = c->ragdollColor;
        // Scales a copy, so the fighter's own colour stays unchanged: alpha 0.5 with
        // backgroundAlpha 0.5 gives 0.25.
        tint.a *= backgroundAlpha;
        img->color = tint;
    }
    if (score) score->text = std::to_string(std::clamp(c->score, 0, INT_MAX));
    if (displayer) displayer->text = c->ragdollName;
    if (rank) rank->text = "#" + std::to_string(c->rank + 1);
}

void RankItem::LoadData(RagdollController* controller) {
    controller_ = controller;
    UpdateData();
}

}  // namespace Wobbet
