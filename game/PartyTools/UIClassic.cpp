/*
 * Runs a finger game from the touches to the drawn result. While no game runs, each frame makes
 * circles for new fingers and then moves or removes them, all through the `touchPairs` map.
 * StartGame sets `isGameStarted`, which stops those updates, seeds the dice and hands over to the
 * StartCountdown coroutine. The coroutine hops, draws from the circles still alive and either
 * picks one winner itself or passes them to ShowModeResult. Both ends set `isGameOver`, which
 * brings up the reset button; a countdown without enough circles calls Reset and returns to
 * waiting.
 */
#include "game/PartyTools/UIClassic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PartyTools/PartyColors.h"
#include "game/PartyTools/PickSeed.h"
#include "game/PartyTools/TouchItem.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Core/Array.h"
#include "game/Tamsel/Core/Bool.h"
#if HAVE_WOBBET_TAMSEL_ADS
#include "game/Tamsel/Ads/AdAssignment.h"
#endif

using engine::Input;
using engine::TouchPhase;

void UIClassic::Start() {
    ShufflingColor();
}

void UIClassic::Update() {
    // Refreshed in every state, since the reset button has to appear while `isGameStarted` is
    // still set.
    UpdateUI();
    if (!isGameStarted) {
        // New circles come first: UpdateTouch gives them no position, and UpdateTouchPair then
        // moves them under their fingers within the same frame.
        UpdateTouch();
        UpdateTouchPair();
    }
}

void UIClassic::ShufflingColor() {
    std::vector<engine::Color> shuffled;
    shuffled.reserve(colors.size());
    // Moves one random entry at a time out of `colors` until it is empty, so each entry is kept
    // exactly once. Range excludes its upper bound, which keeps the index valid.
    while (!colors.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(colors.size()));
        shuffled.push_back(colors[static_cast<size_t>(i)]);
        colors.erase(colors.begin() + i);
    }
    colors = std::move(shuffled);
}

engine::Color UIClassic::ColorOf(int fingerId) const {
    if (colors.empty()) return engine::Color::white();
    if (fingerId >= 0 && fingerId < static_cast<int>(colors.size())) return colors[static_cast<size_t>(fingerId)];
    return PartyColors::FarFrom(ColorsInUse());
}

std::vector<engine::Color> UIClassic::ColorsInUse() const {
    std::vector<engine::Color> used;
    for (const auto& [id, pair] : touchPairs)
        if (pair.touchItem && pair.touchItem->circle) used.push_back(pair.touchItem->circle->color);
    return used;
}

// A Fisher-Yates shuffle: position i swaps with a random position from 0 to i, hence the exclusive
// bound i + 1. An n of 0 or less gives an empty order.
std::vector<int> UIClassic::Shuffled(int n) {
    std::vector<int> order;
    for (int i = 0; i < n; ++i) order.push_back(i);
    for (int i = n - 1; i > 0; --i)
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(engine::Random::Range(0, i + 1))]);
    return order;
}

std::vector<int> UIClassic::DealTeams(int n, int teamCount) {
    teamCount = std::max(1, teamCount);
    std::vector<int> team(static_cast<size_t>(std::max(0, n)), 0);
    const std::vector<int> order = Shuffled(n);
    // Deals round the teams in shuffled order: five players and two teams give 0, 1, 0, 1, 0, so
    // three players in team 0 and two in team 1.
    for (int i = 0; i < n; ++i) team[static_cast<size_t>(order[static_cast<size_t>(i)])] = i % teamCount;
    return team;
}

void UIClassic::UpdateUI() {
    if (startBtn) startBtn->SetActive(Input::touchCount() >= 2 && !isGameStarted);
    if (startGroup) startGroup->SetActive(!isGameStarted);
    if (resetBtn) resetBtn->SetActive(isGameOver);
}

void UIClassic::UpdateTouch() {
    auto* eventSystem = engine::EventSystem::current();
    const std::vector<engine::Touch> touches = Input::touches();
    for (int i = static_cast<int>(touches.size()) - 1; i >= 0; --i) {
        const engine::Touch& touch = touches[static_cast<size_t>(i)];
        if (touchPairs.count(touch.fingerId)) continue;
        if (Tamsel::Array::IsPointerOverUIObject(eventSystem, touch.position)) continue;
        auto* item = engine::Instantiate<TouchItem>(touchItem, touchItemHolder ? touchItemHolder.get() : nullptr);
        if (!item) continue;
        // Named before SetColor, so that the parts switched there already carry the finger's
        // number in the trace.
        item->NameAfter(touch.fingerId);
        item->SetColor(ColorOf(touch.fingerId));
        if (colorBlindAid) item->SetMark(std::to_string(touch.fingerId + 1));
        // Stored after colouring, so ColorsInUse does not count the new circle's template colour,
        // while the next new finger in this loop does take this circle into account.
        touchPairs[touch.fingerId] = TouchPair(touch.fingerId, item);
    }
}

void UIClassic::UpdateTouchPair() {
    // One answer serves all touches of the frame: with the pointer over UI the circles stop
    // following, yet the Ended case still removes them.
    const bool pointerOverUI = Tamsel::Bool::IsPointerOverUIObject(engine::EventSystem::current());
    const std::vector<engine::Touch> touches = Input::touches();
    for (int i = static_cast<int>(touches.size()) - 1; i >= 0; --i) {
        const engine::Touch& touch = touches[static_cast<size_t>(i)];
        auto pair = touchPairs.find(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (pair != touchPairs.end() && !pointerOverUI && pair->second.touchItem)
                    pair->second.touchItem->transform()->SetPosition({touch.position.x, touch.position.y, 0});
                break;
            case TouchPhase::Ended:
                if (pair != touchPairs.end()) {
                    if (TouchItem* item = pair->second.touchItem) engine::Object::Destroy(item->gameObject());
                    touchPairs.erase(pair);
                }
                break;
            case TouchPhase::Canceled:
                break;  // the circle stays
        }
    }
}

void UIClassic::StartGame() {
    if (isGameStarted) return;
    if (Input::touchCount() < 2) return;
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
    isGameStarted = true;
    // Seeded before the coroutine starts, because the hops draw from the same dice as the result.
    seed_ = PickSeed::Begin();
    StartCoroutine(StartCountdown());
}

void UIClassic::ResetGame() {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
#if HAVE_WOBBET_TAMSEL_ADS
    Tamsel::AdAssignment::ShowAds();
#endif
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

// The pointers lead into map nodes, which stay put until their entry is erased, so use them only
// while no pair is removed.
std::vector<TouchPair*> UIClassic::LivePairs(int exceptId) {
    std::vector<TouchPair*> out;
    for (auto& [id, pair] : touchPairs)
        if (pair.touchItem && id != exceptId) out.push_back(&pair);
    return out;
}

bool UIClassic::IsPlayable() const {
    int live = 0;
    for (const auto& [id, pair] : touchPairs) live += pair.touchItem ? 1 : 0;
    return live > 1;
}

void UIClassic::Reset() {
    for (auto& [id, pair] : touchPairs)
        if (TouchItem* item = pair.touchItem) engine::Object::Destroy(item->gameObject());
    touchPairs.clear();
    isGameStarted = false;
}

engine::Routine UIClassic::StartCountdown() {
    duration_ = countdownDuration;
    step_ = kStep;
    co_await engine::Wait::Seconds(1);

    if (!IsPlayable()) {
        Reset();
        co_return;
    }
    for (TouchPair* pair : LivePairs()) pair->touchItem->SetTrigger(false);
    // Matches no finger id from 0 up, so the first hop may land on any circle.
    lastId_ = -1;
    co_await engine::Wait::Seconds(0.1);

    // With 5 s and steps of 0.6 s the hops start with 5, 4.4 and so on down to 0.2 left, nine in
    // all; the last one runs past the duration.
    while (duration_ > 0) {
        std::vector<TouchPair*> candidates = LivePairs(lastId_);
        // Circles cannot go during the countdown (touches are ignored), so two or more stay
        // live; should one vanish anyway, a lone circle may be highlighted again.
        if (candidates.empty()) candidates = LivePairs();
        if (candidates.empty()) break;
        TouchPair* chosen =
            candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
        lastId_ = chosen->touchId;
        const int chosenId = chosen->touchId;
        chosen->touchItem->Highlight(true);
        Tamsel::Audio::Play(Tamsel::AudioList::ClockSound, 1);
        co_await engine::Wait::Seconds(step_);
        // Pairs are only looked up again by id: the map may not be touched meanwhile, but the
        // circle may have gone.
        if (auto it = touchPairs.find(chosenId); it != touchPairs.end() && it->second.touchItem)
            it->second.touchItem->Highlight(false);
        duration_ -= step_;
    }
    co_await engine::Wait::Seconds(step_);

    std::vector<TouchPair*> finalists = LivePairs();
    if (finalists.empty()) {
        Reset();  // nobody left to choose: back to waiting rather than stuck without a reset button
        co_return;
    }
    if (seedText && seed_) seedText->text = PickSeed::Line(seed_);
    // A single finalist takes the one-winner path in every mode, since ShowModeResult needs at
    // least two.
    if (mode != Mode::OneWinner && finalists.size() > 1) {
        ShowModeResult(finalists);
        co_return;
    }
    // A fresh draw over all finalists: the circle lit last has no better chance than the others.
    TouchPair* winner = finalists[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(finalists.size())))];
    // Everybody gets the loser look first and Select then hides it on the winner, so this order
    // matters.
    for (TouchPair* pair : finalists) pair->touchItem->ShowResult();
    winner->touchItem->Select();

    isGameOver = true;
    Tamsel::Audio::Play(Tamsel::AudioList::GameOver, 1);
    engine::Trace::Emit("chooser", engine::Json{{"winner", winner->touchId}});
}

// Needs at least two finalists: with fewer, the clamps below would get a lower bound above the
// upper one. Three circles with five wanted winners give two winners, so somebody loses.
void UIClassic::ShowModeResult(const std::vector<TouchPair*>& finalists) {
    const int n = static_cast<int>(finalists.size());
    engine::Json result;
    if (mode == Mode::Winners) {
        // Distinct winners, each drawn uniformly from those not drawn yet.
        const int k = std::clamp(winnersWanted, 1, n - 1);
        std::vector<TouchPair*> pool = finalists;
        engine::Json ids = engine::Json::array();
        for (TouchPair* pair : finalists) pair->touchItem->ShowResult();
        for (int i = 0; i < k; ++i) {
            const int j = engine::Random::Range(0, static_cast<int>(pool.size()));
            TouchPair* w = pool[static_cast<size_t>(j)];
            // Taking the drawn pair out of the pool keeps a circle from winning twice.
            pool.erase(pool.begin() + j);
            w->touchItem->Select();
            ids.push_back(w->touchId);
        }
        result = {{"winner", ids[0]}, {"mode", "winners"}, {"winners", ids}};
    } else if (mode == Mode::Teams) {
        const int t = std::clamp(teams, 2, n);
        const std::vector<int> team = DealTeams(n, t);
        engine::Json lists = engine::Json::array();
        for (int i = 0; i < t; ++i) lists.push_back(engine::Json::array());
        for (int i = 0; i < n; ++i) {
            const int at = team[static_cast<size_t>(i)];
            TouchItem* item = finalists[static_cast<size_t>(i)]->touchItem;
            if (!teamColors.empty()) item->Recolor(teamColors[static_cast<size_t>(at) % teamColors.size()]);
            item->SetMark(std::string(1, static_cast<char>('A' + at)));
            lists[static_cast<size_t>(at)].push_back(finalists[static_cast<size_t>(i)]->touchId);
        }
        // Team 0 has a member in every deal because dealing begins there; `winner` is its member
        // with the lowest finger id, as the finalists come in id order.
        result = {{"winner", lists[0][0]}, {"mode", "teams"}, {"teams", lists}};
    } else {
        const std::vector<int> order = Shuffled(n);
        engine::Json ids = engine::Json::array();
        // `order` maps a place to a finalist: 2, 0, 1 puts the third finalist first, marked 1 and
        // shown as the winner.
        for (int place = 0; place < n; ++place) {
            TouchPair* p = finalists[static_cast<size_t>(order[static_cast<size_t>(place)])];
            p->touchItem->SetMark(std::to_string(place + 1));
            if (place == 0) p->touchItem->Select();
            ids.push_back(p->touchId);
        }
        result = {{"winner", ids[0]}, {"mode", "order"}, {"order", ids}};
    }
    isGameOver = true;
    Tamsel::Audio::Play(Tamsel::AudioList::GameOver, 1);
    engine::Trace::Emit("chooser", result);
}
