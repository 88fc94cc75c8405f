/*
 * Runs a fighter through standing, swinging, lying limp, getting up and dying, with the flags
 * isAttacking, isBeingAttacked, isWalkingUp and isDeath deciding which calls take effect.
 * TryAttack starts a swing, and events of the clip call DisableRagdoll, AttackCallback and
 * EnableRagdoll. A blow or a hazard ends in GoLimp; ApplyGravity then waits for the body to rest
 * on ground and calls WakeUp, whose ResetPose routine restores the standing state. The same probes
 * call Death when the feet or head touch ground tagged as the finish. Death can remove the
 * fighter, so callers check a Ref to themselves before going on.
 */
#include "game/Wobbet/RagdollController.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/Tamsel/Core/Delegate.h"
#include "game/Tamsel/Pool/Pool.h"
#include "game/Tamsel/Pool/PoolManager.h"
#include "game/Wobbet/ArenaFeedback.h"
#include "game/Wobbet/AttackablePath.h"
#include "game/Wobbet/Crown.h"
#include "game/Wobbet/DebugDrawQueue.h"
#include "game/Wobbet/GameConfig.h"
#include "game/Wobbet/GameManager.h"
#include "game/Wobbet/Slope.h"

namespace Wobbet {

using engine::Color;
using engine::Mathf;
using engine::Quaternion;
using engine::RigidbodyConstraints;
using engine::Vector3;

namespace {

/// The pool that holds copies of an effect template, if the Pool asset has one for it.
bool PooledEffect(const std::string& name, Tamsel::PoolList& key) {
    for (Tamsel::PoolList k : {Tamsel::PoolList::AttackImpact, Tamsel::PoolList::PropsImpact}) {
        if (Tamsel::PoolListName(k) != name) continue;
        key = k;
        // A known name still yields false while the manager or that pool is absent, and
        // SpawnEffect then makes a new copy instead.
        return Tamsel::PoolManager::instance && Tamsel::Pool::Has(k);
    }
    return false;
}

/// Shows a template at a world position for `lifetime` seconds (scaled time; when > 0): a pooled
/// copy handed back to its pool afterwards where the pool has one, else a new copy destroyed then.
void SpawnEffect(const TemplateRef& ref, Vector3 position, float lifetime) {
    if (!ref.assigned()) return;
    Tamsel::PoolList key;
    // An effect without a lifetime never takes a pooled copy, since nothing would hand it back.
    if (lifetime > 0.0f && PooledEffect(ref.name, key)) {
        engine::Ref<engine::GameObject> go = Tamsel::Pool::GetPool(key, position, Quaternion::identity())->gameObject();
        // The pool manager owns the wait, so the copy is returned even if the fighter that caused
        // the effect has gone by then.
        Tamsel::Delegate::ScheduleWithTimeScaled(Tamsel::PoolManager::instance, lifetime, [go] {
            if (go) go->SetActive(false);
        });
        return;
    }
    engine::Prefab prefab = ref.get();
    if (!prefab) return;
    engine::GameObject* go = engine::Instantiate(prefab, position, Quaternion::identity());
    if (lifetime > 0.0f) engine::Object::Destroy(go, lifetime);
}

float RealNow() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

// ---- probes ----

float RagdollController::ProbeRadius(float s) { return Mathf::Lerp(0.4f, 1.25f, (s - 2.6f) / 5.2f); }
// A height scale of 2.6 gives 0.4, 3.9 gives 0.6 and 5.2 gives 0.8.
float RagdollController::FeetProbeDepth(float s) { return Mathf::Lerp(0.4f, 0.8f, (s - 2.6f) / 2.6f); }
float RagdollController::GroundProbeDepth(float s) { return Mathf::Lerp(0.4f, 1.9f, (s - 2.6f) / 5.2f); }

Vector3 RagdollController::BlowForce(Vector3 forward, int kills, float multiplier) {
    const auto& cfg = GameConfig::Get();
    // The bonus is a percentage per kill: with a bonus of 10, three kills multiply the blow by
    // 1.3.
    const Vector3 f = forward * (cfg.bonusForcePerKill * static_cast<float>(kills) / 100.0f + 1.0f);
    // Scale multiplies axis by axis in world space, so attackForce.y adds lift only when `forward`
    // itself has a vertical part.
    return Vector3::Scale(f, cfg.attackForce) * multiplier;
}

engine::Rigidbody* RagdollController::rootBody() const { return body.get(); }
engine::SphereCollider* RagdollController::reachSphere() const { return overlapSphere.get(); }
std::uint64_t RagdollController::fighterId() const { return gameObject()->GetInstanceID(); }

// ---- set-up ----

void RagdollController::Awake() {
    // The attack clip's events reach us through the animator that plays it.
    engine::GameObject* animObject = characterMotion ? characterMotion->gameObject() : gameObject();
    // The lambdas make virtual calls, so an event runs a subclass's override, such as
    // PlayerController::EnableRagdoll.
    engine::AnimationEvents::ExposeOn(animObject, this, "DisableRagdoll", [this] { DisableRagdoll(); });
    engine::AnimationEvents::ExposeOn(animObject, this, "AttackCallback", [this] { AttackCallback(); });
    engine::AnimationEvents::ExposeOn(animObject, this, "EnableRagdoll", [this] { EnableRagdoll(); });
}

void RagdollController::Start() {
    hjs.clear();
    for (auto* j : GetComponentsInChildren<engine::HingeJoint>()) hjs.emplace_back(j);
    ragdolls.clear();
    for (auto* rb : GetComponentsInChildren<engine::Rigidbody>()) ragdolls.emplace_back(rb);
    capsuleCollider = GetComponent<engine::CapsuleCollider>();
    body = GetComponent<engine::Rigidbody>();
    overlapSphere = GetComponentInChildren<engine::SphereCollider>();
    crown = GetComponentInChildren<Crown>();
    if (crown) crown->gameObject()->SetActive(false);
    // Until a subclass picks a heading, keep the one the fighter was placed with.
    myRot = transform()->rotation();
    // The anchors are recorded at the starting size, index for index with hjs, so UpdateAnchor can
    // write them back after a kill changes the scale.
    anchor.assign(hjs.size(), Vector3::zero());
    connectedAnchor.assign(hjs.size(), Vector3::zero());
    for (size_t k = 0; k < hjs.size(); ++k) {
        anchor[k] = hjs[k]->anchor();
        connectedAnchor[k] = hjs[k]->connectedAnchor();
    }
}

// ---- per step / per frame ----

void RagdollController::FixedUpdate() {
    if (isDeath) return;
    ApplyGravity();
    Move();
    Rotate();
}

void RagdollController::LateUpdate() {
    // A swing whose end-of-swing event never came (a new swing asked for as the animator left the
    // last one) would leave the fighter unable to move or swing for the rest of the match: end it.
    constexpr double kSwingTimeout = 1.5;  // scaled seconds; a whole swing takes 0.72
    if (isAttacking && !isBeingAttacked && !isWalkingUp && !isDeath &&
        engine::Time::timeAsDouble() - attackStartTime > kSwingTimeout)
        EnableRagdoll();
    // While the fighter is down or getting up, its rotation belongs to physics or to ResetPose,
    // and writing the yaw here would fight them.
    if (isBeingAttacked || isWalkingUp) return;
    const Vector3 e = transform()->eulerAngles();
    // Only the yaw is forced back to the chosen heading; tilt and roll keep their current values.
    transform()->SetEulerAngles(Vector3(e.x, myRot.eulerAngles().y, e.z));
}

// ---- standing and walking ----

void RagdollController::StopMove() {
    if (footMotion) footMotion->SetBool(WALK, false);
    // The swing plays on this animator, which walking switches off, so TryAttack has to come
    // through here before it sets ATTACK.
    if (characterMotion) characterMotion->SetEnabled(true);
    if (body) body->SetVelocity(Vector3::zero());
}

void RagdollController::ResumeMove() {
    if (characterMotion) characterMotion->SetEnabled(false);
    if (body) body->SetVelocity(Vector3::zero());
    if (footMotion) footMotion->SetBool(WALK, true);
}

void RagdollController::SlopeUpdate() {
    SlopeUp();
    SlopeDown();
}

void RagdollController::SlopeUp() {
    const Vector3 origin = transform()->position() + Vector3(0, -0.8f, 0);
    const Vector3 direction = transform()->forward();
    DebugDrawQueue::Ray(origin, direction * 0.4f, Color::blue());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, 0.4f, GroundMask)) return;
    if (!hit.collider || !hit.collider->CompareTag(GROUND_TAG)) return;
    auto* slope = hit.collider->GetComponent<Slope>();
    if (!slope || !body) return;
    // The push follows the surface normal, not straight up: on a 30 degree slope a forceUp of 100
    // gives about 87 upwards and 50 away from the slope.
    body->AddForce(hit.normal.normalized() * slope->forceUp, engine::ForceMode::Force);
}

void RagdollController::SlopeDown() {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform()->position(), Vector3::down(), hit, 1.0f, GroundMask)) return;
    // Level ground needs no downward push; only a tilted surface with a Slope on it goes further.
    if (hit.normal == Vector3::up()) return;
    if (!hit.collider || !hit.collider->CompareTag(GROUND_TAG)) return;
    auto* slope = hit.collider->GetComponent<Slope>();
    if (!slope || !body) return;
    body->AddForce(Vector3(0, -slope->forceDown, 0), engine::ForceMode::Force);
}

// ---- attack ----

void RagdollController::TryAttack() {
    if (isBeingAttacked || isWalkingUp || isAttacking) return;
    // Set at once although the clip starts 0.1 s later, so a second press or a step of walking
    // cannot slip into the gap. EnableRagdoll, or being hit, clears it.
    isAttacking = true;
    attackStartTime = engine::Time::timeAsDouble();
    StopMove();
    Tamsel::Delegate::Schedule(this, 0.1f, [this] {
        if (characterMotion) characterMotion->SetBool(ATTACK, true);
    });
}

void RagdollController::DisableRagdoll() {
    if (isBeingAttacked) return;
    // Plants the fighter for the swing. A fighter already hit is skipped above, because freezing
    // it would pin its limp body in place.
    if (body) body->SetConstraints(RigidbodyConstraints::FreezeAll);
}

void RagdollController::AttackCallback() {
    if (isBeingAttacked || !overlapSphere) return;
    engine::Transform* sphere = overlapSphere->transform();
    const Vector3 centre = sphere->position();
    // The scale counts by its vector length: a radius of 0.5 at scale (1, 1, 1) reaches about
    // 0.87, not 0.5.
    const float radius = overlapSphere->radius() * sphere->localScale().magnitude();

    // Targets are gathered before any blow lands, so the hit or miss feedback is settled first and
    // the blows cannot disturb the overlap query.
    std::vector<RagdollController*> victims;
    bool any = false;
    for (engine::Collider* col : engine::Physics::OverlapSphere(centre, radius, engine::Physics::AllLayers)) {
        engine::GameObject* go = col->gameObject();
        if (!go->GetComponent<AttackablePath>()) continue;
        // Only capsules count, so other colliders on the same object do not add a second blow.
        if (!dynamic_cast<engine::CapsuleCollider*>(col)) continue;
        if (go == gameObject()) continue;
        // Set before the fighter lookup, so striking a target without a RagdollController still
        // counts as a successful swing.
        any = true;
        // A target without a fighter on it is content's fault; it takes no blow.
        if (auto* victim = go->GetComponent<RagdollController>()) victims.push_back(victim);
    }
    if (!any) {
        OnAttackFailed();
        return;
    }
    OnAttackSuccess();
    const Vector3 base = body ? body->position() : transform()->position();
    SpawnEffect(GameConfig::Get().attackImpact, base + Vector3::up() + transform()->forward(), 2.0f);
    engine::Ref<RagdollController> self(this);
    for (RagdollController* v : victims) {
        v->BeingAttack(this);
        // A blow may lead to this attacker being removed; the Ref then reads null, and the loop
        // stops before passing a dead pointer to the next victim.
        if (!self) return;
    }
}

void RagdollController::EnableRagdoll() {
    // The end-of-swing event can arrive after the fighter was hit. Locking rotation now would
    // stiffen a limp body, so the reset waits until it is up, with at most one waiting routine.
    if (isBeingAttacked) {
        if (isAttackingRoutine) return;
        StartCoroutine(IWaitForStopAttack());
        return;
    }
    // Replaces the full freeze of DisableRagdoll: the fighter can move again but still cannot
    // topple.
    if (body) body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    if (characterMotion) characterMotion->SetBool(ATTACK, false);
    isAttacking = false;
}

engine::Routine RagdollController::IWaitForStopAttack() {
    isAttackingRoutine = true;
    while (isBeingAttacked) co_await engine::Wait::Seconds(0.1);
    // The wait ends when ResetPose clears isBeingAttacked; the steps below repeat what
    // EnableRagdoll does for a standing fighter.
    isAttackingRoutine = false;
    if (body) body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    if (characterMotion) characterMotion->SetBool(ATTACK, false);
    isAttacking = false;
    engine::Debug::Log("Force finished, wake me up!");
}

// ---- being hit ----

void RagdollController::GoLimp(Vector3 force, Vector3 point) {
    if (footMotion) footMotion->SetEnabled(false);
    if (characterMotion) {
        characterMotion->Rebind();
        characterMotion->SetEnabled(false);
    }
    // Each body gets the whole force rather than a share, so ten bodies receive ten times the
    // force in total.
    for (auto& rb : ragdolls)
        if (rb) rb->AddForceAtPosition(force, point, engine::ForceMode::Force);
}

void RagdollController::BeingAttack(RagdollController* from) {
    // Kept until the fighter is up again, so a death before then is traced as a blow. Unlike a
    // hazard push, a new blow on a fighter already down is accepted: it replaces the attacker and
    // restarts the knock-down clock.
    attacker = from;
    pushedByHazard = false;
    isBeingAttacked = true;
    isAttacking = false;
    lastHitTime = RealNow();
    OnBeingAttacked();
    // All constraints come off before the force is applied, or the root could not topple.
    if (body) body->SetConstraints(RigidbodyConstraints::None);

    Vector3 force;
    Vector3 point = transform()->position();
    if (from) {
        // The attacker's kills strengthen the blow, while the multiplier is the victim's own. With
        // no attacker the force stays zero, yet the fighter still goes limp.
        force = BlowForce(from->transform()->forward(), from->killed, forceMultipler());
        if (from->overlapSphere) point = from->overlapSphere->transform()->position();
    }
    GoLimp(force, point);
}

void RagdollController::AddForceExternal(Vector3 origin, Vector3 direction) {
    // Moving props push on every frame of contact; this keeps them from relaunching a fighter or
    // restarting its clock while it lies there.
    if (isBeingAttacked) return;
    const auto& cfg = GameConfig::Get();
    const Vector3 base = body ? body->position() : transform()->position();
    SpawnEffect(cfg.propsImpact, base + Vector3::up(), 2.0f);
    // Forgets any earlier attacker, so a death after this push is traced as a hazard.
    attacker.reset();
    pushedByHazard = true;
    isBeingAttacked = true;
    isAttacking = false;
    lastHitTime = RealNow();
    OnBeingAttacked();
    if (body) body->SetConstraints(RigidbodyConstraints::None);
    GoLimp(Vector3::Scale(direction, cfg.obstacleForce), origin);
}

void RagdollController::ExternalDeath() { Death(); }

// ---- ground and kill-zone probes ----

void RagdollController::ApplyGravity() {
    const float s = transform()->localScale().y;
    const float r = ProbeRadius(s);
    const Vector3 pos = transform()->position();

    // A limp fighter may get up only when almost at rest; one still sliding or falling fails this
    // test and is tried again on the next step.
    if (isBeingAttacked && body && body->velocity().magnitude() <= 0.2f) {
        const Vector3 centre = pos + Vector3(0, -GroundProbeDepth(s), 0);
        auto ground = engine::Physics::OverlapSphere(centre, r, GroundMask);
        DebugDrawQueue::Sphere(centre, r, Color::blue());
        for (engine::Collider* col : ground) {
            if (col->CompareTag(FINISH_TAG)) continue;
            // Several ground colliders may pass in one step; WakeUp ignores the calls after the
            // first. Ground tagged as the finish was skipped above, so it cannot wake anyone.
            if (RealNow() >= lastHitTime + minHitDur) WakeUp();
        }
    }

    const Vector3 feet = pos + Vector3(0, -FeetProbeDepth(s), 0);
    // Without a head reference the second probe is centred on the root instead.
    const Vector3 headCentre = head ? head->position() : pos;
    DebugDrawQueue::Sphere(feet, r, Color::black());
    DebugDrawQueue::Sphere(headCentre, r, Color::black());
    auto feetHits = engine::Physics::OverlapSphere(feet, r, GroundMask);
    auto headHits = engine::Physics::OverlapSphere(headCentre, r, GroundMask);
    if (feetHits.empty() && headHits.empty()) return;
    engine::Ref<RagdollController> self(this);
    for (engine::Collider* col : feetHits) {
        if (!col->CompareTag(FINISH_TAG)) continue;
        Death();
        // Death may have removed this fighter, and CreateBlood reads its transform, so the check
        // must come between them.
        if (!self) return;
        CreateBlood(feet);
    }
    for (engine::Collider* col : headHits) {
        if (!col->CompareTag(FINISH_TAG)) continue;
        Death();
        if (!self) return;
        CreateBlood(headCentre);
    }
}

// ---- getting up ----

void RagdollController::WakeUp() {
    if (isWalkingUp) return;
    // Set before the routine starts, so the next physics step cannot start a second one.
    isWalkingUp = true;
    StartCoroutine(ResetPose());
}

engine::Routine RagdollController::ResetPose() {
    if (body) body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // Kinematic bodies ignore forces and gravity, so physics cannot pull against the pose written
    // in the loop below.
    for (auto& rb : ragdolls)
        if (rb) rb->SetIsKinematic(true);
    engine::Transform* t0 = transform();
    const Quaternion startRot = t0->rotation();
    const Vector3 ea = startRot.eulerAngles();
    // Keeps the yaw the fighter landed with and clears its tilt; a roll of -90 is the upright
    // stance.
    const Quaternion targetRot = Quaternion::Euler(0, ea.y, -90);
    const Vector3 startPos = t0->position();
    const Vector3 targetPos = startPos + Vector3(0, 0.75f, 0);
    constexpr float speed = 4.0f;
    float t = 0.0f;
    while (t < 1.0f) {
        // Rising takes 0.25 s of scaled time: a frame of 0.05 s adds 0.2, so about five frames
        // finish it. With the time scale at 0 it makes no progress.
        t += engine::Time::deltaTime() * speed;
        // Written through the transform so the (kinematic) bones come along.
        transform()->SetPositionAndRotation(Vector3::Lerp(startPos, targetPos, t),
                                            Quaternion::Slerp(startRot, targetRot, t));
        co_await engine::Wait::EndOfFrame{};
    }
    for (auto& rb : ragdolls)
        if (rb) rb->SetIsKinematic(false);
    // Both flags must be down before EnableRagdoll runs below, or it would start the waiting
    // routine instead of restoring the stance.
    isWalkingUp = false;
    isBeingAttacked = false;
    // Once up, the fighter owes nothing to the last blow or push: a later walk off the edge is
    // traced as a fall.
    attacker.reset();
    pushedByHazard = false;
    ResumeMove();
    co_await engine::Wait::EndOfFrame{};
    EnableRagdoll();
    if (footMotion) footMotion->SetEnabled(true);
}

// ---- death ----

void RagdollController::Death() {
    if (isDeath) return;
    // Set first, so further calls, from the other probe or from a hole, return above and the death
    // is reported once.
    isDeath = true;
    // What put it there: a blow (a fighter may be credited), a hazard push not got up from, or
    // neither (it walked or slid off, or into a hole, by itself).
    const char* cause = attacker ? "blow" : pushedByHazard ? "hazard" : "fall";
    engine::Trace::Emit("death", engine::Json{{"fighter", ragdollName}, {"id", fighterId()}, {"cause", cause}});
    ArenaFeedback::Play(Tamsel::AudioList::Water);
    engine::Ref<RagdollController> self(this);
    // Called while `attacker` is still set, so the manager can see who struck last.
    if (auto* gm = GameManager::instance.get()) gm->SubstractRagdoll(this);
    if (!self) return;
    for (auto& rb : ragdolls) {
        if (!rb) continue;
        // The corpse is loosened completely: no constraints, no joint limits, and no capsules to
        // hold it up.
        rb->SetConstraints(RigidbodyConstraints::None);
        engine::GameObject* go = rb->gameObject();
        if (auto* hj = go->GetComponent<engine::HingeJoint>()) {
            hj->SetEnablePreprocessing(false);
            hj->SetUseLimits(false);
        }
        if (auto* cap = go->GetComponent<engine::CapsuleCollider>()) cap->SetEnabled(false);
        if (auto* anim = go->GetComponent<engine::Animator>()) anim->SetEnabled(false);
    }
    // The corpse goes away 2 s (real time) later; the manager owns the wait, so it runs even
    // though this fighter is about to go.
    engine::Behaviour* owner = GameManager::instance.get();
    // A missing or inactive manager could not run the wait, so the fighter owns it instead.
    if (!owner || !owner->isActiveAndEnabled()) owner = this;
    engine::Ref<engine::GameObject> root(gameObject());
    Tamsel::Delegate::Schedule(owner, 2.0f, [root] {
        // The object may be destroyed within the two seconds; the Ref then reads null and nothing
        // is done.
        if (root) root->SetActive(false);
    });
}

void RagdollController::CreateBlood(Vector3 position) {
    const auto* gm = GameManager::instance.get();
    const bool explode = gm ? gm->exploreOnDeath : false;
    const bool ground = gm ? gm->groundBlood : true;
    const auto& cfg = GameConfig::Get();
    // A lifetime of 0 means neither effect is pooled or timed to vanish. Without a GameManager
    // only the ground blood appears.
    if (explode) SpawnEffect(cfg.explosionBlood, transform()->position(), 0.0f);
    if (ground) SpawnEffect(cfg.groundBlood, position, 0.0f);
}

// ---- kill reward ----

void RagdollController::OnKilledAnEnemy(int points) {
    const float grow = GameConfig::Get().bonusSizePerKill;
    // Growth is added, not multiplied: 0.1 takes a scale of 2.6 to 2.7, then 2.8. ApplyGravity
    // derives its probes from this scale, so they grow along with it.
    transform()->SetLocalScale(transform()->localScale() + Vector3::one() * grow);
    UpdateAnchor();
    // This count feeds BlowForce, so each kill also strengthens later blows.
    killed += 1;
    score += points;
}

void RagdollController::UpdateAnchor() {
    for (size_t k = 0; k < hjs.size(); ++k) {
        // A joint that is gone is skipped but keeps its slot, so the remaining indices still match
        // the stored anchors.
        if (!hjs[k]) continue;
        hjs[k]->SetAnchor(anchor[k]);
        hjs[k]->SetConnectedAnchor(connectedAnchor[k]);
    }
}

void RagdollController::SteerBy(engine::Vector2 stick, float minStick) {
    // Compares squared lengths to avoid a square root: a stick of (0.3, 0.4) gives 0.25, well over
    // 0.01 for a minimum of 0.1.
    if (stick.sqrMagnitude() >= minStick * minStick) {
        if (footMotion) footMotion->SetBool(WALK, true);
        if (characterMotion) characterMotion->SetEnabled(false);
        const engine::Camera* cam = engine::Camera::main();
        const Quaternion view = cam ? cam->transform()->rotation() : Quaternion::identity();
        Vector3 direction = view * Vector3(stick.x, stick.y, 0);
        // Stick up maps to the camera's up axis, whose horizontal part points forwards when the
        // camera looks down. Flattening and normalizing leave a pure heading, so walking speed
        // does not depend on how far the stick is pushed.
        direction.y = 0;
        direction = direction.normalized();
        const Vector3 e = Quaternion::LookRotation(direction, Vector3::up(), transform()->rotation()).eulerAngles();
        transform()->SetRotation(Quaternion::Euler(e.x, e.y, -90));
        // LateUpdate turns the fighter back to this yaw, so a heading not stored here would be
        // undone in the same frame.
        myRot = transform()->rotation();
        if (body) body->SetVelocity(transform()->forward() * moveVelocity);
        SlopeUpdate();
    } else if (footMotion && footMotion->GetBool(WALK)) {
        StopMove();
    }
}

}  // namespace Wobbet
