/*
 * Keeps one Box2D fixture in step with a collider component. Setters that change geometry only
 * mark the collider dirty, and the world later calls Rebuild, which drops the old fixture, picks a
 * body and creates a new one. The fixture sits either on the nearest Rigidbody2D that has a live
 * body or on a static body the collider owns. ShapeFrame converts local points for whichever body
 * was chosen.
 */
#include "engine/physics2d/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

// Keeps a reference to the collider's transform but copies the body's pose, so it is meant for
// immediate use while a fixture is being created.
ShapeFrame::ShapeFrame(const Transform& collider, const Transform& body)
    : collider_(collider), scale_(collider.lossyScale()) {
    const Vector3 p = body.position();
    bodyPos_ = {p.x, p.y};
    const float a = body.rotation().eulerAngles().z * Mathf::Deg2Rad;
    cos_ = std::cos(a);
    sin_ = std::sin(a);
}

Vector2 ShapeFrame::Point(Vector3 local) const {
    const Vector3 w = collider_.TransformPoint(local);
    // With the body at (1, 0) turned 90°, the world point (1, 2) gives dx 0 and dy 2, which
    // becomes (2, 0) in the body's frame.
    const float dx = w.x - bodyPos_.x, dy = w.y - bodyPos_.y;
    // Into the body's frame: the inverse rotation.
    return {cos_ * dx + sin_ * dy, -sin_ * dx + cos_ * dy};
}

Collider2D::~Collider2D() = default;

void Collider2D::OnAttached() {
    world_ = &Physics2DWorld::Get();
    world_->Add(this);
}

void Collider2D::OnActiveChanged(bool on) {
    if (!world_) return;
    // The fixture goes at once when switched off; switching on waits for the next sync to rebuild
    // it.
    if (!on) Release();
    MarkDirty();
}

void Collider2D::OnDetached() {
    if (!world_) return;
    Release();
    world_->Remove(this);
    world_ = nullptr;
}

void Collider2D::MarkDirty() {
    dirty_ = true;
    if (world_) world_->MarkStructureDirty();
}

void Collider2D::SetOffset(Vector2 o) {
    offset_ = o;
    MarkDirty();
}

void Collider2D::SetTrigger(bool on) {
    isTrigger_ = on;
    // Sensor state, friction and restitution can change on the live fixture, so these setters need
    // no rebuild.
    if (fixture_) fixture_->SetSensor(on);
}

void Collider2D::SetFriction(float f) {
    friction_ = std::max(f, 0.0f);
    if (fixture_) fixture_->SetFriction(friction_);
}

void Collider2D::SetBounciness(float b) {
    bounciness_ = std::clamp(b, 0.0f, 1.0f);
    if (fixture_) fixture_->SetRestitution(bounciness_);
}

Rigidbody2D* Collider2D::FindBody() const {
    for (const Transform* t = transform(); t; t = t->parent()) {
        auto* rb = t->gameObject()->GetComponent<Rigidbody2D>();
        // A Rigidbody2D without a live body is passed over and the search goes on upwards.
        if (rb && rb->body_) return rb;
    }
    return nullptr;
}

// Takes the newest own stamp from this object up to, but not including, the body's object.
// Movement of the body itself therefore does not trigger a rebuild.
std::uint64_t Collider2D::ShapeStamp() const {
    // Local writes between this object and its body's object move the shape within the body.
    if (!attached_) return 0;
    std::uint64_t s = 0;
    for (const Transform* t = transform(); t && t != attached_->transform(); t = t->parent())
        s = std::max(s, t->ownStamp());
    return s;
}

void Collider2D::Release() {
    if (ownBody_) {
        world_->world()->DestroyBody(ownBody_);  // frees the fixture too
    } else if (fixture_ && attached_ && attached_->body_) {
        attached_->body_->DestroyFixture(fixture_);
        // Losing a shape changes the area over which the body's mass is spread.
        attached_->massDirty_ = true;
    }
    ownBody_ = nullptr;
    fixture_ = nullptr;
    attached_ = nullptr;
}

void Collider2D::Rebuild() {
    // Must come first, while attached_ and ownBody_ still say where the old fixture lives.
    Release();
    dirty_ = false;
    if (!isActiveAndEnabled()) return;
    Rigidbody2D* rb = FindBody();
    b2Body* target = nullptr;
    if (rb) {
        target = rb->body_;
        attached_ = rb;
    } else {
        const Transform* t = transform();
        const Vector3 p = t->position();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(p.x, p.y);
        def.angle = t->rotation().eulerAngles().z * Mathf::Deg2Rad;
        ownBody_ = world_->world()->CreateBody(&def);
        // Remembers the pose just used, so the world moves this static body only after a later
        // transform change.
        ownStamp_ = t->hierarchyStamp();
        target = ownBody_;
    }
    const ShapeFrame frame(*transform(), rb ? *rb->transform() : *transform());
    // Density 0: the body's mass comes from Rigidbody2D::mass, split over the shapes by area.
    fixture_ = CreateFixture(target, frame, 0.0f);
    if (fixture_) {
        fixture_->SetSensor(isTrigger_);
        fixture_->SetFriction(friction_);
        fixture_->SetRestitution(bounciness_);
        // The trigger listener finds the collider again through this pointer.
        fixture_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
    }
    if (rb) rb->massDirty_ = true;
    // Scale and stamp are recorded for SyncStructure, which compares them to notice later changes.
    shapeScale_ = transform()->lossyScale();
    shapeStamp_ = ShapeStamp();
}

}  // namespace engine
