#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class CapsuleCollider;
class HingeJoint;
class Rigidbody;
class SphereCollider;
class Transform;
}  // namespace engine

namespace Wobbet {

class Crown;

/// The root of every arena fighter: a humanoid ragdoll (root body + capsule, bones on hinge
/// joints) posed by two animators while it stands, thrown around by physics while it is down.
///
/// It walks (subclasses set the root velocity along the facing), swings (the attack clip's
/// events `DisableRagdoll`, `AttackCallback`, `EnableRagdoll`), goes limp when hit by a fighter
/// (`BeingAttack`) or a hazard (`AddForceExternal`), gets up after lying still on ground for at
/// least `minHitDur` seconds of real time, dies when its feet or head touch a collider tagged
/// "Finish", and grows with every kill.
///
/// Content contract: the root carries this component, a Rigidbody, a CapsuleCollider and an
/// AttackablePath; it stands with a roll of −90° (every heading is Euler(x, yaw, −90)) at a local
/// scale of about 2.6, its origin about 0.8 above the floor; every collider of the fighter is on
/// layer 9 (never 0 or 1, which the ground probes query); the first SphereCollider in the
/// hierarchy is the reach of the blow (a trigger at the fist).
///
/// Not instantiable by itself: the user's fighter is a PlayerController, the AI an EnemyController.
class RagdollController : public engine::Behaviour {
public:
    // ---- scene-set fields (the code never writes them) ----
    /// Walking speed along the facing, units per second.
    float moveVelocity = 2.0f;
    /// Head bone: centre of the head's kill-zone probe.
    engine::Ref<engine::Transform> head;
    /// Walk-cycle animator; bool parameter "Walking".
    engine::Ref<engine::Animator> footMotion;
    /// Pose and swing animator; bool parameter "Attacking". Its attack clip calls the three events.
    engine::Ref<engine::Animator> characterMotion;

    // ---- state other parts of the arena read or write ----
    /// Dead; set once, never cleared.
    bool isDeath = false;
    /// Display name ("Player" for the user's fighter).
    std::string ragdollName;
    /// Leaderboard position, 0 = first.
    int rank = 0;
    /// Body colour shown on the leaderboard and results.
    engine::Color ragdollColor = engine::Color::white();
    /// First Crown in the hierarchy; hidden at start, shown by the leaderboard.
    engine::Ref<Crown> crown;
    /// Kills so far.
    int killed = 0;
    /// Match score.
    int score = 0;
    /// The fighter credited if this one dies now (set by a blow, cleared by a hazard push and by
    /// getting up).
    engine::Ref<RagdollController> attacker;

    static constexpr const char* WALK = "Walking";
    static constexpr const char* WALK_DIR = "WalkDirection";
    static constexpr const char* ATTACK = "Attacking";
    static constexpr const char* GROUND_TAG = "GameController";
    static constexpr const char* FINISH_TAG = "Finish";
    /// Seconds; declared, read by nothing.
    static constexpr float ATTACKING_DUR = 0.7f;
    /// Shortest knock-down, seconds of real time since the last hit.
    static constexpr float minHitDur = 1.0f;
    /// Layer masks of the probes.
    static constexpr int GroundMask = 3;     ///< layers 0 and 1: ground, ramps, kill zones
    static constexpr int FighterLayer = 9;   ///< every collider of a fighter
    static constexpr int FighterMask = 1 << 9;

    // ---- operations ----
    /// Attack clip event at the moment of impact: every other fighter's root capsule inside the
    /// reach sphere gets `BeingAttack(this)`.
    void AttackCallback();
    /// Attack clip event at the start of the swing: the root body freezes (unless down).
    virtual void DisableRagdoll();
    /// Attack clip event at the end of the swing (and the last step of getting up).
    virtual void EnableRagdoll();
    /// A blow from `attacker` (never ignored, also while down): limp, remembers the attacker,
    /// restarts the knock-down clock and throws every bone along the attacker's forward.
    void BeingAttack(RagdollController* attacker);
    /// A hazard push (ignored while down; clears the kill credit): `direction` is scaled per axis
    /// by GameConfig.obstacleForce and applied to every bone at `origin`.
    void AddForceExternal(engine::Vector3 origin, engine::Vector3 direction);
    /// A hazard kill (the hole): Death().
    void ExternalDeath();
    /// Kill reward: grows by GameConfig.bonusSizePerKill on every axis (joints keep their
    /// authored anchors), one more kill, `score` more points.
    virtual void OnKilledAnEnemy(int score);
    /// Multiplier of blows this fighter receives (1; the boss 0.5).
    virtual float forceMultipler() const { return 1.0f; }
    /// Whether this fighter gives audio feedback (the user's fighter). Read by nothing.
    virtual bool isEnableAudio() const { return false; }

    // ---- read-outs (tests, autopilot, other arena parts) ----
    /// Knocked down: limp and driven by physics.
    bool beingAttacked() const { return isBeingAttacked; }
    /// The getting-up routine runs.
    bool walkingUp() const { return isWalkingUp; }
    /// A swing is under way.
    bool attacking() const { return isAttacking; }
    /// Real time since start-up of the last hit, seconds.
    float lastHit() const { return lastHitTime; }
    /// The heading the fighter keeps (its yaw is restored every frame while standing).
    engine::Quaternion heading() const { return myRot; }
    /// The root body (null before Start).
    engine::Rigidbody* rootBody() const;
    /// The reach sphere (null before Start).
    engine::SphereCollider* reachSphere() const;
    /// Every rigid body of the fighter, root first (empty before Start).
    const std::vector<engine::Ref<engine::Rigidbody>>& bodies() const { return ragdolls; }
    /// Every hinge joint of the fighter (empty before Start).
    const std::vector<engine::Ref<engine::HingeJoint>>& joints() const { return hjs; }
    /// The identifier the trace names this fighter by: its root object's instance id.
    std::uint64_t fighterId() const;

    /// The force a blow puts on every bone of its victim: the attacker's forward ×
    /// (1 + GameConfig.bonusForcePerKill % per attacker kill), scaled per axis by
    /// GameConfig.attackForce, × the victim's forceMultipler.
    static engine::Vector3 BlowForce(engine::Vector3 attackerForward, int attackerKills, float victimMultiplier);

    /// Probe radius for a vertical scale s: Lerp(0.4, 1.25, (s − 2.6) / 5.2).
    static float ProbeRadius(float s);
    /// Depth of the feet probe below the root: Lerp(0.4, 0.8, (s − 2.6) / 2.6).
    static float FeetProbeDepth(float s);
    /// Depth of the getting-up probe below the root: Lerp(0.4, 1.9, (s − 2.6) / 5.2).
    static float GroundProbeDepth(float s);

protected:
    RagdollController() = default;

    // Lifecycle. Subclasses call the base first.
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Virtual operations, in slot order after Start.
    virtual void Move() {}
    virtual void TryAttack();
    virtual void Rotate() {}
    virtual void OnBeingAttacked() {}
    virtual void ApplyGravity();
    virtual void Death();
    virtual void WakeUp();
    virtual void OnAttackSuccess() {}
    virtual void OnAttackFailed() {}
    virtual void ResumeMove();
    virtual void StopMove();

    /// Ramp help while walking: SlopeUp() then SlopeDown().
    void SlopeUpdate();
    /// Restores every hinge joint's authored anchors (after a rescale).
    void UpdateAnchor();
    /// Walks along `stick` as seen from the main camera (turns to it at once), or stops walking
    /// when it rests (below `minStick`): how a person steers a fighter.
    void SteerBy(engine::Vector2 stick, float minStick);

    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Ref<engine::Rigidbody> body;
    bool isBeingAttacked = false;
    bool isWalkingUp = false;
    /// Knocked down by a hazard push and not up again since (the death trace's cause).
    bool pushedByHazard = false;
    engine::Ref<engine::SphereCollider> overlapSphere;
    engine::Quaternion myRot = engine::Quaternion::identity();
    bool isAttacking = false;

private:
    friend struct FighterTestAccess;

    void SlopeUp();
    void SlopeDown();
    void CreateBlood(engine::Vector3 position);
    engine::Routine ResetPose();
    engine::Routine IWaitForStopAttack();
    /// Makes every bone limp and throws it with `force` at `point`.
    void GoLimp(engine::Vector3 force, engine::Vector3 point);

    std::vector<engine::Ref<engine::Rigidbody>> ragdolls;
    std::vector<engine::Vector3> anchor;
    std::vector<engine::Vector3> connectedAnchor;
    std::vector<engine::Ref<engine::HingeJoint>> hjs;
    float lastHitTime = 0.0f;
    /// Scaled time at which the current swing was asked for (see the swing watchdog).
    double attackStartTime = 0.0;
    bool isAttackingRoutine = false;
};

}  // namespace Wobbet
