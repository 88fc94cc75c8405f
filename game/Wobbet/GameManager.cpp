/*
 * Runs a match from the first roll call to the results screen. Init fills the fighter list that
 * counting, ranking and boss logic all read. Each reported death goes through SubstractRagdoll,
 * which settles scores and then asks CheckGameState, or CheckTogether once people have joined,
 * whether to play on, drop the boss or finish. Flags for a spawned boss and a finished game keep
 * those two steps from repeating. Waits go through scheduled callbacks and a coroutine, so
 * fighters, camera and UI objects are looked up or tested again when needed.
 */
#include "game/Wobbet/GameManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/Tamsel/Core/Delegate.h"
#include "game/Tamsel/PrefsType/PrefStore.h"
#include "game/Wobbet/ArenaFeedback.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/EnemyController.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/RagdollController.h"
#include "game/Wobbet/RankManager.h"
#include "game/Wobbet/UI.h"
#include "game/Wobbet/UIGameOver.h"
#include "game/Wobbet/Waypoint.h"

namespace Wobbet {

void GameManager::Start() {
    Init();
}

// Picks a random entry and removes it from the working copy, so entries repeat only after a
// refill. With a pool of A and B, the third draw refills the copy and may return either again. The
// fallback is returned only when the pool itself is empty.
template <class T>
T GameManager::Draw(std::vector<T>& left, const std::vector<T>& pool, const char* what, T fallback) {
    if (left.empty() && !pool.empty()) {
        // Colours and names share this flag, so only the first pool to run short is reported.
        if (!warnedShortPool_) {
            warnedShortPool_ = true;
            engine::Debug::LogWarning(std::string("GameManager: fewer ") + what +
                                      " than AI fighters; the pool is used again from the start");
        }
        left = pool;
    }
    if (left.empty()) return fallback;
    const int k = engine::Random::Range(0, static_cast<int>(left.size()));
    T value = left[static_cast<size_t>(k)];
    left.erase(left.begin() + k);
    return value;
}

void GameManager::Init() {
    ragdolls.clear();
    for (RagdollController* f : engine::FindObjectsOfType<RagdollController>()) ragdolls.emplace_back(f);

    // Drawing eats into these copies; the member pools must stay whole for refills and for the
    // boss's later draw.
    std::vector<engine::Color> colors = ragdollColors;
    std::vector<std::string> names = ragdollNames;
    int unnamed = 0;
    for (auto& ref : ragdolls) {
        RagdollController* f = ref.get();
        if (f == nullptr) continue;
        if (auto* enemy = f->GetComponent<EnemyController>()) {
            // The colour is drawn before the name; both leave their working copies.
            const engine::Color color = Draw(colors, ragdollColors, "colours", engine::Color::white());
            std::string name = Draw(names, ragdollNames, "names", std::string());
            // Covers an empty pool and also a blank entry inside one. The counter advances only
            // for fighters named here, so the numbers have no gaps.
            if (name.empty()) name = "Fighter " + std::to_string(++unnamed);
            SetEnemyProperties(enemy, name, color);
        } else if (auto* mesh = f->GetComponentInChildren<engine::SkinnedMeshRenderer>()) {
            // For a fighter without an EnemyController the colour flows the other way, from its
            // material into the field, so the podium dummy can be painted to match.
            if (engine::Material* m = mesh->material()) f->ragdollColor = m->color;
        }
    }
    // People who joined an earlier match play this one too.
    Couch::SeatAll();
}

// The mesh, material and label are optional, but the two fields are set regardless. A null enemy
// is ignored, which lets DropBoss pass its component lookup unchecked.
void GameManager::SetEnemyProperties(EnemyController* enemy, const std::string& enemyName, engine::Color enemyColor) {
    if (enemy == nullptr) return;
    if (auto* mesh = enemy->GetComponentInChildren<engine::SkinnedMeshRenderer>())
        if (engine::Material* m = mesh->material()) m->color = enemyColor;
    enemy->ragdollColor = enemyColor;
    if (auto* label = enemy->GetComponentInChildren<engine::Text>()) label->text = enemyName;
    enemy->ragdollName = enemyName;
}

void GameManager::SubstractRagdoll(RagdollController* controller) {
    if (controller == nullptr) return;
    // A fighter that still exists counts as the attacker, dead or not; one that is gone does not.
    if (RagdollController* killer = controller->attacker.get()) {
        // Read before the penalty below: a victim on 3 is worth 4 points and then drops to -97.
        // Taken afterwards, the same kill would give -96.
        const int points = controller->score + 1;
        killer->OnKilledAnEnemy(points);
        engine::Json kill{{"killer", killer->ragdollName},
                          {"killerId", killer->fighterId()},
                          {"victim", controller->ragdollName},
                          {"victimId", controller->fighterId()},
                          {"points", points}};
        if (Couch::anyJoined()) {
            kill["killerPlayer"] = Couch::PersonOf(killer);
            kill["victimPlayer"] = Couch::PersonOf(controller);
        }
        engine::Trace::Emit("kill", kill);
    }
    // The penalty and the re-rank come before the state check, because that check may end the
    // match and pick the winner from these scores.
    controller->score -= 100;
    CalculateRank();
    CheckGameState();
}

void GameManager::CalculateRank() {
    if (RankManager* rm = RankManager::instance.get()) rm->UpdateRank();
    if (Couch::anyJoined())
        if (UI* hud = UI::instance.get()) hud->ShowPeopleTally();
}

void GameManager::CheckGameState() {
    if (Couch::anyJoined()) {
        CheckTogether();
        return;
    }
    int dead = 0, fighters = 0;
    bool playerDead = false;
    for (auto& ref : ragdolls) {
        RagdollController* f = ref.get();
        if (f == nullptr) continue;
        ++fighters;
        if (!f->isDeath) continue;
        ++dead;
        if (f->GetComponent<PlayerController>() != nullptr) playerDead = true;
    }
    // Tested before the count of the dead, so if the player and the last opponent are both down by
    // now, the result is defeat.
    if (playerDead) {
        GameOver(false);
        return;
    }
    // Goes on only when at most one fighter is left standing. With four fighters, two dead gives 3
    // < 4 and play continues; three dead gives 4 < 4, which is false. A boss added to the list
    // makes it five, so the match then waits for a fourth death.
    if (dead + 1 < fighters) return;
    if (isBossSpawned_) {
        GameOver(true);
        return;
    }
    if (!boss.valid()) {
        // A scene without a boss template ends when its last ordinary fighter falls.
        engine::Debug::LogWarning("GameManager: no boss template; the match ends without a boss fight");
        GameOver(true);
        return;
    }
    DropBoss();
}

void GameManager::CheckTogether() {
    int peopleAlive = 0, aiAlive = 0;
    RagdollController* last = nullptr;
    for (auto& ref : ragdolls) {
        RagdollController* f = ref.get();
        if (f == nullptr || f->isDeath) continue;
        if (Couch::PersonOf(f) >= 0) {
            ++peopleAlive;
            last = f;
        } else {
            ++aiAlive;
        }
    }
    // Checked first, so a last person falling together with the last AI fighter is a defeat.
    if (peopleAlive == 0) {
        GameOver(false);
        return;
    }
    if (aiAlive > 0) return;
    if (!isBossSpawned_ && boss.valid()) {
        DropBoss();
        return;
    }
    // The boss is down (or there is none): the people fight on until one is left.
    if (peopleAlive > 1) return;
    // Must be set before GameOver, which calls ShowWinner at once. Exactly one person is alive
    // here, so `last` is that person.
    survivor_ = last;
    GameOver(true);
}

void GameManager::DropBoss() {
    isBossSpawned_ = true;
    const std::vector<Waypoint*> zones = engine::FindObjectsOfType<Waypoint>();
    // Without a waypoint the boss drops from above the world origin.
    engine::Vector3 drop = zones.empty() ? engine::Vector3::zero() : zones.front()->GetRandomRadius();
    drop.y += bossDropHeight;
    engine::GameObject* go = engine::Instantiate(boss);
    go->transform()->SetPosition(drop);
    auto* enemy = go->GetComponent<EnemyController>();
    boss_ = go->GetComponent<RagdollController>();
    // Being in the list is what makes the boss count in the state checks and in ByScore.
    if (boss_) ragdolls.push_back(boss_);
    // Drawn from the full pools, as Init's working copies are gone, so the boss may share a colour
    // or name with another fighter.
    const engine::Color color =
        ragdollColors.empty()
            ? engine::Color::white()
            : ragdollColors[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ragdollColors.size())))];
    const std::string name =
        ragdollNames.empty()
            ? std::string("Boss")
            : ragdollNames[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ragdollNames.size())))];
    SetEnemyProperties(enemy, name, color);
    if (boss_) engine::Trace::Emit("boss", engine::Json{{"name", boss_->ragdollName}, {"id", boss_->fighterId()}});

    if (UI* hud = UI::instance.get())
        if (hud->bossAlert) hud->bossAlert->SetActive(true);
    engine::Time::timeScale = 0.0f;
    alertFreezing_ = true;
    ArenaFeedback::Play(Tamsel::AudioList::Warning);
    // This delay has to run on real time: game time stands still at scale 0, and a scaled delay
    // would never end.
    Tamsel::Delegate::Schedule(this, bossAlertDuration, [this] { EndBossAlert(); });
}

// Sets the scale to 1 rather than to an earlier value. Clearing the flag keeps OnDisable and
// OnDestroy from resuming a second time.
void GameManager::EndBossAlert() {
    alertFreezing_ = false;
    engine::Time::timeScale = 1.0f;
    if (UI* hud = UI::instance.get())
        if (hud->bossAlert) hud->bossAlert->SetActive(false);
}

void GameManager::OnDisable() {
    // The alert's resume runs on this manager; once deactivated it never comes, so end it now.
    if (alertFreezing_ && !gameObject()->activeInHierarchy()) EndBossAlert();
}

// The time scale is global and would stay at 0 after this manager is gone. The HUD is left alone
// here.
void GameManager::OnDestroy() {
    if (alertFreezing_) {
        alertFreezing_ = false;
        engine::Time::timeScale = 1.0f;
    }
}

// The first verdict stands, though later deaths still change scores. ShowWinner runs before the
// trace because it sets `winner_`; on a defeat that is still the top scorer.
void GameManager::GameOver(bool isVictory) {
    if (isGameFinished_) return;
    ShowWinner();
    isGameFinished_ = true;
    RagdollController* w = winner_.get();
    engine::Json match{{"result", isVictory ? "victory" : "defeat"},
                       {"winner", w != nullptr ? w->ragdollName : std::string()}};
    if (Couch::anyJoined()) match["player"] = Couch::PersonOf(w);
    engine::Trace::Emit("match", match);
    if (isVictory) StartCoroutine(ZoomCamera());
    Tamsel::Delegate::Schedule(this, resultsDelay, [isVictory] {
        if (UIGameOver* results = UIGameOver::instance.get()) results->GameOver(isVictory);
    });
}

std::vector<RagdollController*> GameManager::ByScore() const {
    std::vector<RagdollController*> ordered;
    for (auto& ref : ragdolls)
        if (RagdollController* f = ref.get()) ordered.push_back(f);
    // The sort must be stable to keep the tie-break: scores 5, 7, 5 for A, B, C give B, A, C.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const RagdollController* a, const RagdollController* b) { return a->score > b->score; });
    return ordered;
}

void GameManager::ShowWinner() {
    UIGameOver* results = UIGameOver::instance.get();
    if (results != nullptr) results->LoadScoreResult();
    const std::vector<RagdollController*> ordered = ByScore();
    if (ordered.empty()) return;
    // A survivor takes the podium whatever the ranking says. The winner is stored before the
    // results screen is tested, so it is known even without one.
    RagdollController* w = survivor_ ? survivor_.get() : ordered.front();
    winner_ = w;
    if (results == nullptr) return;
    if (auto* mesh = results->dummyVictoryMesh.get())
        if (engine::Material* m = mesh->material()) m->color = w->ragdollColor;
    if (auto* label = results->dummyVictoryName.get()) label->text = "#1 " + w->ragdollName;
}

engine::Routine GameManager::ZoomCamera() {
    // Reduce motion (a setting): the camera keeps its view.
    if (Tamsel::PrefStore::HasKey("reduceMotion") && Tamsel::PrefStore::GetBool("reduceMotion", false)) co_return;
    float t = 0.0f;
    co_await engine::Wait::Seconds(1.0);
    engine::Camera* cam = engine::Camera::main();
    if (cam == nullptr) co_return;
    const float start = cam->fieldOfView;
    // The camera may be destroyed during the waits, so it is held by a Ref and tested again after
    // each one.
    engine::Ref<engine::Camera> camera(cam);
    // Step at the ends of frames only: the frame the pause ended in would otherwise count twice
    // (once now, once at its end), and the zoom would be a frame short of its second.
    co_await engine::Wait::EndOfFrame{};
    while (t < ZOOM_DUR) {
        t += engine::Time::deltaTime();
        if (!camera) co_return;
        // `t` is in seconds but serves directly as the blend fraction, which fits because ZOOM_DUR
        // is 1. From a view of 60 degrees, t = 0.5 gives 32.5.
        camera->fieldOfView = engine::Mathf::Lerp(start, zoomFieldOfView, t);
        co_await engine::Wait::EndOfFrame{};
    }
}

// Null before the drop and again once the boss object is destroyed.
EnemyController* GameManager::spawnedBoss() const {
    RagdollController* b = boss_.get();
    return b != nullptr ? b->GetComponent<EnemyController>() : nullptr;
}

}  // namespace Wobbet
