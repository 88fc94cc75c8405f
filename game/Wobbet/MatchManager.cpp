#include "game/Wobbet/MatchManager.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/FirstMatchHint.h"
#include "game/Wobbet/MatchItem.h"

namespace Wobbet {

void MatchManager::Start() {
    if (root) root->SetActive(false);
    matchItems.clear();
    for (int i = 0; i < numberOfPlayers; ++i) {
        auto* item = engine::Instantiate<MatchItem>(matchItem, matchItemHolder.get());
        if (item != nullptr) matchItems.emplace_back(item);
    }
    CreateAvatars();
    // The first match of an install: the how-to-play card first, the arena held as the intro
    // holds it; the intro starts once the card is dismissed.
    if (FirstMatchHint* hint = firstMatchHint.get()) {
        if (hint->Show([this] { FindMatch(); })) {
            engine::Time::timeScale = 0.0f;
            freezing_ = true;
            return;
        }
    }
    FindMatch();
}

void MatchManager::CreateAvatars() {
    std::vector<std::shared_ptr<engine::Sprite>> left = avatars;
    for (auto& slot : matchItems) {
        // A pool shorter than the slots starts over rather than leaving slots blank; the level
        // builder checks the pool, so this only matters for hand-made scenes.
        if (left.empty()) left = avatars;
        if (left.empty()) break;
        const int k = engine::Random::Range(0, static_cast<int>(left.size()));
        if (MatchItem* item = slot.get()) item->CreateAvatar(left[static_cast<size_t>(k)]);
        left.erase(left.begin() + k);
    }
}

void MatchManager::Update() {
    Couch::Poll();
}

void MatchManager::FindMatch() {
    Couch::OpenJoin();
    engine::Time::timeScale = 0.0f;
    freezing_ = true;
    if (root) root->SetActive(true);
    StartCoroutine(ShowAvatars());
}

engine::Routine MatchManager::ShowAvatars() {
    const int n = static_cast<int>(matchItems.size());
    if (currentPlayerText) currentPlayerText->text = "0/" + std::to_string(n);
    for (int i = 0;; ++i) {
        co_await engine::Wait::Realtime(engine::Random::Range(matchItemDelayMin, matchItemDelayMax));
        if (i >= n) break;
        if (MatchItem* item = matchItems[static_cast<size_t>(i)].get()) item->ShowAvatar();
        if (currentPlayerText) currentPlayerText->text = std::to_string(i + 1) + "/" + std::to_string(n);
    }
    if (root) root->SetActive(false);
    freezing_ = false;
    engine::Time::timeScale = 1.0f;
    Couch::CloseJoinSoon();
}

void MatchManager::ReleaseFreeze() {
    if (!freezing_) return;
    freezing_ = false;
    engine::Time::timeScale = 1.0f;
}

void MatchManager::OnDisable() {
    // A deactivated object's routines stop: the intro would never hand the time scale back.
    if (!gameObject()->activeInHierarchy()) ReleaseFreeze();
}

void MatchManager::OnDestroy() {
    ReleaseFreeze();
}

}  // namespace Wobbet
