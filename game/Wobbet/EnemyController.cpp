/*
 * Steers a fighter that is not the user's, by path planning or by a joined person's input.
 * `MoveRandom` or `ChaseTarget` picks a destination and `MoveToPosition` plans `path` to it;
 * `UpdatePath` then advances the corner index `i` as corners are reached, while `Rotate` turns
 * towards that corner and sets the velocity. Whoever replaces the path must also rewind `i` and
 * the turn blend `c`, since planning leaves both alone. When `person` is above 0, `Update` and
 * `Rotate` read `Couch` instead and leave the path untouched.
 */
#include "game/Wobbet/EnemyController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "game/Wobbet/AttackablePath.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/DebugDrawQueue.h"
#include "game/Wobbet/Fork.h"
#include "game/Wobbet/PlayerController.h"
#include "game/Wobbet/Waypoint.h"

namespace Wobbet {

namespace {
/// Game seconds before a fighter found out of reach is planned for again.
constexpr float kOutOfReachRecheck = 0.5f;
}  // namespace

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

engine::NavMeshAgent* EnemyController::agent() const {
    return nag.get();
}

// The agent may sit on a child object, so its position can differ from the root's. Corner
// distances and headway both use this point and must keep to the same one.
Vector3 EnemyController::AgentPosition() const {
    return nag ? nag->transform()->position() : transform()->position();
}

// Only the first hit counts: a "Finish" surface gives false even with ground beneath it. `groundY`
// is written only when the result is true.
bool EnemyController::GroundBelow(Vector3 p, float depth, float& groundY) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(p, Vector3::down(), hit, depth, GroundMask, engine::QueryTriggerInteraction::Ignore))
        return false;
    if (!hit.collider || hit.collider->CompareTag(FINISH_TAG)) return false;
    groundY = hit.point.y;
    return true;
}

bool EnemyController::PathReaches(const engine::NavMeshPath& path, Vector3 targetRoot, float reach) {
    if (path.corners.empty()) return false;
    // A complete path is accepted without the distance and ground tests below.
    if (path.status == engine::NavMeshPathStatus::PathComplete) return true;
    const Vector3 end = path.corners.back();
    Vector3 gap = targetRoot - end;
    gap.y = 0;
    if (gap.magnitude() > reach) return false;
    float ground = 0;
    if (!GroundBelow(targetRoot, 4.0f, ground)) return false;
    // Rejects a path that ends close by but on another level: an end at y = 2.0 under a target
    // whose ground is at 0.3 differs by 1.7 and fails.
    return std::fabs(end.y - ground) <= 0.5f;
}

bool EnemyController::CanReach(Vector3 target) const {
    if (!engine::NavMesh::isBuilt()) return true;
    engine::NavMeshPath p;
    Vector3 from = transform()->position();
    // A fighter pushed slightly off the mesh gets no path from its own position, so the plan is
    // tried again from the nearest mesh point within 3 units. With no such point, nothing counts
    // as reachable.
    if (!engine::NavMesh::CalculatePath(from, target, engine::NavMesh::AllAreas, p) || p.corners.empty()) {
        engine::NavMeshHit near;
        if (!engine::NavMesh::SamplePosition(from, near, 3.0f, engine::NavMesh::AllAreas)) return false;
        engine::NavMesh::CalculatePath(near.position, target, engine::NavMesh::AllAreas, p);
    }
    // The reach allowed for a partial path is 1.25 + 0.75 = 2 units, a little more than the swing
    // radius.
    return PathReaches(p, target, attackRadius + 0.75f);
}

bool EnemyController::OutOfReachNow(engine::GameObject* go) {
    const float now = engine::Time::time();
    // Expired entries and those whose object is gone are removed before the search, which keeps
    // the list short and makes any match still valid.
    outOfReach.erase(std::remove_if(outOfReach.begin(), outOfReach.end(),
                                    [now](const OutOfReach& o) { return !o.who || o.until <= now; }),
                     outOfReach.end());
    for (const OutOfReach& o : outOfReach)
        if (o.who.get() == go) return true;
    return false;
}

// Only the standing height scales with the fighter, not the 0.45 margin: scale 2.6 gives a depth
// of 1.25, scale 5.2 gives 2.05.
bool EnemyController::HasGroundUnder() const {
    // The root stands about 0.8 above the floor at the template's scale of 2.6 and grows with it.
    const float depth = 0.8f * transform()->localScale().y / 2.6f + 0.45f;
    float y = 0;
    return GroundBelow(transform()->position(), depth, y);
}

void EnemyController::Start() {
    RagdollController::Start();
    // Must be found before `MoveRandom` below, which hands the agent its first destination.
    nag = GetComponentInChildren<engine::NavMeshAgent>();
    if (nag) {
        // The agent never moves or turns the fighter: physics and Rotate do.
        nag->updatePosition = false;
        nag->updateRotation = false;
    }
    MoveRandom();
    // Zero points: the call is made for the boss's starting kill and to light its pips.
    if (isBoss) OnKilledAnEnemy(0);
}

// ---- destinations and paths ----

void EnemyController::MoveRandom() {
    auto zones = engine::FindObjectsOfType<Waypoint>();
    if (zones.empty()) {
        // Content must give at least one roaming zone; without one the fighter stays put.
        destination = transform()->position();
        // With no corners, `Rotate` sets no velocity and calls `MoveRandom` again each time it
        // gets that far, so a zone that appears later is picked up.
        path.ClearCorners();
        return;
    }
    const int pick = engine::Random::Range(0, static_cast<int>(zones.size()));
    MoveToPosition(zones[static_cast<size_t>(pick)]->GetRandomRadius());
}

// Does not rewind `i` or `c`; callers do so first, or the new path would be entered at an old
// corner. The headway count restarts, so each destination gets the full `stuckTime`.
void EnemyController::MoveToPosition(Vector3 pos) {
    destination = pos;
    if (nag) nag->SetDestinationDeferred(destination);
    lastPos = AgentPosition();
    headwayFrom = AgentPosition();
    noHeadwayFor = 0;
    CalculatePath();
}

void EnemyController::CalculatePath() {
    // Starts from an empty path so that a failed plan cannot leave the previous corners in place.
    path = engine::NavMeshPath();
    if (!engine::NavMesh::CalculatePath(transform()->position(), destination, engine::NavMesh::AllAreas, path) ||
        path.corners.empty()) {
        // Knocked off the mesh (onto a rim, into a gap): plan from the nearest point of the mesh,
        // or the fighter would stand there for good.
        engine::NavMeshHit near;
        // If this fails too, the path stays empty and `Rotate` roams to another zone.
        if (engine::NavMesh::SamplePosition(transform()->position(), near, 3.0f, engine::NavMesh::AllAreas))
            engine::NavMesh::CalculatePath(near.position, destination, engine::NavMesh::AllAreas, path);
    }
    const Vector3 self = transform()->position();
    if (path.corners.empty()) return;
    // The junctions' colliders met by a sphere about each corner (the full overlap's answer
    // narrowed to them, found without walking everything else near the corner).
    std::vector<engine::Collider*> onForks;
    // Gathered once, since the set does not depend on the corner being tested.
    Fork::CollidersOnForks(onForks);
    for (Vector3& corner : path.corners) {
        std::vector<engine::Collider*> forks = engine::Physics::OverlapSphereAmong(onForks, corner, 0.5f);
        if (forks.empty()) continue;
        // Ordered by distance to the fighter, not to the corner: of two junctions touching the
        // corner, 3 and 5 units from the fighter, the one at 3 wins. Ties keep the overlap's
        // order.
        std::stable_sort(forks.begin(), forks.end(), [&](engine::Collider* a, engine::Collider* b) {
            return Vector3::Distance(a->transform()->position(), self) <
                   Vector3::Distance(b->transform()->position(), self);
        });
        // The last corner can be moved as well, so the walk may end on a junction rather than
        // exactly at `destination`.
        corner = forks.front()->transform()->position();
    }
}

// Leaves `path` and `destination` as they are. Clearing `isChasing` is what lets `ChaseTarget`
// look for a fighter again.
void EnemyController::ResetPath() {
    c = 0;
    i = 0;
    isChasing = false;
}

// ---- frame hook ----

void EnemyController::Update() {
    if (person > 0) {
        // The state checks come first, so the swing input is not even asked for while the fighter
        // is down, hit or getting up.
        if (!isDeath && !isBeingAttacked && !isWalkingUp && Couch::SwingDown(person)) TryAttack();
        return;
    }
    UpdatePath();
    ChaseTarget();
    // Once no person plays on (the user's fighter dead, alone), the AI stops swinging.
    if (!Couch::AnyPersonAlive() || isDeath) return;
    SelfAttack();
    DrawPath();
}

void EnemyController::UpdatePath() {
    if (isBeingAttacked || path.corners.empty()) return;
    const int count = static_cast<int>(path.corners.size());
    // `i` may equal the corner count here, which means the path is finished; `Rotate` handles that
    // case. At most one corner is passed per call, and the blend restarts for the next.
    if (i < count && Vector3::Distance(AgentPosition(), path.corners[static_cast<size_t>(i)]) <= 1.0f) {
        lastPos = AgentPosition();
        c = 0;
        ++i;
    }
}

void EnemyController::ChaseTarget() {
    // A chase heads for where the target stood when it was found. No other is sought until
    // `ResetPath` runs: at the end of the path, after no headway, or on `ResumeMove`.
    if (isChasing) return;
    // Takes the first suitable fighter in the overlap's order, not the nearest.
    for (engine::Collider* col : engine::Physics::OverlapSphere(transform()->position(), chaseRadius)) {
        engine::GameObject* go = col->gameObject();
        if (go == gameObject() || !go->GetComponent<AttackablePath>()) continue;
        // One it cannot get to (up on a platform without the ramp, down below an edge) would lead
        // it to the brink nearest it and keep it there.
        if (OutOfReachNow(go)) continue;
        if (!CanReach(col->transform()->position())) {
            // Spares a path search every frame while the fighter stays near: one rejected at time
            // 10.0 is skipped until 10.5.
            outOfReach.push_back({engine::Ref<engine::GameObject>(go), engine::Time::time() + kOutOfReachRecheck});
            continue;
        }
        c = 0;
        i = 0;
        isChasing = true;
        MoveToPosition(col->transform()->position());
        return;
    }
}

void EnemyController::SelfAttack() {
    const Vector3 pos = transform()->position();
    auto hits = engine::Physics::OverlapSphere(pos, attackRadius);
    DebugDrawQueue::WireSphere(pos, attackRadius, Color::green());
    const Vector3 forward = transform()->forward();
    for (engine::Collider* col : hits) {
        engine::GameObject* go = col->gameObject();
        if (go == gameObject() || !go->GetComponent<AttackablePath>()) continue;
        // Zero or more means the front half circle, with a target exactly to the side included.
        if (Vector3::Dot(forward, col->transform()->position() - pos) >= 0.0f) {
            // Turns to the target at once, without the blend `Rotate` uses, so the swing starts
            // facing it.
            LookRotation(go->transform()->position() - AgentPosition());
            TryAttack();
            return;
        }
    }
}

void EnemyController::DrawPath() {
    // Skips the walk over the corners when nothing would be kept.
    if (!DebugDrawQueue::Viewing()) return;
    for (size_t k = 0; k + 1 < path.corners.size(); ++k) {
        DebugDrawQueue::Sphere(path.corners[k], 0.5f, Color::green());
        DebugDrawQueue::Line(path.corners[k], path.corners[k + 1], Color::green());
    }
}

void EnemyController::OnDrawGizmos() {
    DebugDrawQueue::Line(transform()->position(), destination, Color::yellow());
}

// ---- walking the path ----

void EnemyController::LookRotation(Vector3 direction) {
    // Flattened so that a target higher or lower does not tilt the fighter.
    direction.y = 0;
    direction = direction.normalized();
    const Vector3 e = Quaternion::LookRotation(direction, Vector3::up(), transform()->rotation()).eulerAngles();
    // The roll is held at -90 here and in `Rotate`; another value would tip the model out of the
    // pose both of them keep.
    myRot = Quaternion::Euler(e.x, e.y, -90);
    transform()->SetRotation(myRot);
}

void EnemyController::Rotate() {
    if (isAttacking || isBeingAttacked || isWalkingUp) return;
    if (person > 0) {
        SteerBy(Couch::Stick(person), PlayerController::minStick);
        return;
    }
    if (footMotion) footMotion->SetBool(WALK, true);
    if (characterMotion) characterMotion->SetEnabled(false);
    // The path is used up or was never found: plan a new one now and walk it from the next call
    // on.
    if (i >= static_cast<int>(path.corners.size())) {
        ResetPath();
        MoveRandom();
        return;
    }
    const Vector3 corner = path.corners[static_cast<size_t>(i)];
    if (c < 1.0f) {
        // `c` grows by the elapsed seconds times `chaseSpeed`, so at 1.0 the blend takes about a
        // second.
        c += engine::Time::deltaTime() * chaseSpeed;
        Vector3 direction = corner - AgentPosition();
        direction.y = 0;
        direction = direction.normalized();
        const Vector3 e = Quaternion::LookRotation(direction, Vector3::up(), transform()->rotation()).eulerAngles();
        const Quaternion target = Quaternion::Euler(e.x, e.y, -90);
        // Blends from the current rotation rather than the one at the corner's start, so each step
        // covers a share of what is left: c = 0.5 halves the remaining angle.
        const Quaternion turned = Quaternion::Slerp(transform()->rotation(), target, c);
        transform()->SetRotation(turned);
        myRot = turned;
    } else {
        DebugDrawQueue::Line(AgentPosition(), corner, Color::blue());
        LookRotation(corner - AgentPosition());
    }
    // Over a hole or the sea it does not push on: walking into the cliff it has stepped off
    // would hold it up against the face by friction, out of everyone's reach.
    if (!HasGroundUnder()) return;
    // Pushes along the present facing, so the fighter walks a curve while still turning. It sets
    // the velocity outright instead of adding to it, which is why the ground check has to come
    // first.
    if (body) body->SetVelocity(transform()->forward() * moveVelocity);
    SlopeUpdate();
    CheckHeadway();
}

void EnemyController::CheckHeadway() {
    // Measured from a fixed point, not frame to frame, so jittering in place does not count as
    // headway while a slow steady walk does. Height is ignored.
    Vector3 moved = AgentPosition() - headwayFrom;
    moved.y = 0;
    if (moved.magnitude() > stuckDistance) {
        headwayFrom = AgentPosition();
        noHeadwayFor = 0;
        return;
    }
    noHeadwayFor += engine::Time::deltaTime();
    if (noHeadwayFor < stuckTime) return;
    // Against a wall, a crate or a crowd it cannot pass: roam somewhere else.
    ResetPath();
    // Planning the new destination also restarts the count, so the next attempt has its own three
    // seconds.
    MoveRandom();
}

// ---- overrides ----

void EnemyController::ResumeMove() {
    RagdollController::ResumeMove();
    ResetPath();
    // Measures from where the fighter stands now, so neither being thrown nor the time spent down
    // counts towards being stuck.
    headwayFrom = AgentPosition();
    noHeadwayFor = 0;
}

void EnemyController::Death() {
    RagdollController::Death();
    if (identity) identity->SetActive(false);
}

void EnemyController::OnKilledAnEnemy(int points) {
    // Runs before `killed` is read for the pips below.
    RagdollController::OnKilledAnEnemy(points);
    // The boss shows every pip whatever its count.
    if (isBoss) {
        for (auto& pip : scores)
            if (pip) pip->SetEnabled(true);
        return;
    }
    for (auto& pip : scores)
        if (pip) pip->SetEnabled(false);
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // number and light them all. Five kills on three pips light three.
    const size_t lit = std::min(scores.size(), static_cast<size_t>(std::max(killed, 0)));
    for (size_t k = 0; k < lit; ++k)
        if (scores[k]) scores[k]->SetEnabled(true);
}

}  // namespace Wobbet
