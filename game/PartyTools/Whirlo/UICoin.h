#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/Tamsel/File/UICoinData.h"

namespace engine {
class Animator;
class ParticleSystem;
class Text;
class TweenAnimation;
}  // namespace engine

namespace Whirlo {

/// The coin flip: every tap on the screen outside UI elements flips the coin (the coin is no UI
/// ray-cast target, so a tap on it flips too). The face is drawn at the tap and counted at once in
/// the save record `UICoin::Data`; the coin's animator gets the trigger "FlipCoin" and the integer
/// "CoinId" and plays a flip that lands on that face. `delayResultShow` seconds of real time
/// later the landing refreshes the tallies on screen, plays the sparks (face 1), the `GameOver2`
/// sound and the impact tween, and writes a `coin` trace event {face}. Taps during a flip are
/// ignored. Space or Return flips too (a key is no touch, so it flips wherever the pointer is).
class UICoin : public engine::Behaviour {
public:
    using Data = UICoinData;

    /// Seconds of real time from the tap to the landing (default 2).
    float delayResultShow = 2.0f;
    /// Shows the tally of face 0.
    engine::Ref<engine::Text> spinResult0;
    /// Shows the tally of face 1.
    engine::Ref<engine::Text> spinResult1;
    /// Plays the flip; parameters trigger "FlipCoin" and integer "CoinId".
    engine::Ref<engine::Animator> coinAnimator;
    /// Restarted at each landing.
    engine::Ref<engine::TweenAnimation> impactEffect;
    /// Optional: stopped at each flip, played at a landing on face 1.
    engine::Ref<engine::ParticleSystem> sparkEffect;
    /// A flip is under way; taps are ignored.
    bool isFlipping = false;
    /// Called at a flip before its face is drawn (a pick may re-seed the dice here).
    std::function<void()> beforeDraw;
    /// Called with the face as soon as it is drawn, and again at the landing.
    std::function<void(int face)> onDrawn, onLanded;

    /// The tallies of the record shown as decimal integers.
    void LoadData();
    /// The tap's flip: nothing while flipping or while the pointer is over a UI element.
    void FlipCoin();

protected:
    void Start() override;
    void Update() override;

private:
    void Flip();
    void Land(int r);
};

}  // namespace Whirlo
