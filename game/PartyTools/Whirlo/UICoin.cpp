/*
 * Turns a click, key or pad press into a coin flip in two stages: Flip draws and counts the face
 * at once, and a scheduled Land reveals it. The isFlipping flag spans both stages, so flips cannot
 * overlap, and the tallies on screen lag the record until the landing.
 */
#include "game/PartyTools/Whirlo/UICoin.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Core/Bool.h"
#include "game/Tamsel/Core/Delegate.h"
#if HAVE_WOBBET_TAMSEL_ADS
#include "game/Tamsel/Ads/AdAssignment.h"
#endif

namespace Whirlo {

void UICoin::Start() {
    LoadData();
}

namespace {
bool PadPressed() {
    const engine::InputSystem& in = engine::Input::system();
    if (in.gameInputBlocked()) return false;
    for (const engine::Gamepad& pad : in.pads())
        if (pad.buttonDown(engine::PadButton::A)) return true;
    return false;
}
}  // namespace

void UICoin::Update() {
    // Only the mouse goes through FlipCoin's pointer test. A click also uses up the frame: keys
    // pressed in it are not looked at, even when the click was over a UI element.
    if (engine::Input::GetMouseButtonDown(0)) {
        FlipCoin();
    } else if (engine::Input::GetKeyDown(engine::KeyCode::Space) ||
               engine::Input::GetKeyDown(engine::KeyCode::Return) || PadPressed()) {
        // Space, Return and a pad's A flip, unless the keyboard focus shows (they press it then).
        const engine::EventSystem* es = engine::EventSystem::current();
        if (!es || !es->focus().ringVisible()) Flip();
    }
}

void UICoin::LoadData() {
    const Data* data = Data::instance();
    if (spinResult0) spinResult0->text = std::to_string(data->result0);
    if (spinResult1) spinResult1->text = std::to_string(data->result1);
}

void UICoin::FlipCoin() {
    if (Tamsel::Bool::IsPointerOverUIObject(engine::EventSystem::current())) return;
    Flip();
}

void UICoin::Flip() {
    if (isFlipping) return;
    if (sparkEffect) sparkEffect->Stop();
#if HAVE_WOBBET_TAMSEL_ADS
    Tamsel::AdAssignment::ShowAds();
#endif
    Tamsel::Audio::Play(Tamsel::AudioList::CoinFlip, 1);
    isFlipping = true;

    // Must precede the draw, or a re-seed here would not affect this flip.
    if (beforeDraw) beforeDraw();
    const int r = engine::Random::Range(0, 2);
    Data* data = Data::instance();
    if (r == 1)
        ++data->result1;
    else
        ++data->result0;
    if (onDrawn) onDrawn(r);

    if (coinAnimator) {
        coinAnimator->SetTrigger("FlipCoin");
        coinAnimator->SetInteger("CoinId", r);
    }
    // The lambda carries its own copy of the drawn face, so the landing reports the one already
    // counted above.
    Tamsel::Delegate::Schedule(this, delayResultShow, [this, r] { Land(r); });
}

void UICoin::Land(int r) {
    if (r == 1 && sparkEffect) sparkEffect->Play();
    LoadData();
    Tamsel::Audio::Play(Tamsel::AudioList::GameOver2, 1);
    if (impactEffect) impactEffect->Restart();
    // Cleared before onLanded, so the handler already finds the coin free for another flip.
    isFlipping = false;
    engine::Trace::Emit("coin", engine::Json{{"face", r}});
    if (onLanded) onLanded(r);
}

}  // namespace Whirlo
