/*
 * Owns the Box2D world and runs the fixed step for the registered 2D bodies and colliders. A step
 * first syncs shapes and masses, then pulls poses from transforms, advances the solver, pushes
 * poses back and finally delivers the trigger entries gathered on the way. That order matters: the
 * solver needs current shapes and poses, and hooks should see the transforms after the step.
 * Bodies and colliders register themselves here, and dirty flags on them and on the world limit
 * the work done per sync.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace {

// Collects trigger entries during a step; hooks run after it, never inside the solver.
class TriggerListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        // Ordinary collisions are ignored; at least one side must be a sensor.
        if (!a->IsSensor() && !b->IsSensor()) return;
        auto* ca = reinterpret_cast<Collider2D*>(a->GetUserData().pointer);
        auto* cb = reinterpret_cast<Collider2D*>(b->GetUserData().pointer);
        // Entries are held as Ref because hooks run later and may destroy a collider that is still
        // waiting in the list.
        if (ca && cb) entries.emplace_back(Ref<Collider2D>(ca), Ref<Collider2D>(cb));
    }
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> entries;
};

void DeliverTriggerEnter(GameObject* go, Collider2D* other) {
    // Liveness is tested just before each call, since an earlier hook may have changed the
    // object's behaviours.
    for (Behaviour* b : go->GetComponents<Behaviour>())
        if (HookAccess::Live(b)) HookAccess::TriggerEnter2D(b, other);
}

}  // namespace

struct Physics2DWorld::Impl {
    Impl() : world(b2Vec2(0.0f, -9.81f)) { world.SetContactListener(&listener); }
    b2World world;
    TriggerListener listener;
};

Physics2DWorld::Physics2DWorld() : impl_(std::make_unique<Impl>()) {}

Physics2DWorld::~Physics2DWorld() {
    // Components still registered (only possible if the engine is torn down oddly) lose their handles.
    for (Rigidbody2D* rb : bodies_) {
        // With world_ cleared, later detach and activation callbacks return early instead of
        // reaching into a destroyed world.
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
    for (Collider2D* c : colliders_) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->world_ = nullptr;
    }
}

Physics2DWorld& Physics2DWorld::Get() { return *Engine::current().GetOrAddSystem<Physics2DWorld>(); }

Vector2 Physics2DWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void Physics2DWorld::SetGravity(Vector2 g) {
    impl_->world.SetGravity(b2Vec2(g.x, g.y));
    // A sleeping body would otherwise stay at rest and ignore the new gravity.
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_) rb->body_->SetAwake(true);
}

b2World* Physics2DWorld::world() const { return &impl_->world; }

void Physics2DWorld::Add(Rigidbody2D* rb) {
    bodies_.push_back(rb);
}

void Physics2DWorld::Remove(Rigidbody2D* rb) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), rb), bodies_.end());
}

void Physics2DWorld::Add(Collider2D* c) {
    colliders_.push_back(c);
    structureDirty_ = true;
}

void Physics2DWorld::Remove(Collider2D* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

void Physics2DWorld::MarkAllCollidersDirty() {
    for (Collider2D* c : colliders_) c->dirty_ = true;
    structureDirty_ = true;
}

void Physics2DWorld::SyncStructure() {
    // Shapes follow scale changes and moves of child colliders relative to their body.
    for (Collider2D* c : colliders_) {
        // Colliders already marked need no comparison.
        if (c->dirty_ || !c->fixture_) continue;
        if (c->transform()->lossyScale() != c->shapeScale_ || c->ShapeStamp() != c->shapeStamp_) {
            c->dirty_ = true;
            structureDirty_ = true;
        }
    }
    if (structureDirty_) {
        // Cleared before the loop, so a mark made during a rebuild survives until the next sync.
        structureDirty_ = false;
        // Iterates over a copy, so the loop stays valid if the registered list changes meanwhile.
        auto snapshot = colliders_;
        for (Collider2D* c : snapshot)
            if (c->dirty_) c->Rebuild();
    }
    // Masses come after the rebuilds, because a rebuild changes a body's shapes and sets its
    // massDirty_.
    for (Rigidbody2D* rb : bodies_)
        if (rb->massDirty_ && rb->body_) rb->UpdateMass();
}

void Physics2DWorld::OnFixedStep(float dt) {
    SyncStructure();
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_) rb->PullTransform();
    for (Collider2D* c : colliders_) {
        if (!c->ownBody_) continue;
        Transform* t = c->transform();
        // Static bodies have no Rigidbody2D to pull their pose, so the world moves them here, and
        // only when the stamp shows a change.
        if (t->hierarchyStamp() == c->ownStamp_) continue;
        Vector3 p = t->position();
        c->ownBody_->SetTransform(b2Vec2(p.x, p.y), t->rotation().eulerAngles().z * Mathf::Deg2Rad);
        c->ownStamp_ = t->hierarchyStamp();
    }
    // Frozen axes: no velocity along them into the step, and the position restored after it.
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_) continue;
        // Read after PullTransform, so a frozen body holds the place game code last gave it: moved
        // to x = 3 with X frozen, it is put back to 3 after the step.
        const b2Vec2 p = rb->body_->GetPosition();
        rb->preX_ = p.x;
        rb->preY_ = p.y;
        if (HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePosition)) {
            b2Vec2 v = rb->body_->GetLinearVelocity();
            if (HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
            if (HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
            rb->body_->SetLinearVelocity(v);
        }
    }

    impl_->world.Step(dt, velocityIterations, positionIterations);
    ++steps_;

    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_) continue;
        if (HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePosition)) {
            b2Vec2 p = rb->body_->GetPosition();
            b2Vec2 v = rb->body_->GetLinearVelocity();
            // The solver may still shift a frozen body through contacts, so both position and
            // velocity are corrected before the pose reaches the transform.
            if (HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionX)) p.x = rb->preX_, v.x = 0;
            if (HasFlag(rb->constraints_, RigidbodyConstraints2D::FreezePositionY)) p.y = rb->preY_, v.y = 0;
            rb->body_->SetTransform(p, rb->body_->GetAngle());
            rb->body_->SetLinearVelocity(v);
        }
        rb->PushTransform();
    }

    // The list is taken out before hooks run, so anything recorded meanwhile goes into a fresh
    // list and does not disturb this loop.
    auto entries = std::move(impl_->listener.entries);
    impl_->listener.entries.clear();
    for (auto& [a, b] : entries) {
        if (!a || !b) continue;
        DeliverTriggerEnter(a->gameObject(), b.get());
        // Both sides are tested again because the first delivery may have destroyed either
        // collider.
        if (a && b) DeliverTriggerEnter(b->gameObject(), a.get());
    }
}

}  // namespace engine
