/*
 * Moves an object along a path over the navigation mesh. Setting a destination plans at once or
 * stores a deferred plan, which Settle runs when something needs the path. Simulate first
 * reconciles the agent with mesh rebuilds and outside moves, then Advance walks the corners and
 * WriteTransform copies the result to the object. position_ lies on the mesh, while the object
 * sits baseOffset above it. Code that reads the path must call Settle first.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

namespace {
// A move that ends farther than this from where the path leads means the path no longer fits.
constexpr float kStrayDistance = 0.25f;
// A game write that moves the agent farther than this calls for a new path.
constexpr float kReplanJump = 0.5f;
}  // namespace

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnAttached() {
    world_ = &NavMeshWorld::Get();
    world_->Add(this);
}

void NavMeshAgent::OnActiveChanged(bool on) {
    if (!on || !world_) return;
    generation_ = world_->generation();
    ref_ = 0;
    Place(transform()->position());
    wasUpdatingPosition_ = updatePosition;
    // Records the current stamp so that earlier moves are not taken for a game write in the next
    // Simulate.
    writtenStamp_ = transform()->hierarchyStamp();
}

void NavMeshAgent::OnDetached() {
    // Must come before world_ is cleared, because a waiting plan still needs the world to be
    // computed.
    Settle();
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

// A rebuild changes the world's generation, which makes a ref_ from the old mesh count as off the
// mesh.
bool NavMeshAgent::isOnNavMesh() const { return world_ && ref_ != 0 && generation_ == world_->generation(); }

// Takes the object's position and removes baseOffset before searching. On failure ref_ becomes 0
// but position_ keeps its last value.
bool NavMeshAgent::Place(Vector3 objectPosition) {
    NavMeshWorld::PolyRef r = 0;
    Vector3 p;
    if (!world_->FindNearest(objectPosition - Vector3::up() * baseOffset, areaMask, r, p)) {
        ref_ = 0;
        return false;
    }
    ref_ = r;
    generation_ = world_->generation();
    position_ = p;
    return true;
}

bool NavMeshAgent::PlanFrom(std::uint64_t ref, Vector3 from, int mask, bool onMesh) const {
    NavMeshPath p;
    if (!onMesh || !world_->Corners(ref, from, destination_, mask, p)) {
        path_.ClearCorners();
        hasPath_ = false;
        return false;
    }
    path_ = std::move(p);
    // Steering starts at corner 1. With fewer corners the index equals the list size, which the
    // readers treat as nothing left to walk.
    nextCorner_ = std::min<size_t>(1, path_.corners.size());
    hasPath_ = true;
    return true;
}

bool NavMeshAgent::Replan() {
    deferred_.waiting = false;
    return PlanFrom(ref_, position_, areaMask, isOnNavMesh());
}

// Plans from the polygon, position and mask saved with the request, not from the current ones. It
// is const so that the path getters can trigger it. On-mesh is passed as true because Accept had
// placed the agent before the plan was stored.
void NavMeshAgent::Settle() const {
    if (!deferred_.waiting) return;
    deferred_.waiting = false;
    PlanFrom(deferred_.ref, deferred_.from, deferred_.mask, true);
}

bool NavMeshAgent::Accept(Vector3 target, bool& keep) {
    keep = false;
    if (!world_) return false;
    if (!isOnNavMesh() && !Place(transform()->position())) {
        // The flag stops a caller that retries every frame from flooding the log.
        if (!warnedOffMesh_) {
            Debug::LogWarning("navigation agent '" + name() + "' is not on a navigation mesh");
            warnedOffMesh_ = true;
        }
        return false;
    }
    // Targets within 0.001 units count as the same. If the earlier plan found no path, the code
    // falls through and the caller plans again.
    if ((target - destination_).sqrMagnitude() < 1e-6f) {
        // The same destination keeps a found path: a deferred one must be known by now.
        Settle();
        if (hasPath_ && path_.status != NavMeshPathStatus::PathInvalid) {
            keep = true;
            return true;
        }
    }
    destination_ = target;
    return true;
}

// True means a path exists, whether new or kept. The target must be stored by Accept before
// Replan, which reads destination_.
bool NavMeshAgent::SetDestination(Vector3 target) {
    bool keep = false;
    if (!Accept(target, keep)) return false;
    if (keep) return true;
    return Replan();
}

void NavMeshAgent::SetDestinationDeferred(Vector3 target) {
    bool keep = false;
    if (!Accept(target, keep) || keep) return;
    // A plan still waiting is overwritten unread: planning now would replace all it leaves.
    deferred_ = DeferredPlan{true, ref_, position_, areaMask};
}

void NavMeshAgent::ResetPath() {
    // Dropping the waiting plan keeps a later Settle from bringing a path back.
    deferred_.waiting = false;
    path_.ClearCorners();
    hasPath_ = false;
    nextCorner_ = 0;
}

// Expects a point at mesh level, so unlike Place it does not subtract baseOffset. If no mesh is
// found, nothing changes and the old path remains.
bool NavMeshAgent::Warp(Vector3 position) {
    if (!world_) return false;
    NavMeshWorld::PolyRef r = 0;
    Vector3 p;
    if (!world_->FindNearest(position, areaMask, r, p)) return false;
    ref_ = r;
    generation_ = world_->generation();
    position_ = p;
    velocity_ = Vector3::zero();
    currentSpeed_ = 0;
    ResetPath();
    if (updatePosition) {
        transform()->SetPosition(position_ + Vector3::up() * baseOffset);
        // Marks the move as the agent's own, so Simulate does not handle it as an outside write.
        writtenStamp_ = transform()->hierarchyStamp();
    }
    return true;
}

void NavMeshAgent::SetNextPosition(Vector3 p) {
    if (!world_) return;
    // Adds baseOffset in the fallback because Place subtracts it. The transform is left for
    // WriteTransform.
    if (isOnNavMesh()) position_ = world_->MoveAlongSurface(ref_, position_, p, areaMask);
    else Place(p + Vector3::up() * baseOffset);
}

// Sums the leg to the next corner and the legs after it: 2 to the corner plus a leg of 3 gives 5.
// It is also 0 without a path, so 0 alone does not prove arrival.
float NavMeshAgent::remainingDistance() const {
    Settle();
    if (!hasPath_ || nextCorner_ >= path_.corners.size()) return 0.0f;
    float d = Vector3::Distance(position_, path_.corners[nextCorner_]);
    for (size_t i = nextCorner_ + 1; i < path_.corners.size(); ++i)
        d += Vector3::Distance(path_.corners[i - 1], path_.corners[i]);
    return d;
}

Vector3 NavMeshAgent::steeringTarget() const {
    Settle();
    if (!hasPath_ || nextCorner_ >= path_.corners.size()) return position_;
    return path_.corners[nextCorner_];
}

void NavMeshAgent::Simulate(float dt) {
    if (!world_) return;
    // When updatePosition has just been turned on, the agent's own position wins over the
    // object's, so the stamp check below is skipped for that step.
    const bool switchedOn = updatePosition && !wasUpdatingPosition_;
    wasUpdatingPosition_ = updatePosition;
    if (!isOnNavMesh()) {
        Settle();
        // Not placed yet, or the mesh was rebuilt: find it under the object again.
        if (!Place(transform()->position())) return;
        if (hasPath_) Replan();
    } else if (updatePosition && !switchedOn && transform()->hierarchyStamp() != writtenStamp_) {
        // Game code moved the object: the agent goes with it.
        Settle();
        const Vector3 before = position_;
        if (!Place(transform()->position())) return;
        // Small pushes keep the current corners; with the limit at 0.5, a shift of 0.3 walks on
        // and one of 0.6 plans again.
        if (hasPath_ && Vector3::Distance(before, position_) > kReplanJump) Replan();
    }
    Advance(dt);
    WriteTransform(dt);
}

void NavMeshAgent::Advance(float dt) {
    if (dt <= 0) return;
    // Leaves the plan waiting, since its path could not change the result. Comparing bits admits
    // positive zero but not -0.0, and the last test also rejects a NaN product.
    if (deferred_.waiting && std::bit_cast<std::uint32_t>(speed) == 0 &&
        std::bit_cast<std::uint32_t>(currentSpeed_) == 0 && acceleration * dt >= 0) {
        // An agent at rest that may not move stays at rest with or without the waiting path.
        velocity_ = Vector3::zero();
        currentSpeed_ = 0;
        return;
    }
    Settle();
    if (!hasPath_) {
        velocity_ = Vector3::zero();
        currentSpeed_ = 0;
        return;
    }
    const float toStop = std::max(0.0f, remainingDistance() - stoppingDistance);
    float desired = isStopped ? 0.0f : speed;
    // From v * v = 2 * a * s, the highest speed that can still stop in the distance left. With
    // acceleration 8 and 1 unit left that is 4.
    if (autoBraking) desired = std::min(desired, std::sqrt(2.0f * acceleration * toStop));
    currentSpeed_ = Mathf::MoveTowards(currentSpeed_, desired, acceleration * dt);
    // Capping the step at toStop keeps the agent from walking past its stopping distance, even
    // with autoBraking off.
    float step = std::min(currentSpeed_ * dt, toStop);
    if (step >= toStop) currentSpeed_ = std::min(currentSpeed_, desired);
    if (step <= 0) {
        velocity_ = Vector3::zero();
        if (toStop <= 0) currentSpeed_ = 0;
        return;
    }
    // Walk the corner list by `step`.
    Vector3 p = position_;
    // One step can pass several corners. With 3 to walk, a corner 2 away and the next 5 further,
    // it uses up 2 and then moves 1/5 along the second leg.
    while (step > 0 && nextCorner_ < path_.corners.size()) {
        const Vector3 c = path_.corners[nextCorner_];
        const float d = Vector3::Distance(p, c);
        if (d <= step) {
            p = c;
            step -= d;
            ++nextCorner_;
        } else {
            p = p + (c - p) * (step / d);
            step = 0;
        }
    }
    const Vector3 start = position_;
    position_ = world_->MoveAlongSurface(ref_, position_, p, areaMask);
    // Measured from the real displacement, so an agent held back by the mesh edge reports less
    // than currentSpeed_.
    velocity_ = (position_ - start) / dt;
    Vector3 off = position_ - p;
    // Straight lines between corners can differ in height from the surface, so only sideways drift
    // counts as straying.
    off.y = 0;
    if (off.magnitude() > kStrayDistance) Replan();
}

void NavMeshAgent::WriteTransform(float dt) {
    Transform* t = transform();
    if (updatePosition) t->SetPosition(position_ + Vector3::up() * baseOffset);
    if (updateRotation && dt > 0) {
        Vector3 v = velocity_;
        v.y = 0;
        Vector3 f = t->forward();
        f.y = 0;
        // Without horizontal motion there is no heading to turn to, so a standing agent keeps its
        // rotation.
        if (v.sqrMagnitude() > 1e-8f && f.sqrMagnitude() > 1e-8f) {
            const float angle = Vector3::SignedAngle(f, v, Vector3::up());
            // An angularSpeed of 120 and a dt of 0.02 allow 2.4 degrees in this step.
            const float maxTurn = angularSpeed * dt;
            const float turn = Mathf::Clamp(angle, -maxTurn, maxTurn);
            if (std::fabs(turn) > 1e-4f) t->SetRotation(Quaternion::AngleAxis(turn, Vector3::up()) * t->rotation());
        }
    }
    // Must follow both writes above; otherwise the next Simulate would take them for a move by
    // game code.
    writtenStamp_ = t->hierarchyStamp();
}

}  // namespace engine
