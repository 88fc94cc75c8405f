#include "game/PartyTools/UIClassic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/PartyTools/TouchItem.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Core/Array.h"
#include "game/Tamsel/Core/Bool.h"
#if HAVE_WOBBET_TAMSEL_ADS
#include "game/Tamsel/Ads/AdAssignment.h"
#endif

using engine::Input;
using engine::TouchPhase;

void UIClassic::Start() { ShufflingColor(); }

void UIClassic::Update() {
    UpdateUI();
    if (!isGameStarted) {
        UpdateTouch();
        UpdateTouchPair();
    }
}

void UIClassic::ShufflingColor() {
    std::vector<engine::Color> shuffled;
    shuffled.reserve(colors.size());
    while (!colors.empty()) {
        const int i = engine::Random::Range(0, static_cast<int>(colors.size()));
        shuffled.push_back(colors[static_cast<size_t>(i)]);
        colors.erase(colors.begin() + i);
    }
    colors = std::move(shuffled);
}

engine::Color UIClassic::ColorOf(int fingerId) const {
    if (colors.empty()) return engine::Color::white();
    const int n = static_cast<int>(colors.size());
    return colors[static_cast<size_t>(((fingerId % n) + n) % n)];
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
        item->NameAfter(touch.fingerId);
        item->SetColor(ColorOf(touch.fingerId));
        touchPairs[touch.fingerId] = TouchPair(touch.fingerId, item);
    }
}

void UIClassic::UpdateTouchPair() {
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
    StartCoroutine(StartCountdown());
}

void UIClassic::ResetGame() {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
#if HAVE_WOBBET_TAMSEL_ADS
    Tamsel::AdAssignment::ShowAds();
#endif
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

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
    lastId_ = -1;
    co_await engine::Wait::Seconds(0.1);

    while (duration_ > 0) {
        std::vector<TouchPair*> candidates = LivePairs(lastId_);
        // Circles cannot go during the countdown (touches are ignored), so two or more stay
        // live; should one vanish anyway, a lone circle may be highlighted again.
        if (candidates.empty()) candidates = LivePairs();
        if (candidates.empty()) break;
        TouchPair* chosen = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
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
    TouchPair* winner = finalists[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(finalists.size())))];
    for (TouchPair* pair : finalists) pair->touchItem->ShowResult();
    winner->touchItem->Select();

    isGameOver = true;
    Tamsel::Audio::Play(Tamsel::AudioList::GameOver, 1);
    engine::Trace::Emit("chooser", engine::Json{{"winner", winner->touchId}});
}
