/*
 * Fills and opens the results screen, reading the final order from GameManager and the colours of
 * joined persons from Couch. LoadScoreResult writes the texts and GameOver switches the scene over
 * to the panel; neither calls the other, so the caller must run both. The restart buttons end up
 * in the HUD's own restart.
 */
#include "game/Wobbet/UIGameOver.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/Wobbet/ArenaFeedback.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/UI.h"

namespace Wobbet {

void UIGameOver::Start() {
    for (auto& b : restartBtns)
        if (b) b->onClick.AddListener([this] { RestartGame(); });
}

void UIGameOver::RestartGame() {
    ArenaFeedback::Play(Tamsel::AudioList::Btn);
    if (UI* hud = UI::instance.get()) hud->Restart();
}

std::string UIGameOver::KillsText(int kills) {
    // Clamping comes before the choice of plural, so -2 reads "0 kills".
    kills = std::max(kills, 0);
    return std::to_string(kills) + (kills == 1 ? " kill" : " kills");
}

void UIGameOver::LoadScoreResult() {
    GameManager* gm = GameManager::instance.get();
    if (gm == nullptr) return;
    std::vector<RagdollController*> ordered = gm->ByScore();
    // Together, the last person standing takes the podium whatever the scores.
    if (RagdollController* first = gm->survivor()) {
        // Moves the survivor to the front while the others keep their order: A, B, C with survivor
        // C becomes C, A, B.
        ordered.erase(std::remove(ordered.begin(), ordered.end(), first), ordered.end());
        ordered.insert(ordered.begin(), first);
    }
    if (engine::Text* podium = dummyVictoryKills.get())
        podium->text = ordered.empty() ? std::string() : KillsText(ordered.front()->killed);
    for (size_t k = 1; k < ordered.size(); ++k) {
        const size_t i = k - 1;
        if (i >= scoresResult.size()) break;
        RagdollController* f = ordered[k];
        engine::Text* line = scoresResult[i].get();
        if (line != nullptr) line->text = f->ragdollName;
        // The kill and place lists are indexed by the same line but checked separately, since
        // either may be shorter than the names.
        engine::Text* kills = i < killsResult.size() ? killsResult[i].get() : nullptr;
        if (kills != nullptr) kills->text = KillsText(f->killed);
        // Persons numbered above 0 are tested first; the user's fighter is recognised by its
        // PlayerController instead.
        if (const int person = Couch::PersonOf(f); person > 0) {
            // Every other person's place in their own colour.
            const engine::Color c = Couch::ColorOf(person);
            if (line != nullptr) line->color = c;
            if (kills != nullptr) kills->color = c;
            if (i < ranksResult.size())
                if (engine::Text* place = ranksResult[i].get()) place->color = c;
        } else if (f->GetComponent<PlayerController>() != nullptr) {
            if (line != nullptr) line->color = playerHighlight;
            if (kills != nullptr) kills->color = playerHighlight;
            if (i < ranksResult.size()) {
                if (engine::Text* place = ranksResult[i].get()) {
                    place->color = playerHighlight;
                    // A loop count of -1 repeats for ever: 0.4 s up to 1.1, then 0.4 s back.
                    engine::Tween::Scale(place->transform(), 1.1f, 0.4f).SetLoops(-1, engine::LoopType::Yoyo);
                }
            }
        }
    }
}

void UIGameOver::GameOver(bool isVictory) {
    if (engine::GameObject* mvp = dummyMVP.get()) {
        engine::Tween::Scale(mvp->transform(), 2.0f, 0.5f);
        // The delay equals the first tween's length, so the group grows to 2 by 0.5 s and settles
        // at 1 by 1 s. Without it both tweens would pull on the scale at once.
        engine::Tween::Scale(mvp->transform(), 1.0f, 0.5f).SetDelay(0.5f);
    }
    ArenaFeedback::Play(isVictory ? Tamsel::AudioList::Win : Tamsel::AudioList::Lose);
    if (auto* stick = engine::FindObjectOfType<engine::Joystick>()) stick->gameObject()->SetActive(false);
    if (engine::GameObject* panel = gameOver.get()) panel->SetActive(true);
    // In a defeat, or with nobody joined, the title keeps the text it already has.
    if (GameManager* gm = GameManager::instance.get(); gm && isVictory && Couch::anyJoined())
        if (RagdollController* w = gm->winner(); w && victoryTitle)
            victoryTitle->text = (w->GetComponent<PlayerController>() ? std::string("PLAYER") : w->ragdollName) + " WINS!";
    // The fighters' floating labels would show through the podium picture: the panel hides them.
    for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>())
        if (c->renderMode == engine::RenderMode::WorldSpace) c->SetEnabled(false);
    if (engine::GameObject* cam = podiumCamera.get()) cam->SetActive(true);
    if (UI* hud = UI::instance.get()) hud->gameObject()->SetActive(false);
    for (auto& g : gameOverGroup)
        if (g) g->SetActive(!isVictory);
    for (auto& g : victoryGroup)
        if (g) g->SetActive(isVictory);
}

}  // namespace Wobbet
