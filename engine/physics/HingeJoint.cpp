/*
 * Keeps a hinge's settings and passes changes to its record in the physics world, which exists
 * from attach to detach. Spring and limit setters apply to the live joint directly, while changes
 * of body, axis or anchor go through Changed(). Angle and velocity are read back from the
 * constraint.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsState.h"

namespace engine {

HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() = default;

void HingeJoint::OnAttached() {
    // A joint needs a body on its own object.
    if (!gameObject()->GetComponent<Rigidbody>()) gameObject()->AddComponent<Rigidbody>();
    state_ = PhysicsWorld::Get().impl().Track(this);
}

void HingeJoint::OnActiveChanged(bool on) {
    if (state_) state_->world->SetActive(state_, on);
}

void HingeJoint::OnDetached() {
    if (!state_) return;
    state_->world->Untrack(state_);
    state_ = nullptr;
}

// With `rebuild` the whole joint is marked dirty; otherwise only its frames are flagged, which is
// enough when just an anchor point moved.
void HingeJoint::Changed(bool rebuild) {
    if (!state_) return;
    if (rebuild) {
        state_->world->MarkDirty(state_);
    } else {
        state_->framesDirty = true;
        state_->world->MarkStructureDirty();
    }
}

Rigidbody* HingeJoint::connectedBody() const { return connectedBody_.get(); }

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    // Comparing assigned() as well lets a null body through when the reference still counts as
    // assigned although get() returns null.
    if (connectedBody_.get() == body && connectedBody_.assigned() == (body != nullptr)) return;
    connectedBody_ = body;
    if (autoConfigure_) connectedAnchorKnown_ = false;
    Changed(true);
}

void HingeJoint::SetAnchor(Vector3 a) {
    if (a == anchor_) return;
    anchor_ = a;
    if (autoConfigure_) {
        connectedAnchorKnown_ = false;
        Changed(true);
    } else {
        Changed(false);
    }
}

// Until the point is known it is derived afresh from the current poses. An anchor of (0, 1, 0) on
// an unrotated, unscaled object at (5, 0, 0) with no connected body gives (5, 1, 0).
Vector3 HingeJoint::connectedAnchor() const {
    if (autoConfigure_ && !connectedAnchorKnown_) {
        const Vector3 world = transform()->TransformPoint(anchor_);
        if (Rigidbody* cb = connectedBody_.get()) return cb->transform()->InverseTransformPoint(world);
        return world;
    }
    return connectedAnchor_;
}

void HingeJoint::SetConnectedAnchor(Vector3 a) {
    // An equal value still goes through while the point is not known, so setting the default zero
    // explicitly also replaces the derived one.
    if (connectedAnchorKnown_ && a == connectedAnchor_) return;
    connectedAnchor_ = a;
    connectedAnchorKnown_ = true;
    Changed(false);
}

void HingeJoint::SetAutoConfigureConnectedAnchor(bool on) {
    if (autoConfigure_ == on) return;
    // Must run before autoConfigure_ is cleared, since connectedAnchor() derives the point only
    // while that flag is on.
    if (!on) connectedAnchor_ = connectedAnchor();
    // Switching on keeps the stored point too; a later SetAnchor or SetConnectedBody makes it
    // derived again.
    connectedAnchorKnown_ = true;
    autoConfigure_ = on;
}

void HingeJoint::SetAxis(Vector3 a) {
    if (a == axis_) return;
    axis_ = a;
    Changed(true);
}

void HingeJoint::SetUseSpring(bool on) {
    useSpring_ = on;
    if (state_) state_->world->ApplyJointMotor(*state_);
}

void HingeJoint::SetSpring(const JointSpring& s) {
    spring_ = s;
    if (state_) state_->world->ApplyJointMotor(*state_);
}

void HingeJoint::SetUseLimits(bool on) {
    useLimits_ = on;
    if (state_) state_->world->ApplyJointMotor(*state_);
}

void HingeJoint::SetLimits(const JointLimits& l) {
    limits_ = l;
    if (state_) state_->world->ApplyJointMotor(*state_);
}

void HingeJoint::SetEnableCollision(bool on) {
    if (enableCollision_ == on) return;
    enableCollision_ = on;
    Changed(true);
}

float HingeJoint::angle() const {
    if (!state_ || !state_->constraint) return 0.0f;
    return physics_detail::HingeAngle(*state_->constraint);
}

float HingeJoint::velocity() const {
    if (!state_ || !state_->constraint) return 0.0f;
    auto* c = state_->constraint.get();
    // Refreshes the constraint's axes from the present body poses, so getAxis does not return an
    // older direction.
    c->calculateTransforms();
    const btVector3 axis = c->getAxis(0);
    btVector3 w = state_->own->body->getAngularVelocity();
    // Own spin of 3 rad/s about the axis against 2 on the connected body leaves 1, returned as
    // about 57.3 degrees/s.
    if (state_->connected) w -= state_->connected->body->getAngularVelocity();
    return static_cast<float>(w.dot(axis)) * Mathf::Rad2Deg;
}

}  // namespace engine
