/*
 * Forwards motion requests and settings from a component to its Bullet body, through the BodyState
 * that the world hands out on attachment. Calls meet one of three situations: no state, a state
 * whose body does not exist yet, or a live body. Settings are stored in the component in all
 * three, while velocities set before the body exists wait in the state. Forces and move targets
 * are only recorded here, for the world to consume later.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsState.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
// Zeroes the frozen axes of a velocity. Rotation flags sit three bits above position flags, so the
// shift lets both share the same tests: FreezeRotationY is 1 << 5, becomes 1 << 2 and clears y.
btVector3 Mask(btVector3 v, RigidbodyConstraints c, bool angular) {
    const unsigned shift = angular ? 3u : 0u;
    const unsigned bits = static_cast<unsigned>(c) >> shift;
    if (bits & (1u << 1)) v.setX(0);
    if (bits & (1u << 2)) v.setY(0);
    if (bits & (1u << 3)) v.setZ(0);
    return v;
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnAttached() { state_ = PhysicsWorld::Get().impl().Track(this); }

void Rigidbody::OnActiveChanged(bool on) {
    if (state_) state_->world->SetActive(state_, on);
}

// The pointer is cleared after Untrack, so later calls take the null-state paths instead of
// reaching a state the world no longer tracks.
void Rigidbody::OnDetached() {
    if (!state_) return;
    state_->world->Untrack(state_);
    state_ = nullptr;
}

// Falls back to the stored initial velocity while there is no body, so a value just set can be
// read back.
Vector3 Rigidbody::velocity() const {
    if (!state_) return {};
    if (state_->body) return FromBt(state_->body->getLinearVelocity());
    return FromBt(state_->initVel);
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!state_ || isKinematic_ || !v.isFinite()) return;
    // Masked before storing, so neither the body nor the initial velocity carries motion along a
    // frozen axis.
    const btVector3 masked = Mask(ToBt(v), constraints_, false);
    if (btRigidBody* b = state_->body.get()) {
        b->setLinearVelocity(masked);
        state_->world->Wake(*state_);
    } else {
        state_->initVel = masked;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (!state_) return {};
    if (state_->body) return FromBt(state_->body->getAngularVelocity());
    return FromBt(state_->initAngVel);
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!state_ || isKinematic_ || !w.isFinite()) return;
    const btVector3 masked = Mask(ToBt(w), constraints_, true);
    if (btRigidBody* b = state_->body.get()) {
        b->setAngularVelocity(masked);
        state_->world->Wake(*state_);
    } else {
        state_->initAngVel = masked;
    }
}

// Sums into one accumulator per mode, so repeated calls add up and mass-independent modes stay
// separate from Force and Impulse.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!state_ || !force.isFinite()) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: state_->force += f; break;
        case ForceMode::Acceleration: state_->accel += f; break;
        case ForceMode::Impulse: state_->impulse += f; break;
        case ForceMode::VelocityChange: state_->dv += f; break;
    }
    state_->hasPending = true;
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!state_ || !torque.isFinite()) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: state_->torque += t; break;
        case ForceMode::Acceleration: state_->angAccel += t; break;
        case ForceMode::Impulse: state_->angImpulse += t; break;
        case ForceMode::VelocityChange: state_->dw += t; break;
    }
    state_->hasPending = true;
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!state_ || !force.isFinite() || !position.isFinite()) return;
    btVector3 f = ToBt(force);
    // The lever arm needs a real force, so mass-independent modes are scaled by the current mass:
    // acceleration 3 on mass 2 becomes force 6. A later SetMass does not rescale it.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    // Arm cross force: a push of (0, 10, 0) applied one unit along x from the centre of mass gives
    // torque (0, 0, 10).
    const btVector3 torque = (ToBt(position) - ToBt(worldCenterOfMass())).cross(f);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        state_->force += f;
        state_->torque += torque;
    } else {
        state_->impulse += f;
        state_->angImpulse += torque;
    }
    state_->hasPending = true;
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (state_ && state_->body) {
        state_->world->ApplyFactors(*state_);
        state_->world->Wake(*state_);
    }
}

void Rigidbody::SetIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (state_ && state_->body) state_->world->ApplyKinematic(*state_);
}

void Rigidbody::SetMass(float m) {
    // Bullet treats zero mass as static, so zero and negative values are raised to a tiny positive
    // mass.
    mass_ = std::max(m, 1e-7f);
    if (state_ && state_->body) {
        state_->world->ApplyMassProps(*state_);
        state_->world->Wake(*state_);
    }
}

void Rigidbody::SetDrag(float d) {
    drag_ = std::max(d, 0.0f);
    if (state_) state_->world->ApplyDamping(*state_);
}

void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (state_) state_->world->ApplyDamping(*state_);
}

void Rigidbody::SetMaxAngularVelocity(float w) { maxAngularVelocity_ = std::max(w, 0.0f); }

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    if (state_ && state_->body) {
        state_->world->ApplyGravity(*state_);
        state_->world->Wake(*state_);
    }
}

Vector3 Rigidbody::position() const {
    if (state_ && state_->body) return FromBt(state_->ObjectPose().getOrigin());
    return transform()->position();
}

Quaternion Rigidbody::rotation() const {
    if (state_ && state_->body) return FromBt(state_->ObjectPose().getRotation());
    return transform()->rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (!p.isFinite()) return;
    if (!state_ || !state_->body) {
        transform()->SetPosition(p);
        return;
    }
    physics_detail::Pose pose = state_->ObjectPose();
    // Only the origin is replaced, so the teleport keeps the current rotation.
    pose.setOrigin(ToBt(p));
    state_->world->TeleportBody(*state_, pose);
    state_->apiMoved = true;
}

void Rigidbody::SetRotation(Quaternion q) {
    if (!q.isFinite()) return;
    if (!state_ || !state_->body) {
        transform()->SetRotation(q);
        return;
    }
    physics_detail::Pose pose = state_->ObjectPose();
    pose.setRotation(ToBt(q.normalized()));
    state_->world->TeleportBody(*state_, pose);
    state_->apiMoved = true;
}

void Rigidbody::MovePosition(Vector3 p) {
    if (!p.isFinite()) return;
    if (!state_ || !state_->body) {
        transform()->SetPosition(p);
        return;
    }
    // Seeds the target from the current pose only when none is pending. MovePosition and
    // MoveRotation thus combine in either order; reseeding would discard the half set first.
    if (!state_->hasMoveTarget) state_->moveTarget = state_->ObjectPose();
    state_->moveTarget.setOrigin(ToBt(p));
    state_->hasMoveTarget = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!q.isFinite()) return;
    if (!state_ || !state_->body) {
        transform()->SetRotation(q);
        return;
    }
    if (!state_->hasMoveTarget) state_->moveTarget = state_->ObjectPose();
    state_->moveTarget.setRotation(ToBt(q.normalized()));
    state_->hasMoveTarget = true;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // Bullet places a body's origin at its centre of mass, which can differ from the object origin
    // that position() returns.
    if (state_ && state_->body) return FromBt(state_->body->getCenterOfMassPosition());
    return transform()->position();
}

void Rigidbody::Sleep() {
    if (!state_ || !state_->body || isKinematic_) return;
    btRigidBody* b = state_->body.get();
    // Velocities are cleared first so the body does not resume its old motion on waking.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant sets the state even where Bullet's setActivationState would refuse, as
    // with deactivation disabled.
    b->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (state_) state_->world->Wake(*state_);
}

bool Rigidbody::IsSleeping() const {
    return state_ && state_->body && state_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
