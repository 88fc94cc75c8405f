/*
 * Drives the match HUD from button presses and kill counts. Hits go either to Couch or straight to
 * the user's fighter, and a restart loads another numbered scene. The tallies are redrawn from the
 * counts at each call rather than stepped, so a repeated call gives the same icons and rows.
 */
#include "game/Wobbet/UI.h"
#include "game/Wobbet/Couch.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Tamsel/Ads/AdAssignment.h"
#include "game/Tamsel/PrefsType/PrefStore.h"
#include "game/Wobbet/ArenaFeedback.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/PlayerController.h"

namespace Wobbet {

void UI::Start() {
    if (levelText) levelText->text = "LEVEL " + std::to_string(engine::SceneManager::GetActiveScene().buildIndex + 1);
    if (restartLevel) restartLevel->onClick.AddListener([this] { Restart(); });
}

void UI::Attack() {
    // The HIT button belongs to keyboard set 1: a person's while the user plays on a pad.
    if (Couch::KeysAreSomeoneElses()) {
        Couch::PressHit();
        return;
    }
    PlayerController* player = PlayerController::instance.get();
    // A press that arrives in one of these states is dropped, not kept for later.
    if (player == nullptr || player->beingAttacked() || player->walkingUp()) return;
    player->Attack();
}

void UI::Restart() {
    ArenaFeedback::Play(Tamsel::AudioList::Btn);
    Tamsel::AdAssignment::ShowAds();
    const int n = engine::Random::Range(0, 10);
    Couch::KeepForNextMatch();
    engine::SceneManager::LoadScene("Game_" + std::to_string(n));
}

void UI::AlertScore(int score) {
    // Reduce motion (a setting): the tally lights up without the flashing kill text.
    const bool calm = Tamsel::PrefStore::HasKey("reduceMotion") && Tamsel::PrefStore::GetBool("reduceMotion", false);
    engine::GameObject* alert = calm ? nullptr : scoredAlert.get();
    if (alert) {
        // Activating an object that is already active changes nothing, so it is switched off first
        // to make the flash start over.
        alert->SetActive(false);
        alert->SetActive(true);
    }
    // Everything is cleared first, so a lower score than last time also shows correctly.
    for (auto& icon : scores)
        if (icon) icon->SetEnabled(false);
    // The count is bounded by the icons: with 5 icons a score of 7 lights 5, and a score of 0
    // leaves all dark.
    for (int i = 0; i < score && i < static_cast<int>(scores.size()); ++i)
        if (auto* icon = scores[static_cast<size_t>(i)].get()) icon->SetEnabled(true);
}

void UI::ShowPeopleTally() {
    // Rows made by earlier calls survive the resize; only the first call adds null entries.
    personTallies_.resize(Couch::kMaxPeople - 1);
    int shown = 0;
    for (int person = 1; person < Couch::kMaxPeople; ++person) {
        engine::Ref<engine::GameObject>& row = personTallies_[static_cast<size_t>(person - 1)];
        const EnemyController* f = Couch::Fighter(person);
        if (f == nullptr) {
            if (row) row->SetActive(false);
            // Skipping does not advance `shown`, so the rows close up: with only persons 1 and 3
            // present they sit at the default y of -306 and -364.
            continue;
        }
        if (!row) {
            row = engine::Instantiate(personTally, transform());
            // The entry stays null here, so the next call tries again.
            if (!row) continue;
            auto* rt = static_cast<engine::RectTransform*>(row->transform());
            // Anchor and pivot share the parent's top right corner, so negative offsets move the
            // row left and down.
            rt->SetAnchors({1, 1}, {1, 1});
            rt->SetPivot({1, 1});
        }
        row->SetActive(true);
        static_cast<engine::RectTransform*>(row->transform())
            ->SetAnchoredPosition({personTallyAt.x, personTallyAt.y - personTallyStep * static_cast<float>(shown++)});
        auto text = [&](const char* child) -> engine::Text* {
            engine::Transform* t = row->transform()->Find(child);
            return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        };
        if (engine::Text* name = text("Name")) {
            name->text = Couch::NameOf(person);
            name->color = Couch::ColorOf(person);
        }
        if (engine::Text* kills = text("Kills")) kills->text = std::to_string(f->killed);
    }
}

}  // namespace Wobbet
