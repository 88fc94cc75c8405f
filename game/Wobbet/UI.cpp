#include "game/Wobbet/UI.h"
#include "game/Wobbet/Couch.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Tamsel/Ads/AdAssignment.h"
#include "game/Tamsel/PrefsType/PrefStore.h"
#include "game/Wobbet/ArenaFeedback.h"
#include "game/Wobbet/PlayerController.h"

namespace Wobbet {

void UI::Start() {
    if (levelText) levelText->text = "LEVEL " + std::to_string(engine::SceneManager::GetActiveScene().buildIndex + 1);
    if (restartLevel) restartLevel->onClick.AddListener([this] { Restart(); });
}

void UI::Attack() {
    PlayerController* player = PlayerController::instance.get();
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
        alert->SetActive(false);
        alert->SetActive(true);
    }
    for (auto& icon : scores)
        if (icon) icon->SetEnabled(false);
    for (int i = 0; i < score && i < static_cast<int>(scores.size()); ++i)
        if (auto* icon = scores[static_cast<size_t>(i)].get()) icon->SetEnabled(true);
}

}  // namespace Wobbet
