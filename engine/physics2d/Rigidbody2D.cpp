/*
 * Mirrors a rigid body component onto a Box2D body that exists only while the component is active.
 * Settings live in the component and are copied to the body on creation or by the setters;
 * velocities are parked in pending fields while there is no body. PullTransform and PushTransform
 * exchange poses with the transform, using a hierarchy stamp and the last synced pose to tell game
 * code's writes from the solver's. Mass is computed here from the attached shapes, so changes to
 * shapes, type or constraints set massDirty_.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

namespace {

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

float ZAngleDegrees(const Transform& t) { return t.rotation().eulerAngles().z; }

}  // namespace

Rigidbody2D::Rigidbody2D() = default;
Rigidbody2D::~Rigidbody2D() = default;

// Only registers with the world; the Box2D body is created when the component becomes active.
void Rigidbody2D::OnAttached() {
    world_ = &Physics2DWorld::Get();
    world_->Add(this);
}

void Rigidbody2D::OnActiveChanged(bool on) {
    if (!world_) return;
    if (on) CreateBody();
    else DestroyBody();
}

void Rigidbody2D::OnDetached() {
    if (!world_) return;
    // DestroyBody still needs world_, so it runs before the pointer is cleared.
    DestroyBody();
    world_->Remove(this);
    world_ = nullptr;
}

void Rigidbody2D::CreateBody() {
    if (body_) return;
    Transform* t = transform();
    const Vector3 p = t->position();
    b2BodyDef def;
    def.type = ToB2(bodyType_);
    def.position.Set(p.x, p.y);
    def.angle = ZAngleDegrees(*t) * Mathf::Deg2Rad;
    // Restores the motion saved by DestroyBody or set while no body existed. The pending angular
    // velocity is in radians per second.
    def.linearVelocity.Set(pendingVelocity_.x, pendingVelocity_.y);
    def.angularVelocity = pendingAngularVelocity_;
    def.linearDamping = drag_;
    def.angularDamping = angularDrag_;
    def.gravityScale = gravityScale_;
    def.fixedRotation = HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation);
    def.allowSleep = sleepingAllowed_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->world()->CreateBody(&def);
    // Records the starting pose as synced, so the first PullTransform does nothing unless the
    // transform is written in between.
    syncedStamp_ = t->hierarchyStamp();
    syncedX_ = def.position.x;
    syncedY_ = def.position.y;
    syncedAngle_ = def.angle;
    massDirty_ = true;
    // Colliders of this object and its children now join this body.
    world_->MarkAllCollidersDirty();
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    // Saved before the body goes, so switching the component off and on again resumes the same
    // motion.
    pendingVelocity_ = velocity();
    pendingAngularVelocity_ = body_->GetAngularVelocity();
    // The library frees the fixtures with the body; the colliders forget theirs and re-pick.
    for (Collider2D* c : world_->colliders_) {
        // Forgetting the fixtures here keeps Collider2D::Release from destroying one that was
        // already freed with the body.
        if (c->attached_ != this) continue;
        c->fixture_ = nullptr;
        c->attached_ = nullptr;
    }
    world_->world()->DestroyBody(body_);
    body_ = nullptr;
    // The colliders then join a body further up the hierarchy or become static.
    world_->MarkAllCollidersDirty();
}

// Sums the shapes at density 1, which makes each shape's mass equal its area, then scales the
// result to mass_. A centred 1 × 1 box has area 1 and inertia 1/6, so with mass 3 the body gets
// inertia 0.5. Bodies that are not dynamic only have the flag cleared.
void Rigidbody2D::UpdateMass() {
    massDirty_ = false;
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    // Shapes give the distribution, `mass` the total.
    float area = 0;
    b2Vec2 centre(0, 0);
    float inertiaAtOrigin = 0;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        area += md.mass;
        // Weighted by area here and divided by the total area below, giving the common centre of
        // mass.
        centre += md.mass * md.center;
        inertiaAtOrigin += md.I;
    }
    b2MassData data;
    data.mass = mass_;
    if (area > 0) {
        centre *= 1.0f / area;
        data.center = centre;
        data.I = inertiaAtOrigin * (mass_ / area);
    } else {
        data.center.SetZero();
        data.I = 0.5f * mass_;  // a disc of radius 1
    }
    // Box2D expects inertia about the body's origin, while inertia_ is about the centre of mass,
    // so the parallel axis term is added.
    if (inertiaSet_) data.I = inertia_ + mass_ * b2Dot(data.center, data.center);
    body_->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    bodyType_ = t;
    if (!body_) return;
    body_->SetType(ToB2(t));
    massDirty_ = true;
    // Changing the type makes Box2D recompute mass from the fixtures, whose density is 0, so the
    // component's own values are written again at once.
    UpdateMass();
}

void Rigidbody2D::SetMass(float m) {
    // Zero and negative masses are raised to 1e-6.
    mass_ = std::max(m, 1e-6f);
    massDirty_ = true;
    // Synced immediately, so mass and inertia read right after this call are current.
    if (body_) world_->SyncStructure();
}

float Rigidbody2D::inertia() const {
    if (!body_) return inertiaSet_ ? inertia_ : 0.0f;
    // Pending shape changes must be applied first, or the inertia would describe the old shapes.
    world_->SyncStructure();
    const b2Vec2 c = body_->GetLocalCenter();
    // Undoes the shift made in UpdateMass: with mass 2 and the centre 0.5 from the origin, 2 ×
    // 0.25 = 0.5 is subtracted.
    return body_->GetInertia() - body_->GetMass() * b2Dot(c, c);
}

void Rigidbody2D::SetInertia(float i) {
    inertia_ = std::max(i, 0.0f);
    // From now on this value replaces the one derived from the shapes, until ResetInertia.
    inertiaSet_ = true;
    massDirty_ = true;
    if (body_) world_->SyncStructure();
}

void Rigidbody2D::ResetInertia() {
    inertiaSet_ = false;
    massDirty_ = true;
    if (body_) world_->SyncStructure();
}

void Rigidbody2D::SetDrag(float d) {
    drag_ = std::max(d, 0.0f);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // A sleeping body would not react to the new scale.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D c) {
    constraints_ = c;
    // Only the rotation freeze is handed to Box2D; frozen axes are enforced by
    // Physics2DWorld::OnFixedStep.
    if (body_) body_->SetFixedRotation(HasFlag(c, RigidbodyConstraints2D::FreezeRotation));
    // Fixing the rotation resets the library's mass data.
    massDirty_ = true;
}

void Rigidbody2D::SetSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    if (body_) body_->SetSleepingAllowed(on);
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return pendingVelocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    // Box2D and the pending field use radians per second; callers see degrees.
    return (body_ ? body_->GetAngularVelocity() : pendingAngularVelocity_) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    const float w = degreesPerSecond * Mathf::Deg2Rad;
    if (!body_) {
        pendingAngularVelocity_ = w;
        return;
    }
    body_->SetAngularVelocity(w);
}

Vector2 Rigidbody2D::position() const {
    if (!body_) {
        const Vector3 p = transform()->position();
        return {p.x, p.y};
    }
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (!body_) {
        Vector3 q = transform()->position();
        // The body is planar, so the object's z is kept.
        transform()->SetPosition({p.x, p.y, q.z});
        return;
    }
    body_->SetTransform(b2Vec2(p.x, p.y), body_->GetAngle());
    body_->SetAwake(true);
    // Writes the transform straight away, so game code need not wait for a step to see the new
    // position.
    PushTransform();
}

float Rigidbody2D::rotation() const {
    if (!body_) return ZAngleDegrees(*transform());
    // Unlike the angle read from the transform, this one is not wrapped: a body turned twice
    // reports 720.
    return body_->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!body_) {
        const Vector3 e = transform()->rotation().eulerAngles();
        // Only the z angle is replaced; tilt about x and y stays.
        transform()->SetRotation(Quaternion::Euler(e.x, e.y, degrees));
        return;
    }
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    body_->SetAwake(true);
    PushTransform();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Without a live dynamic body the force is dropped, not stored for later.
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    // Brings mass and centre up to date first, since an impulse changes velocity according to the
    // current mass.
    world_->SyncStructure();
    if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_ || bodyType_ != RigidbodyType2D::Dynamic) return;
    world_->SyncStructure();
    // The library keeps a torque until the end of the next step, so one added between steps
    // acts on exactly that step.
    if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
    else body_->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

// Runs before the step and needs a live body. An unchanged stamp means nobody has written the
// transform since the last sync.
void Rigidbody2D::PullTransform() {
    Transform* t = transform();
    if (t->hierarchyStamp() == syncedStamp_) return;
    // Game code moved the object (or a parent): the body follows and keeps its velocities.
    const Vector3 p = t->position();
    const float current = body_->GetAngle() * Mathf::Rad2Deg;
    // Keep the turn count: only the difference to the written angle is applied.
    const float angle = (current + Mathf::DeltaAngle(current, ZAngleDegrees(*t))) * Mathf::Deg2Rad;
    body_->SetTransform(b2Vec2(p.x, p.y), angle);
    if (bodyType_ != RigidbodyType2D::Static) body_->SetAwake(true);
    syncedStamp_ = t->hierarchyStamp();
    syncedX_ = p.x;
    syncedY_ = p.y;
    syncedAngle_ = angle;
}

void Rigidbody2D::PushTransform() {
    const b2Vec2 p = body_->GetPosition();
    const float a = body_->GetAngle();
    // Exact comparison is intended: a body that did not move leaves its transform and stamp
    // untouched.
    if (p.x == syncedX_ && p.y == syncedY_ && a == syncedAngle_) return;
    Transform* t = transform();
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    // Position and angle are replaced separately, so a body that only moved keeps its exact
    // rotation without a round trip through Euler angles.
    if (p.x != syncedX_ || p.y != syncedY_) pos = Vector3(p.x, p.y, pos.z);
    if (a != syncedAngle_) {
        const Vector3 e = rot.eulerAngles();
        rot = Quaternion::Euler(e.x, e.y, a * Mathf::Rad2Deg);
    }
    t->SetPositionAndRotation(pos, rot);
    // Read after the write, otherwise the next PullTransform would take this write for one by game
    // code and wake the body.
    syncedStamp_ = t->hierarchyStamp();
    syncedX_ = p.x;
    syncedY_ = p.y;
    syncedAngle_ = a;
}

}  // namespace engine
