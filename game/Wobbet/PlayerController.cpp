/*
 * Feeds the user's input into the fighter logic of RagdollController and adds feedback to its
 * hooks. Swings are read in Update and end in TryAttack, while walking is read in Rotate, which
 * the base calls from its physics step and which passes the stick to SteerBy. Couch decides which
 * devices belong to the user, so both paths ask it before accepting the keyboard or a pad. Most
 * overrides call the base version first and then react to the state it left.
 */
#include "game/Wobbet/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/Wobbet/ArenaFeedback.h"
#include "game/Wobbet/CameraController.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/UI.h"

namespace Wobbet {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

engine::Vector2 PlayerController::ReadStick() {
    if (auto* input = engine::Engine::current().GetSystem<engine::InputSystem>()) {
        // Keyboard set 1 and the touch stick are someone else's: the user walks with the pad alone.
        const bool keysTaken = Couch::KeysAreSomeoneElses();
        // A scripted value wins over every real device, but is skipped when the keys are someone
        // else's.
        if (!keysTaken)
            if (auto v = input->scriptedJoystick("Player")) return *v;
        // The user's pad: its left stick (or D-pad) walks, as the on-screen stick does.
        if (const engine::Gamepad* pad = input->pad(Couch::UserPad(*input)); pad && !input->gameInputBlocked()) {
            const Vector2 m = pad->move();
            // A pad at rest gives way to the on-screen stick below; if the keys are taken, its
            // zero is final.
            if (m.sqrMagnitude() > 0 || keysTaken) return m;
        }
        // Reached when no usable pad exists: the user stands still rather than follow a stick that
        // belongs to someone else.
        if (keysTaken) return Vector2(0, 0);
    }
    if (auto* stick = engine::Joystick::Get("Player")) return stick->Direction();
    return Vector2(0, 0);
}

void PlayerController::Awake() {
    RagdollController::Awake();
    instance = this;
}

void PlayerController::Start() {
    RagdollController::Start();
    myRot = transform()->rotation();
    // This name identifies the fighter in the trace that Death emits.
    ragdollName = "Player";
}

void PlayerController::Update() {
    AttackUpdate();
    // Test shortcut: the key I credits one kill worth one point, whatever the fighter's state.
    if (engine::Input::GetKeyDown(engine::KeyCode::I)) OnKilledAnEnemy(1);
}

void PlayerController::AttackUpdate() {
    if (isBeingAttacked || isWalkingUp) return;
    // Space and the mouse swing the user's fighter unless keyboard set 1 is someone else's.
    const bool keys = !Couch::KeysAreSomeoneElses();
    if (keys) MouseControl();
    if (engine::Input::GetKeyDown(engine::KeyCode::I)) TryAttack();
    // Space, or the user's pad's A or right trigger.
    const engine::InputSystem& in = engine::Input::system();
    const engine::InputActions& acts = in.actions();
    // The action can be pressed on any device, so the source is checked too: a swing on another
    // person's pad must not swing this fighter.
    if (!in.gameInputBlocked() && acts.down(engine::InputAction::Swing) &&
        ((keys && acts.downOn(engine::InputAction::Swing, engine::kKeyboardSource)) ||
         acts.downOn(engine::InputAction::Swing, Couch::UserPad(in))))
        TryAttack();
}

void PlayerController::MouseControl() {
    if (engine::Input::GetMouseButtonUp(0)) TryAttack();
}

void PlayerController::TouchControl() {
    const float now = engine::Time::realtimeSinceStartup();
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (touch.phase != engine::TouchPhase::Began) continue;
        if (now < lastClickTime + doubleClickInterval) {
            TryAttack();
            lastClickTime = now - 100.0f;
            return;
        }
        lastClickTime = now;
    }
}

void PlayerController::Attack() {
    if (isBeingAttacked || isWalkingUp) return;
    TryAttack();
}

void PlayerController::Move() {
    if (!footMotion) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::W)) footMotion->SetBool(WALK, true);
    if (engine::Input::GetKeyUp(engine::KeyCode::W)) footMotion->SetBool(WALK, false);
}

void PlayerController::Rotate() {
    // The heading stays fixed during a swing: SteerBy is not reached, and LateUpdate holds the yaw
    // at the last myRot.
    if (isAttacking || isBeingAttacked || isWalkingUp) return;
    SteerBy(ReadStick(), minStick);
}

void PlayerController::OnBeingAttacked() {
    if (identity) identity->SetActive(false);
    ArenaFeedback::Haptic();
    ArenaFeedback::Play(Tamsel::AudioList::BeingAttacked);
}

void PlayerController::OnAttackSuccess() {
    ArenaFeedback::Play(Tamsel::AudioList::Attack);
    ArenaFeedback::Haptic();
}

void PlayerController::OnAttackFailed() {
    ArenaFeedback::Play(Tamsel::AudioList::Swing);
}

void PlayerController::EnableRagdoll() {
    RagdollController::EnableRagdoll();
    // Runs when a swing ends and after getting up, so the marker hidden by OnBeingAttacked comes
    // back here.
    if (identity) identity->SetActive(true);
}

void PlayerController::Death() {
    // Taken before the base call, which sets isDeath; a repeated Death then skips the marker and
    // camera steps.
    const bool wasDead = isDeath;
    RagdollController::Death();
    if (wasDead) return;
    if (identity) identity->SetActive(false);
    // Together, the camera stays on the people still playing.
    if (Couch::anyJoined()) return;
    if (auto* cam = CameraController::instance.get()) cam->StopFollow();
}

void PlayerController::OnKilledAnEnemy(int points) {
    RagdollController::OnKilledAnEnemy(points);
    // The base call has already raised `killed`, so the alert includes this kill.
    if (auto* ui = UI::instance.get()) ui->AlertScore(killed);
}

}  // namespace Wobbet
