/*
 * Runs one wheel spin in stages driven from Update. Spin applies a random torque and notes the
 * time; UpdateSpinVelc waits out the free run, raises the drag and calls CalculateResult once the
 * wheel is slow; a coroutine then picks the sector, eases the wheel onto it and opens the panel.
 * Two flags, isSpinning and isCalculatingResult, keep a stage from starting twice.
 */
#include "game/PartyTools/Whirlo/UISpin.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Tamsel/Core/Int.h"
#if HAVE_WOBBET_TAMSEL_ADS
#include "game/Tamsel/Ads/AdAssignment.h"
#endif

namespace Whirlo {

using engine::Time;

void UISpin::Validate() const {
    if (spinResults.empty()) throw std::invalid_argument("UISpin.spinResults: at least one label is needed");
    if (resultColors.size() < spinResults.size())
        throw std::invalid_argument("UISpin.resultColors: " + std::to_string(resultColors.size()) + " colours for " +
                                    std::to_string(spinResults.size()) + " labels");
    if (sectorCount < 1 || sectorCount > 360)
        throw std::invalid_argument("UISpin.sectorCount: " + std::to_string(sectorCount) + " is not within 1..360");
    // The comparisons are negated so that a NaN bound, for which each comparison is false, is
    // refused as well.
    if (!(minForce >= 0) || !(maxForce >= minForce))
        throw std::invalid_argument("UISpin.minForce/maxForce: the torque range must satisfy 0 <= min <= max");
}

void UISpin::Start() {
    if (spinBtn) spinBtn->onClick.AddListener([this] { Spin(); });
    if (spinResult) spinResult->SetActive(false);
}

void UISpin::Update() {
    UpdateSpinVelc();
    UpdateSpinSound();
}

void UISpin::Spin() {
    // The button hides itself at the first press; a second call (a key, a script) changes nothing.
    if (isSpinning || !spinBody) return;
    // Runs before both draws below, so a re-seed governs the size and the direction of the torque.
    if (onSpin) onSpin();
    float torque = engine::Random::Range(minForce, maxForce);
    if (engine::Random::Range(0, 2) == 0) torque = -torque;

    if (spinSound) spinSound->Play();
    t_ = 0;
    if (spinBtn) spinBtn->gameObject()->SetActive(false);

    startSpinTime_ = Time::realtimeSinceStartup();
    spinBody->SetAngularDrag(minAngular);
    isSpinning = true;
    // A negative torque makes the angle fall. The direction is kept for ResultIndex, which picks
    // the boundary below or above by it.
    clockWise_ = torque < 0;

    // An impulse turns the wheel at once, so the sound started above is not stopped by this
    // frame's speed check before the next physics step.
    spinBody->AddTorque(torque, engine::ForceMode2D::Impulse);
    spinTime_ = Time::realtimeSinceStartup();
}

void UISpin::Restart() {
    Tamsel::Audio::Play(Tamsel::AudioList::Btn, 1);
#if HAVE_WOBBET_TAMSEL_ADS
    Tamsel::AdAssignment::ShowAds();
#endif
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
}

void UISpin::UpdateSpinVelc() {
    if (!isSpinning || isCalculatingResult || !spinBody) return;
    const float now = Time::realtimeSinceStartup();
    if (now < spinTime_ + fastDur) return;
    if (std::fabs(spinBody->angularVelocity()) <= kStopSpeed) CalculateResult();
    if (now >= startSpinTime_ + fastDur) {
        t_ += Time::deltaTime();
        // The drag follows the game time counted in t_: 0.5 s into braking it is 0.1 + 0.9 x 0.5 =
        // 0.55, and from 1 s on it stays at 1.0.
        spinBody->SetAngularDrag(engine::Mathf::Lerp(minAngular, maxAngular, engine::Mathf::Clamp01(t_)));
    }
}

void UISpin::UpdateSpinSound() {
    if (!spinBody || !spinSound) return;
    const float w = spinBody->angularVelocity();
    if (std::fabs(w) >= kSoundSpeed && !spinSound->isPlaying()) spinSound->Play();
    if (std::fabs(w) < kSoundSpeed && spinSound->isPlaying()) spinSound->Stop();
    // The absolute value makes both directions sound alike: 500 degrees per second feeds 0.5 to
    // the curve, whose output is then spread over the pitch limits.
    spinSound->SetPitch(engine::Mathf::Lerp(minPitch, maxPitch, pitchEase.Evaluate(std::fabs(w / matchPitchVelocity))));
}

int UISpin::ResultIndex(float z, bool clockWise, int labelCount, float* targetAngle, int sectors) {
    const float sector = 360.0f / static_cast<float>(std::max(1, sectors));
    const float rem = std::fmod(z, sector);
    // With 12 sectors and z = 100 the remainder is 10: clockwise the target is 90 (index 3),
    // otherwise 120 (index 4).
    const float target = clockWise ? z - rem : z - rem + sector;
    if (targetAngle) *targetAngle = target;
    // Rounding absorbs the float error of widths such as 360 / 7. Going forward from 350 the
    // target is 360 and the index 12, which wraps to 0 with 12 labels while the target angle stays
    // 360.
    int index = Tamsel::Int::round(target / sector);
    if (index >= labelCount) index = 0;
    return index;
}

void UISpin::CalculateResult() {
    if (isCalculatingResult) return;
    isCalculatingResult = true;
    StartCoroutine(CalculateSpinResult());
}

engine::Routine UISpin::CalculateSpinResult() {
    engine::Transform* wheel = spinBody->transform();
    const float z = wheel->localEulerAngles().z;
    float target = 0;
    const int index = ResultIndex(z, clockWise_, static_cast<int>(spinResults.size()), &target, sectorCount);
    const auto at = static_cast<size_t>(index);
    if (resultColor && at < resultColors.size()) resultColor->color = resultColors[at];
    // A copy owned by the coroutine, so the text handed to onResult is the one shown, even if
    // spinResults changes during the snap.
    const std::string label = at < spinResults.size() ? spinResults[at] : std::string();
    if (spinResultText) spinResultText->text = label;

    // Takes away the remaining spin, which would otherwise go on turning the wheel while the snap
    // sets its rotation.
    spinBody->SetAngularVelocity(0);
    const engine::Quaternion from = wheel->localRotation();
    const engine::Quaternion to = engine::Quaternion::AngleAxis(target, engine::Vector3::forward());
    // At the end of each frame one step of the eased snap; the step that reaches or passes 1
    // is still applied, and the panel opens at the resume after it.
    float t = 0;
    while (t < 1) {
        co_await engine::Wait::EndOfFrame{};
        // Frames of 0.2 s give 0.4, 0.8 and 1.2, so endEase can be evaluated past 1.
        t += Time::deltaTime() / kSnapDuration;
        if (engine::Transform* w = spinBody ? spinBody->transform() : nullptr)
            w->SetLocalRotation(engine::Quaternion::Slerp(from, to, endEase.Evaluate(t)));
    }
    co_await engine::Wait::EndOfFrame{};

    Tamsel::Audio::Play(Tamsel::AudioList::GameOver1, 1);
    if (spinSound) spinSound->Stop();
    if (spinResult) spinResult->SetActive(true);
    engine::Trace::Emit("spin", engine::Json{{"index", index}, {"label", label}});
    // Comes last, so a listener such as SpinnerRound adds to a panel that is already open and
    // filled.
    if (onResult) onResult(index, label);
}

}  // namespace Whirlo
