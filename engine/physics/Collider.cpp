/*
 * Links a collider to its record in the physics world. Attaching obtains the record, detaching
 * returns it, and in between changes of activation, shape and trigger flag go through it. Outside
 * that span state_ is null and the setters only store their values.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsState.h"

namespace engine {

Collider::~Collider() = default;

void Collider::OnAttached() { state_ = World().impl().Track(this); }

void Collider::OnActiveChanged(bool on) {
    if (state_) state_->world->SetActive(state_, on);
}

void Collider::OnDetached() {
    if (!state_) return;
    state_->world->Untrack(state_);
    state_ = nullptr;
}

void Collider::MarkShapeChanged() {
    if (state_) state_->world->MarkDirty(state_);
}

void Collider::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    MarkShapeChanged();
}

// Syncs before reading the record, so pending changes are counted; without a usable shape the
// result is a zero-size box at the object's position.
Bounds Collider::bounds() const {
    if (!state_) return Bounds(transform()->position(), Vector3::zero());
    state_->world->Sync();
    if (!state_->active || state_->role == physics_detail::ColliderState::Role::None || !state_->shape)
        return Bounds(transform()->position(), Vector3::zero());
    btVector3 lo, hi;
    state_->shape->getAabb(state_->WorldTransform(), lo, hi);
    // Corners at x = 1 and x = 4 give centre 2.5 and size 3.
    return Bounds(physics_detail::FromBt((lo + hi) * btScalar(0.5)), physics_detail::FromBt(hi - lo));
}

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and passes over bodies on inactive objects.
    for (const Transform* t = transform(); t; t = t->parent()) {
        auto* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && t->gameObject()->activeInHierarchy()) return rb;
    }
    return nullptr;
}

}  // namespace engine
