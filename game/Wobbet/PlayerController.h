#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/Wobbet/RagdollController.h"

namespace Wobbet {

/// The user's fighter: steered by the on-screen joystick "Player" as seen from the main camera,
/// swung by a pointer release (a tap), the key I or the HUD's attack button. Adds the user-facing
/// feedback: sounds, haptic pulses, hiding the identity marker while down or dead, stopping the
/// camera on death and the HUD's kill alert. Exactly one fighter of a scene carries it.
class PlayerController : public RagdollController {
public:
    /// Identity marker object; hidden while the fighter is down or dead.
    engine::Ref<engine::GameObject> identity;
    /// The user's fighter of the current scene (set by its creation hook; nothing clears it, so it
    /// reads null once that scene is gone).
    static inline engine::Ref<PlayerController> instance;
    /// Window of the double-tap detector TouchControl, seconds.
    static constexpr float doubleClickInterval = 0.2f;
    /// Stick deflections below this (squared length 0.01) do not walk.
    static constexpr float minStick = 0.1f;

    /// The HUD's attack button: TryAttack() unless down or getting up.
    void Attack();
    void OnKilledAnEnemy(int score) override;
    bool isEnableAudio() const override { return true; }
    void DisableRagdoll() override { RagdollController::DisableRagdoll(); }
    void EnableRagdoll() override;

    /// The stick value the fighter steers by this step: the joystick "Player" (scripted value
    /// first, then the on-screen stick), (0, 0) when there is none.
    static engine::Vector2 ReadStick();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Move() override;
    void Rotate() override;
    void OnBeingAttacked() override;
    void Death() override;
    void OnAttackSuccess() override;
    void OnAttackFailed() override;

private:
    /// A double tap within doubleClickInterval swings. Declared, wired to no hook.
    void TouchControl();
    /// A pointer release this frame swings.
    void MouseControl();
    void AttackUpdate();

    float lastClickTime = 1.0f;
};

}  // namespace Wobbet
