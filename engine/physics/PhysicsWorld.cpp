/*
 * Runs Bullet one fixed step at a time and keeps its bodies in agreement with the scene's
 * components and transforms. PhysicsWorld forwards to WorldImpl, which owns a heap record for each
 * tracked body, collider and joint. Switching a record off takes effect at once, while switching
 * it on or changing it only raises dirty flags that are settled later. Step first syncs, then
 * feeds waiting moves and forces from the records into Bullet, simulates, writes poses back and
 * finally delivers contacts. That order lets contact hooks see the transforms of the step that
 * caused them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ContactEvent.h"
#include "engine/physics/detail/PhysicsState.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/WorldHelpers.h"

namespace engine {

using namespace physics_detail;

// ------------------------------------------------------------------ PhysicsWorld (the system)

namespace {
// The running engine's world, found once (systems live as long as their engine).
Engine* s_worldEngine = nullptr;
PhysicsWorld* s_world = nullptr;
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>(this)) {}
PhysicsWorld::~PhysicsWorld() {
    // Only the cached world clears the cache, so destroying the world of another engine leaves the
    // current entry usable.
    if (s_world == this) {
        s_world = nullptr;
        s_worldEngine = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Get() {
    Engine& e = Engine::current();
    // The cache is valid only for the engine it was filled from. When a different engine is
    // current, the lookup runs again and replaces both pointers together.
    if (s_world && s_worldEngine == &e) return *s_world;
    s_world = e.GetOrAddSystem<PhysicsWorld>();
    s_worldEngine = &e;
    return *s_world;
}

void PhysicsWorld::OnFixedStep(float dt) {
    impl_->Step(dt);
}
Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}
void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->SetGravity(g);
}
int PhysicsWorld::solverIterations() const {
    return impl_->solverIterations();
}
void PhysicsWorld::SetSolverIterations(int n) {
    impl_->SetSolverIterations(n);
}
bool PhysicsWorld::sleepingAllowed() const {
    return impl_->sleepingAllowed();
}
void PhysicsWorld::SetSleepingAllowed(bool on) {
    impl_->SetSleepingAllowed(on);
}
std::uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps();
}
std::size_t PhysicsWorld::touchingPairCount() const {
    return impl_->touchingPairs();
}
void PhysicsWorld::Sync() {
    impl_->Sync();
}

PhysicsWorld& PhysicsBehaviour::World() {
    return PhysicsWorld::Get();
}

namespace physics_detail {

namespace {

/// Contacts between layers the matrix allows, never within one body, between two static
/// colliders, between jointed neighbours or between two solids that neither move.
class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const WorldImpl* w) : w_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept each other. A group has one bit per layer of the object and a
        // mask has the bits of the layers it may meet, so a body with parts on several layers
        // passes if one of them matches.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a =
            static_cast<const ProxyInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* b =
            static_cast<const ProxyInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        // Objects without proxy info are judged by their layers alone.
        if (!a || !b) return true;
        if (!a->body && !b->body) return false;
        if (a->body == b->body) return false;
        if (a->body && b->body && w_->BodiesIgnore(a->body, b->body)) return false;
        const bool dynA = a->body && a->body->dynamic(), dynB = b->body && b->body->dynamic();
        // Kinematic bodies and static colliders do not push each other, so such a pair is kept
        // only when a trigger needs to notice the overlap.
        if (!dynA && !dynB && !a->trigger && !b->trigger) return false;
        return true;
    }

private:
    const WorldImpl* w_;
};

}  // namespace

bool BodyState::dynamic() const {
    // A record whose Bullet body has not been built counts as not dynamic, whatever its component
    // says.
    return body && !rb->isKinematic();
}

void BodyState::ClearPending() {
    force = torque = accel = angAccel = impulse = angImpulse = dv = dw = btVector3(0, 0, 0);
    hasPending = false;
}

btTransform ShapeWorldTransform(const ColliderState& c) {
    return c.WorldTransform();
}

// ------------------------------------------------------------------ set-up

WorldImpl::WorldImpl(PhysicsWorld*) : bw_(EngineTuning()) {
    filter_ = std::make_unique<OverlapFilter>(this);
    // Bullet keeps only the raw pointer, so filter_ has to own the callback for as long as the
    // pair cache may use it.
    bw_.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    // All bits set means that every layer meets every other until IgnoreLayerCollision clears a
    // bit.
    layerMasks_.fill(~std::uint32_t{0});
    bw_.world->setGravity(ToBt(gravity_));
}

WorldImpl::~WorldImpl() {
    // Components are gone by now (the engine tears scenes down before its systems); free what is
    // left in Bullet's order: constraints, then objects.
    for (auto& j : joints_) ReleaseJoint(*j);
    for (auto& c : colliders_)
        if (c->object) bw_.world->removeCollisionObject(c->object.get());
    for (auto& b : bodies_)
        if (b->body && b->body->isInWorld()) bw_.world->removeRigidBody(b->body.get());
}

BodyState* WorldImpl::Track(Rigidbody* rb) {
    auto s = std::make_unique<BodyState>();
    s->rb = rb;
    s->go = rb->gameObject();
    s->world = this;
    s->proxy.body = s.get();
    bodies_.push_back(std::move(s));
    // The record itself is on the heap, so this pointer survives growth of the vector and stays
    // valid until Untrack frees the record.
    return bodies_.back().get();
}

ColliderState* WorldImpl::Track(Collider* c) {
    auto s = std::make_unique<ColliderState>();
    s->c = c;
    s->go = c->gameObject();
    s->order = c->creationOrder();
    s->world = this;
    colliders_.push_back(std::move(s));
    return colliders_.back().get();
}

JointState* WorldImpl::Track(HingeJoint* j) {
    auto s = std::make_unique<JointState>();
    s->joint = j;
    s->world = this;
    joints_.push_back(std::move(s));
    return joints_.back().get();
}

void WorldImpl::Untrack(BodyState* s) {
    watchStale_ = true;
    if (s->pending) EraseOne(pendingBodies_, s);
    queryableStale_ = true;
    // Deactivation comes while the record still exists, because it destroys the Bullet body
    // through it. It does nothing if the body is already inactive, which is why the joints are
    // released separately below.
    SetActive(s, false);
    for (auto& j : joints_) {
        if (j->own == s || j->connected == s) ReleaseJoint(*j);
    }
    // Nothing may point at it once it is freed.
    EraseOne(writeOrder_, s);
    for (auto& b : bodies_) {
        if (b->parentBody == s) b->parentBody = nullptr;
        EraseOne(b->noCollide, s);
    }
    // This frees the record, so s dangles from here on and all detaching has to be done above.
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [s](const auto& p) { return p.get() == s; }),
                  bodies_.end());
    writeOrderDirty_ = true;
}

void WorldImpl::Untrack(ColliderState* s) {
    watchStale_ = true;
    if (s->pending) EraseOne(pendingStatics_, s);
    queryableStale_ = true;
    SetActive(s, false);
    // The query leaf must go before the record is erased, since it is found through that record.
    DropQueryLeaf(*s);
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [s](const auto& p) { return p.get() == s; }),
                     colliders_.end());
}

void WorldImpl::Untrack(JointState* s) {
    watchStale_ = true;
    queryableStale_ = true;
    SetActive(s, false);
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [s](const auto& p) { return p.get() == s; }),
                  joints_.end());
}

void WorldImpl::SetActive(BodyState* s, bool on) {
    // Repeating the current state must not mark anything dirty, or it would cause a needless
    // rebuild.
    if (s->active == on) return;
    s->active = on;
    if (!on) DestroyBody(*s);
    // Colliders below may now join another body (or this one). Joints are the business of their
    // own two bodies only: this body's were let go with it, and those waiting for it (no
    // constraint yet) are tried again at every rebuild. Rebuilding the others would take their
    // rest angle anew from the pose they are in now.
    for (auto& c : colliders_) c->dirty = true;
    structureDirty_ = true;
    writeOrderDirty_ = true;
}

void WorldImpl::SetActive(ColliderState* s, bool on) {
    if (s->active == on) return;
    s->active = on;
    if (!on) Release(*s, true);
    s->dirty = true;
    structureDirty_ = true;
}

void WorldImpl::SetActive(JointState* s, bool on) {
    if (s->active == on) return;
    s->active = on;
    if (!on) ReleaseJoint(*s);
    s->dirty = true;
    structureDirty_ = true;
}

void WorldImpl::MarkDirty(ColliderState* s) {
    // The flag on the record tells which collider changed, and structureDirty_ tells that there is
    // something to rebuild at all. Both are needed.
    s->dirty = true;
    structureDirty_ = true;
}

void WorldImpl::MarkDirty(JointState* s) {
    s->dirty = true;
    structureDirty_ = true;
}

// ------------------------------------------------------------------ settings

void WorldImpl::SetGravity(Vector3 g) {
    gravity_ = g;
    bw_.world->setGravity(ToBt(g));
    // Bullet's world call reaches only active bodies. Sleeping ones would keep the old gravity and
    // stay at rest, so each built body is set here and woken.
    for (auto& b : bodies_) {
        if (!b->body) continue;
        ApplyGravity(*b);
        Wake(*b);
    }
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layers are 0..31");
    // The matrix is kept symmetric. For layers 3 and 5 the bits are 8 and 32: ignoring clears 32
    // in the mask of layer 3 and 8 in the mask of layer 5. The range check above also keeps the
    // shifts defined.
    const std::uint32_t ba = 1u << a, bb = 1u << b;
    if (ignore) {
        layerMasks_[static_cast<size_t>(a)] &= ~bb;
        layerMasks_[static_cast<size_t>(b)] &= ~ba;
    } else {
        layerMasks_[static_cast<size_t>(a)] |= bb;
        layerMasks_[static_cast<size_t>(b)] |= ba;
    }
    // Bullet copies group and mask when an object is added, so a change in the matrix has to be
    // passed on to objects already there.
    RefreshFilters();
}

bool WorldImpl::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layers are 0..31");
    // One direction is enough to read because both are always written together.
    return (layerMasks_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

int WorldImpl::solverIterations() const {
    return bw_.world->getSolverInfo().m_numIterations;
}
void WorldImpl::SetSolverIterations(int n) {
    bw_.world->getSolverInfo().m_numIterations = std::max(1, n);
}

void WorldImpl::SetSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    for (auto& b : bodies_) {
        if (!b->body || b->rb->isKinematic()) continue;
        // The state is forced because Bullet's plain setter refuses to leave DISABLE_DEACTIVATION.
        // Kinematic bodies are skipped, as they stay in that state regardless of this setting.
        b->body->forceActivationState(on ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        b->body->setDeactivationTime(0);
    }
}

bool WorldImpl::BodiesIgnore(const BodyState* a, const BodyState* b) const {
    // Only the list of the first body is searched, and Bullet may offer a pair in either order, so
    // an ignored pair needs an entry on both sides.
    return std::find(a->noCollide.begin(), a->noCollide.end(), b) != a->noCollide.end();
}

// ------------------------------------------------------------------ body properties

void WorldImpl::ApplyGravity(BodyState& b) {
    if (!b.body) return;
    if (b.rb->useGravity()) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(ToBt(gravity_));
    } else {
        // The flag stops Bullet from putting the world's gravity back when that changes or when
        // the body is added again.
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
}

void WorldImpl::ApplyDamping(BodyState& b) {
    if (!b.body) return;
    // The converted damping depends on the step length, so Step applies it anew to every body when
    // dt changes.
    b.body->setDamping(DampingFor(b.rb->drag(), dampingDt_), DampingFor(b.rb->angularDrag(), dampingDt_));
}

void WorldImpl::ApplyFactors(BodyState& b) {
    if (!b.body) return;
    const RigidbodyConstraints c = b.rb->constraints();
    auto factor = [c](RigidbodyConstraints f) { return HasFlag(c, f) ? btScalar(0) : btScalar(1); };
    const btVector3 lin(factor(RigidbodyConstraints::FreezePositionX), factor(RigidbodyConstraints::FreezePositionY),
                        factor(RigidbodyConstraints::FreezePositionZ));
    const btVector3 ang(factor(RigidbodyConstraints::FreezeRotationX), factor(RigidbodyConstraints::FreezeRotationY),
                        factor(RigidbodyConstraints::FreezeRotationZ));
    b.body->setLinearFactor(lin);
    b.body->setAngularFactor(ang);
    // The factors filter only forces and impulses, so a body already moving along a newly frozen
    // axis would drift on. With Y frozen, a velocity of (2, -3, 1) becomes (2, 0, 1).
    b.body->setLinearVelocity(b.body->getLinearVelocity() * lin);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * ang);
    // The solver reads the factors through the inertia tensor too.
    b.body->updateInertiaTensor();
}

void WorldImpl::ApplyMassProps(BodyState& b) {
    if (!b.body) return;
    if (b.rb->isKinematic()) {
        b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        // The stored inertia is that of a unit mass and scales with the real one: 0.5 on an axis
        // at mass 4 gives 2.
        b.body->setMassProps(b.rb->mass(), b.localInertia * b.rb->mass());
    }
    b.body->updateInertiaTensor();
}

void WorldImpl::Wake(BodyState& b) {
    btRigidBody* body = b.body.get();
    if (!body) return;
    const int state = body->getActivationState();
    // Only a sleeping body, or one about to sleep, changes state. The timer below is reset in any
    // case, so an awake body also gets the full waiting time again.
    if (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION) {
        body->forceActivationState(sleepingAllowed_ && !b.rb->isKinematic() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
    body->setDeactivationTime(0);
}

void WorldImpl::ApplyKinematic(BodyState& b) {
    if (!b.body) return;
    btRigidBody* body = b.body.get();
    const bool inWorld = body->isInWorld();
    // Bullet sorts a body as moving or static when it is added, judging by its flags and mass. It
    // therefore leaves the world while these change and is added again afterwards.
    if (inWorld) bw_.world->removeRigidBody(body);
    if (b.rb->isKinematic()) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(sleepingAllowed_ ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        body->setDeactivationTime(0);
    }
    ApplyMassProps(b);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    // Bullet derives a kinematic body's velocity from the gap between its interpolation transform
    // and its current one. Making them equal prevents a false velocity after the switch.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    if (inWorld) {
        std::uint32_t group = 0, mask = 0;
        for (ColliderState* c : b.parts) {
            // One Bullet body stands for all its parts, so it carries the union of their layers:
            // parts on layers 3 and 5 give the group 8 | 32 = 40. A body without parts falls back
            // to the layer of its own object.
            group |= 1u << (c->layer & 31);
            mask |= MaskOf(c->layer);
        }
        if (b.parts.empty()) {
            const int layer = b.rb->gameObject()->layer;
            group = 1u << (layer & 31);
            mask = MaskOf(layer);
        }
        bw_.world->addRigidBody(body, static_cast<int>(group), static_cast<int>(mask));
        ApplyGravity(b);
        // Triggers that follow this body pair up again with the new kind of body.
        for (ColliderState* t : b.triggers) bw_.world->refreshBroadphaseProxy(t->object.get());
    }
    body->activate(true);
}

void WorldImpl::TeleportBody(BodyState& b, const Pose& objectPose) {
    if (!b.body) return;
    // Bullet places a body by its centre of mass, not by the object's origin. An unrotated object
    // at (1, 0, 0) with an offset of (0, 0.5, 0) gives a body at (1, 0.5, 0); WriteBack undoes
    // this with comInv.
    const btTransform world = objectPose * b.com;
    // Leaving early on an unchanged pose keeps a resting body from being woken by rounding alone.
    if (Close(world, b.body->getWorldTransform())) return;
    b.body->setWorldTransform(world);
    // Moving both transforms makes this a jump, with no velocity implied by the distance.
    b.body->setInterpolationWorldTransform(world);
    for (ColliderState* c : b.parts) StaleBounds(*c);
    // Bullet updates the boxes of awake bodies as the step begins, and queries take their own.
    for (ColliderState* t : b.triggers) {
        t->object->setWorldTransform(world * t->local);
        StaleBounds(*t);
        if (t->object->getBroadphaseHandle()) bw_.world->updateSingleAabb(t->object.get());
    }
    Wake(b);
}

// ------------------------------------------------------------------ stepping

void WorldImpl::Step(float dt) {
    if (dt <= 0) return;
    stepping_ = true;
    // Layers may change without a transform write.
    for (auto& c : colliders_) {
        if (c->active && c->role != ColliderState::Role::None && c->layer != c->go->layer) MarkDirty(c.get());
    }
    // Sync has to follow the layer check, so that colliders marked there are handled in this same
    // step.
    Sync();
    if (std::fabs(dampingDt_ - dt) > 1e-7f) {
        dampingDt_ = dt;
        for (auto& b : bodies_) ApplyDamping(*b);
    }
    for (BodyState* bp : writeOrder_) {
        BodyState& b = *bp;
        btRigidBody* body = b.body.get();
        if (!body) continue;
        if (b.hasMoveTarget) {
            b.hasMoveTarget = false;
            const btTransform world = b.moveTarget * b.com;
            body->setWorldTransform(world);
            // A kinematic body keeps its old interpolation transform so that Bullet sees the
            // distance as motion: 0.1 units in a step of 0.02 s count as 5 units/s and push what
            // is in the way. A dynamic body is simply placed there.
            if (!b.rb->isKinematic()) body->setInterpolationWorldTransform(world);
            for (ColliderState* t : b.triggers) t->object->setWorldTransform(world * t->local);
            // Tells WriteBack to write this pose even for a kinematic body, which it otherwise
            // skips.
            b.apiMoved = true;
            Wake(b);
        }
        if (b.rb->isKinematic()) {
            // Waiting forces are dropped, so they cannot pile up and fire when the body turns
            // dynamic later.
            b.ClearPending();
            b.preStepVelocity = btVector3(0, 0, 0);
            continue;
        }
        if (b.hasPending) {
            const btScalar m = b.rb->mass();
            // Accelerations become forces through the mass, so 3 units/s² on a mass of 2 add a
            // force of 6. Bullet applies the axis factors to forces and impulses itself, but not
            // to velocities set directly, hence the explicit factors below.
            body->applyCentralForce(b.force + b.accel * m);
            body->applyTorque(b.torque);
            body->applyCentralImpulse(b.impulse);
            body->applyTorqueImpulse(b.angImpulse);
            body->setLinearVelocity(body->getLinearVelocity() + b.dv * body->getLinearFactor());
            body->setAngularVelocity(body->getAngularVelocity() + (b.dw + b.angAccel * dt) * body->getAngularFactor());
            b.ClearPending();
            Wake(b);
        }
        // Taken after impulses and direct velocity changes but before the solver runs. Forces
        // applied above are not in it yet, since Bullet integrates them during the step.
        b.preStepVelocity = body->getLinearVelocity();
    }
    // With zero substeps allowed, Bullet runs a single step of exactly dt and does no
    // interpolation.
    bw_.world->stepSimulation(dt, 0, dt);
    for (BodyState* bp : writeOrder_) {
        btRigidBody* body = bp->body.get();
        if (!body || bp->rb->isKinematic() || !body->isActive()) continue;
        const float maxW = bp->rb->maxAngularVelocity();
        const btVector3 w = body->getAngularVelocity();
        // Scales the spin to the limit and keeps its axis: (0, 6, 8) has length 10, so a limit of
        // 7 gives (0, 4.2, 5.6). A negative limit means none, and zero stops the spin.
        if (maxW >= 0 && w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
    }
    WriteBack();
    ++steps_;
    ++boundsEpoch_;  // everything may have moved
    CollectContacts();
    DeliverContacts();
    // Cleared only after delivery, so contact hooks still run with stepping_ set.
    stepping_ = false;
}

void WorldImpl::WriteBack() {
    // A new pass number outdates the marks of the last pass without a loop to reset them.
    ++writePass_;
    // Remembers where this pass begins in the list of written transforms, so that only its own
    // entries are dropped at the end.
    const std::size_t ownWrites = Transform::written().size();
    for (BodyState* bp : writeOrder_) {
        BodyState& b = *bp;
        btRigidBody* body = b.body.get();
        if (!body) continue;
        // Sleeping bodies and kinematic ones that were not moved keep their transforms untouched.
        const bool write = b.rb->isKinematic() ? b.apiMoved : (body->isActive() || b.apiMoved);
        b.apiMoved = false;
        if (!write) continue;
        const btTransform& world = body->getWorldTransform();
        const Pose obj = world * b.comInv;
        Transform* t = b.rb->transform();
        const BodyState* pb = b.parentBody;
        // The shortcut needs a parent body written in this very pass and directly above this
        // transform. With another object in between, the general call below is used.
        if (pb && pb->writtenPass == writePass_ && t->parent() == pb->rb->transform()) {
            // The parent was written just now: its pose is at hand, no need to walk up for it.
            const Pose local = pb->writtenPose.inverse() * obj;
            const btVector3 lp = local.getOrigin();
            const Vector3 ps = pb->scale;
            auto safe = [](btScalar v, float sc) { return sc != 0.0f ? v / sc : btScalar(0); };
            // The parent's scale stretches local positions, so it is divided out: an offset of 3
            // under a scale of 2 is stored as 1.5. A zero scale yields 0 instead of a division by
            // zero.
            t->SetLocalPosition({safe(lp.x(), ps.x), safe(lp.y(), ps.y), safe(lp.z(), ps.z)});
            t->SetLocalRotation(FromBt(local.getRotation()));
        } else {
            t->SetPositionAndRotation(FromBt(obj.getOrigin()), FromBt(obj.getRotation()));
        }
        b.writtenPose = obj;
        b.writtenPass = writePass_;
        for (ColliderState* trig : b.triggers) trig->object->setWorldTransform(world * trig->local);
        b.stamp = ~std::uint64_t{0};  // recorded below, once every body has written
    }
    bool followersPending = false;
    for (BodyState* bp : writeOrder_) {
        BodyState& b = *bp;
        if (!b.body) continue;
        const Transform* t = b.rb->transform();
        if (b.stamp == ~std::uint64_t{0}) {
            // Stamps are read once all writes are done, so that the next sync does not mistake
            // these writes for moves by game code. Colliders on child objects have their own
            // transforms and need their own stamps.
            b.stamp = t->hierarchyStamp();
            for (ColliderState* c : b.parts)
                if (c->c->transform() != t) c->stamp = c->c->transform()->hierarchyStamp();
            for (ColliderState* c : b.triggers)
                if (c->c->transform() != t) c->stamp = c->c->transform()->hierarchyStamp();
        } else if (t->hierarchyStamp() != b.stamp) {
            // A body below one that moved follows its transform at the next sync.
            followersPending = true;
        }
    }
    // Only when no body lags behind its transform may the whole scene be recorded as synced.
    // Otherwise the old stamp and the written list stay as they are.
    if (!followersPending) {
        syncedStamp_ = Transform::currentStamp();
        // Our own writes need no looking at; with followers pending they lead the next sync to them.
        Transform::ForgetWrittenFrom(ownWrites);
    }
}

}  // namespace physics_detail
}  // namespace engine
