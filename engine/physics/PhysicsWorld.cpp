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
#include "engine/physics/detail/PhysicsState.h"
#include "engine/physics/detail/Shapes.h"

namespace engine {

using namespace physics_detail;

// ------------------------------------------------------------------ PhysicsWorld (the system)

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>(this)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return *Engine::current().GetOrAddSystem<PhysicsWorld>(); }

void PhysicsWorld::OnFixedStep(float dt) { impl_->Step(dt); }
Vector3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(Vector3 g) { impl_->SetGravity(g); }
int PhysicsWorld::solverIterations() const { return impl_->solverIterations(); }
void PhysicsWorld::SetSolverIterations(int n) { impl_->SetSolverIterations(n); }
bool PhysicsWorld::sleepingAllowed() const { return impl_->sleepingAllowed(); }
void PhysicsWorld::SetSleepingAllowed(bool on) { impl_->SetSleepingAllowed(on); }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps(); }
std::size_t PhysicsWorld::touchingPairCount() const { return impl_->touchingPairs(); }
void PhysicsWorld::Sync() { impl_->Sync(); }

PhysicsWorld& PhysicsBehaviour::World() { return PhysicsWorld::Get(); }

namespace physics_detail {

namespace {

Pose PoseOf(const Transform* t) {
    Vector3 p;
    Quaternion q;
    t->GetPositionAndRotation(p, q);
    return Pose(ToBt(q), ToBt(p));
}

int DepthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

/// The same pose up to float rounding (a coarser test would swallow slow turns written by game code).
bool Close(const Pose& a, const Pose& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > btScalar(1e-12)) return false;
    btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    if (qa.dot(qb) < 0) qa = -qa;
    const btQuaternion d = qa - qb;
    return std::fabs(d.x()) <= btScalar(2e-7) && std::fabs(d.y()) <= btScalar(2e-7) && std::fabs(d.z()) <= btScalar(2e-7) &&
           std::fabs(d.w()) <= btScalar(2e-7);
}

bool SameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.radius == b.radius && a.height == b.height &&
           a.direction == b.direction && a.size == b.size;
}

/// Collects the objects whose broadphase boxes meet a box.

/// Contacts between layers the matrix allows, never within one body, between two static
/// colliders, between jointed neighbours or between two solids that neither move.
class OverlapFilter : public btOverlapFilterCallback {
public:
    explicit OverlapFilter(const WorldImpl* w) : w_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const ProxyInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* b = static_cast<const ProxyInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b) return true;
        if (!a->body && !b->body) return false;
        if (a->body == b->body) return false;
        if (a->body && b->body && w_->BodiesIgnore(a->body, b->body)) return false;
        const bool dynA = a->body && a->body->dynamic(), dynB = b->body && b->body->dynamic();
        if (!dynA && !dynB && !a->trigger && !b->trigger) return false;
        return true;
    }

private:
    const WorldImpl* w_;
};

template <class V, class T>
void EraseOne(V& v, T x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

void InsertByCreation(std::vector<ColliderState*>& v, ColliderState* x) {
    auto it = std::upper_bound(v.begin(), v.end(), x, [](const ColliderState* a, const ColliderState* b) {
        return a->c->creationOrder() < b->c->creationOrder();
    });
    v.insert(it, x);
}

}  // namespace

bool BodyState::dynamic() const { return body && !rb->isKinematic(); }

void BodyState::ClearPending() {
    force = torque = accel = angAccel = impulse = angImpulse = dv = dw = btVector3(0, 0, 0);
    hasPending = false;
}

btTransform ColliderState::WorldTransform() const {
    switch (role) {
        case Role::Static:
        case Role::Trigger: return object->getWorldTransform();
        case Role::Part:
            if (body->compound) return body->body->getWorldTransform() * body->compound->getChildTransform(childIndex);
            return body->body->getWorldTransform();
        default: return btTransform::getIdentity();
    }
}

btTransform ShapeWorldTransform(const ColliderState& c) { return c.WorldTransform(); }

enum class Phase { Enter, Stay, Exit };

/// One side of a contact event. Raw pointers are safe here: hooks run inside the step, and
/// components and objects are freed only at the end of the frame.
struct Side {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    GameObject* bodyObject = nullptr;  // when the body sits on another object
    Rigidbody* body = nullptr;
    ReceiverCache* own = nullptr;
    ReceiverCache* atBody = nullptr;
    btVector3 velocity{0, 0, 0};

    bool listened(long frame) const {
        return !own->Get(object, frame).empty() || (atBody && !atBody->Get(bodyObject, frame).empty());
    }
};

struct ContactEvent {
    Phase phase;
    bool trigger;
    Side a, b;
    std::vector<PairPoint> points;  // normals point from b towards a
};

// ------------------------------------------------------------------ set-up

WorldImpl::WorldImpl(PhysicsWorld*) : bw_(EngineTuning()) {
    filter_ = std::make_unique<OverlapFilter>(this);
    bw_.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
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
    s->world = this;
    s->proxy.body = s.get();
    bodies_.push_back(std::move(s));
    return bodies_.back().get();
}

ColliderState* WorldImpl::Track(Collider* c) {
    auto s = std::make_unique<ColliderState>();
    s->c = c;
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
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [s](const auto& p) { return p.get() == s; }),
                  bodies_.end());
    writeOrderDirty_ = true;
}

void WorldImpl::Untrack(ColliderState* s) {
    watchStale_ = true;
    if (s->pending) EraseOne(pendingStatics_, s);
    queryableStale_ = true;
    SetActive(s, false);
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
    if (s->active == on) return;
    s->active = on;
    if (!on) DestroyBody(*s);
    // Colliders below may now join another body (or this one).
    for (auto& c : colliders_) c->dirty = true;
    for (auto& j : joints_) j->dirty = true;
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
    for (auto& b : bodies_) {
        if (!b->body) continue;
        ApplyGravity(*b);
        Wake(*b);
    }
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layers are 0..31");
    const std::uint32_t ba = 1u << a, bb = 1u << b;
    if (ignore) {
        layerMasks_[static_cast<size_t>(a)] &= ~bb;
        layerMasks_[static_cast<size_t>(b)] &= ~ba;
    } else {
        layerMasks_[static_cast<size_t>(a)] |= bb;
        layerMasks_[static_cast<size_t>(b)] |= ba;
    }
    RefreshFilters();
}

bool WorldImpl::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layers are 0..31");
    return (layerMasks_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

int WorldImpl::solverIterations() const { return bw_.world->getSolverInfo().m_numIterations; }
void WorldImpl::SetSolverIterations(int n) { bw_.world->getSolverInfo().m_numIterations = std::max(1, n); }

void WorldImpl::SetSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    for (auto& b : bodies_) {
        if (!b->body || b->rb->isKinematic()) continue;
        b->body->forceActivationState(on ? ACTIVE_TAG : DISABLE_DEACTIVATION);
        b->body->setDeactivationTime(0);
    }
}

bool WorldImpl::BodiesIgnore(const BodyState* a, const BodyState* b) const {
    return std::find(a->noCollide.begin(), a->noCollide.end(), b) != a->noCollide.end();
}

// ------------------------------------------------------------------ body properties

void WorldImpl::ApplyGravity(BodyState& b) {
    if (!b.body) return;
    if (b.rb->useGravity()) {
        b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(ToBt(gravity_));
    } else {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
}

void WorldImpl::ApplyDamping(BodyState& b) {
    if (!b.body) return;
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
        b.body->setMassProps(b.rb->mass(), b.localInertia * b.rb->mass());
    }
    b.body->updateInertiaTensor();
}

void WorldImpl::Wake(BodyState& b) {
    btRigidBody* body = b.body.get();
    if (!body) return;
    const int state = body->getActivationState();
    if (state == ISLAND_SLEEPING || state == WANTS_DEACTIVATION) {
        body->forceActivationState(sleepingAllowed_ && !b.rb->isKinematic() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
    body->setDeactivationTime(0);
}

void WorldImpl::ApplyKinematic(BodyState& b) {
    if (!b.body) return;
    btRigidBody* body = b.body.get();
    const bool inWorld = body->isInWorld();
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
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    if (inWorld) {
        std::uint32_t group = 0, mask = 0;
        for (ColliderState* c : b.parts) {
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
    const btTransform world = objectPose * b.com;
    if (Close(world, b.body->getWorldTransform())) return;
    b.body->setWorldTransform(world);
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

// ------------------------------------------------------------------ structure

void WorldImpl::CreateBody(BodyState& b) {
    Rigidbody* rb = b.rb;
    btRigidBody::btRigidBodyConstructionInfo ci(rb->mass(), nullptr, &b.empty, btVector3(0.1f, 0.1f, 0.1f) * rb->mass());
    ci.m_friction = kFriction;
    ci.m_restitution = 0;
    ci.m_linearSleepingThreshold = kSleepLinear;
    ci.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(ci);
    TuneBody(*b.body, bw_.tuning);
    b.body->setUserPointer(&b.proxy);
    b.SetCom(Pose::getIdentity());
    b.localInertia = btVector3(0.1f, 0.1f, 0.1f);
    const Transform* t = rb->transform();
    const Pose pose = PoseOf(t);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.scale = t->lossyScale();
    b.stamp = t->hierarchyStamp();
    b.depth = DepthOf(t);
    if (rb->isKinematic()) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else if (!sleepingAllowed_) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    }
    ApplyMassProps(b);
    ApplyFactors(b);
    ApplyDamping(b);
    if (!rb->isKinematic()) {
        b.body->setLinearVelocity(b.initVel * b.body->getLinearFactor());
        b.body->setAngularVelocity(b.initAngVel * b.body->getAngularFactor());
    }
    b.initVel = b.initAngVel = btVector3(0, 0, 0);
    b.shapeDirty = true;
    writeOrderDirty_ = true;
}

void WorldImpl::DestroyBody(BodyState& b) {
    for (JointState* j : std::vector<JointState*>(b.joints)) {
        ReleaseJoint(*j);
        j->dirty = true;
    }
    for (ColliderState* c : std::vector<ColliderState*>(b.parts)) {
        Release(*c, false);
        c->dirty = true;
    }
    for (ColliderState* c : std::vector<ColliderState*>(b.triggers)) {
        Release(*c, false);
        c->dirty = true;
    }
    if (b.body) {
        if (b.body->isInWorld()) bw_.world->removeRigidBody(b.body.get());
        // Keep the motion for a later re-activation of the same component.
        b.body.reset();
    }
    b.compound.reset();
    b.ClearPending();
    b.hasMoveTarget = false;
    b.apiMoved = false;
    structureDirty_ = true;
    writeOrderDirty_ = true;
}

void WorldImpl::Release(ColliderState& c, bool purge) {
    if (purge) PurgePairs(&c);
    switch (c.role) {
        case ColliderState::Role::Static:
        case ColliderState::Role::Trigger:
            if (c.object) {
                if (c.object->getBroadphaseHandle()) bw_.world->removeCollisionObject(c.object.get());
                c.object.reset();
            }
            if (c.role == ColliderState::Role::Trigger && c.body) EraseOne(c.body->triggers, &c);
            c.shape.reset();
            break;
        case ColliderState::Role::Part:
            if (c.body) {
                EraseOne(c.body->parts, &c);
                c.body->shapeDirty = true;
                DetachShapes(*c.body);
            }
            c.shape.reset();
            break;
        case ColliderState::Role::None: break;
    }
    c.role = ColliderState::Role::None;
    c.body = nullptr;
    c.childIndex = -1;
    structureDirty_ = true;
}

void WorldImpl::DetachShapes(BodyState& b) {
    if (b.body) {
        // Cached collision algorithms know the shapes; the placeholder holds until the rebuild.
        if (b.body->getBroadphaseHandle())
            bw_.broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), bw_.dispatcher.get());
        b.body->setCollisionShape(&b.empty);
    }
    b.compound.reset();
    b.proxy.single = nullptr;
    b.proxy.parts = nullptr;
}

void WorldImpl::Assign(ColliderState& c) {
    c.dirty = false;
    Collider* col = c.c;
    // The nearest active body on the collider's object or above.
    BodyState* body = nullptr;
    std::vector<const Transform*> chain;
    for (const Transform* t = col->transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->state_ && rb->state_->active && rb->state_->body) {
            body = rb->state_;
            break;
        }
        chain.push_back(t);
    }
    if (!body) chain.clear();
    const auto role = body ? (col->isTrigger() ? ColliderState::Role::Trigger : ColliderState::Role::Part)
                           : ColliderState::Role::Static;
    const Transform* t = col->transform();
    const Vector3 scale = t->lossyScale();
    const ColliderShape sh = col->shape();
    const int layer = col->gameObject()->layer;

    const Pose objPose = PoseOf(t);
    const Pose centerPose(btQuaternion::getIdentity(),
                          btVector3(sh.center.x * scale.x, sh.center.y * scale.y, sh.center.z * scale.z));
    Pose objLocal;
    if (body) {
        const Pose bodyObj = body->body ? body->ObjectPose() : PoseOf(body->rb->transform());
        objLocal = (t == body->rb->transform()) ? centerPose : bodyObj.inverse() * objPose * centerPose;
    } else {
        objLocal = objPose * centerPose;
    }

    if (c.shape && role == c.role && body == c.body && layer == c.layer && col->isTrigger() == c.isTrigger &&
        scale == c.scale && SameShape(sh, c.lastShape) && Close(objLocal, c.objLocal)) {
        // Nothing about it changed (another body came or went): keep it and its contacts.
        c.stamp = t->hierarchyStamp();
        c.chain = std::move(chain);
        return;
    }
    Release(c, false);
    BuiltShape built = BuildShape(sh, scale);
    c.role = role;
    c.body = body;
    c.lastShape = sh;
    c.shape = std::move(built.shape);
    c.volume = built.volume;
    c.scale = scale;
    c.layer = layer;
    c.objLocal = objLocal;
    c.stamp = t->hierarchyStamp();
    c.chain = std::move(chain);
    c.isTrigger = col->isTrigger();
    c.shape->setUserPointer(&c);

    const std::uint32_t group = 1u << (layer & 31), mask = MaskOf(layer);
    switch (role) {
        case ColliderState::Role::Static: {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            c.object->setWorldTransform(objLocal);
            c.object->setInterpolationWorldTransform(objLocal);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (col->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.object->setCollisionFlags(flags);
            c.object->setFriction(kFriction);
            c.proxy = ProxyInfo{};
            c.proxy.single = &c;
            c.proxy.trigger = col->isTrigger();
            c.object->setUserPointer(&c.proxy);
            if (HasRoom(col)) bw_.world->addCollisionObject(c.object.get(), static_cast<int>(group), static_cast<int>(mask));
            break;
        }
        case ColliderState::Role::Part:
            InsertByCreation(body->parts, &c);
            body->shapeDirty = true;
            break;
        case ColliderState::Role::Trigger: {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            c.local = body->comInv * objLocal;
            const btTransform w = body->body->getWorldTransform() * c.local;
            c.object->setWorldTransform(w);
            c.object->setInterpolationWorldTransform(w);
            c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            c.object->forceActivationState(DISABLE_DEACTIVATION);
            c.proxy = ProxyInfo{};
            c.proxy.body = body;
            c.proxy.single = &c;
            c.proxy.trigger = true;
            c.object->setUserPointer(&c.proxy);
            InsertByCreation(body->triggers, &c);
            if (HasRoom(col)) bw_.world->addCollisionObject(c.object.get(), static_cast<int>(group), static_cast<int>(mask));
            break;
        }
        case ColliderState::Role::None: break;
    }
}

void WorldImpl::RebuildBodyShape(BodyState& b) {
    b.shapeDirty = false;
    btRigidBody* body = b.body.get();
    const Pose objPose = b.ObjectPose();
    if (body->isInWorld()) {
        // Cached collision algorithms know the old shapes.
        bw_.broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(), bw_.dispatcher.get());
    }
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    btCollisionShape* shape = &b.empty;
    b.proxy = ProxyInfo{};
    b.proxy.body = &b;
    if (b.parts.empty()) {
        b.SetCom(Pose::getIdentity());
        b.localInertia = btVector3(0.1f, 0.1f, 0.1f);
    } else if (b.parts.size() == 1) {
        ColliderState* c = b.parts.front();
        b.SetCom(c->objLocal);
        c->local = Pose::getIdentity();
        c->childIndex = 0;
        shape = c->shape.get();
        shape->calculateLocalInertia(1, b.localInertia);
        b.proxy.single = c;
    } else {
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        std::vector<btScalar> masses;
        double volume = 0;
        for (ColliderState* c : b.parts) volume += c->volume;
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderState* c = b.parts[i];
            compound->addChildShape(c->objLocal, c->shape.get());
            masses.push_back(static_cast<btScalar>(volume > 0 ? c->volume / volume : 1.0 / static_cast<double>(b.parts.size())));
            c->childIndex = static_cast<int>(i);
        }
        btTransform principal;
        btVector3 inertia;
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderState* c = b.parts[i];
            c->local = principal.inverse() * c->objLocal;
            compound->updateChildTransform(static_cast<int>(i), c->local, false);
        }
        compound->recalculateLocalAabb();
        b.SetCom(principal);
        b.localInertia = inertia;
        shape = compound.get();
        b.compound = std::move(compound);
        b.proxy.parts = &b.parts;
    }
    if (b.localInertia.length2() <= 0) b.localInertia = btVector3(0.1f, 0.1f, 0.1f);
    body->setCollisionShape(shape);
    ApplyMassProps(b);
    ApplyFactors(b);
    const btTransform world = objPose * b.com;
    body->setWorldTransform(world);
    body->setInterpolationWorldTransform(world);
    for (ColliderState* t : b.triggers) {
        t->local = b.comInv * t->objLocal;
        t->object->setWorldTransform(world * t->local);
        t->object->setInterpolationWorldTransform(world * t->local);
    }
    for (JointState* j : b.joints) j->framesDirty = true;

    std::uint32_t group = 0, mask = 0;
    for (ColliderState* c : b.parts) {
        group |= 1u << (c->layer & 31);
        mask |= MaskOf(c->layer);
    }
    if (b.parts.empty()) {
        // A body without solid colliders only falls; it touches nothing.
        group = 0;
        mask = 0;
    }
    if (!body->isInWorld()) {
        if (HasRoom(b.rb)) {
            bw_.world->addRigidBody(body, static_cast<int>(group), static_cast<int>(mask));
            ApplyGravity(b);
        }
    } else {
        UpdateFilter(body, group, mask);
        bw_.world->updateSingleAabb(body);
    }
    oldCompound.reset();
    Wake(b);
}

bool WorldImpl::HasRoom(const Component* who) {
    if (bw_.tuning.dbvtBroadphase || bw_.world->getNumCollisionObjects() < bw_.tuning.maxObjects - 1) return true;
    Debug::LogError("physics world is full (" + std::to_string(bw_.tuning.maxObjects) + " objects): '" + who->name() +
                    "' takes no part in physics");
    return false;
}

void WorldImpl::UpdateFilter(btCollisionObject* obj, std::uint32_t group, std::uint32_t mask) {
    btBroadphaseProxy* p = obj->getBroadphaseHandle();
    if (!p) return;
    if (p->m_collisionFilterGroup == static_cast<int>(group) && p->m_collisionFilterMask == static_cast<int>(mask)) return;
    p->m_collisionFilterGroup = static_cast<int>(group);
    p->m_collisionFilterMask = static_cast<int>(mask);
    bw_.world->refreshBroadphaseProxy(obj);
}

void WorldImpl::RefreshFilters() {
    for (auto& c : colliders_) {
        if (c->object) UpdateFilter(c->object.get(), 1u << (c->layer & 31), MaskOf(c->layer));
    }
    for (auto& b : bodies_) {
        if (!b->body || b->parts.empty()) continue;
        std::uint32_t group = 0, mask = 0;
        for (ColliderState* c : b->parts) {
            group |= 1u << (c->layer & 31);
            mask |= MaskOf(c->layer);
        }
        UpdateFilter(b->body.get(), group, mask);
    }
}

void WorldImpl::ReleaseJoint(JointState& j) {
    if (j.constraint) {
        bw_.world->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.own) {
        EraseOne(j.own->joints, &j);
        if (j.connected) {
            EraseOne(j.connected->joints, &j);
            if (j.noCollide) {
                EraseOne(j.own->noCollide, j.connected);
                EraseOne(j.connected->noCollide, j.own);
                // The broadphase only pairs objects when they start to overlap: let it look again.
                for (BodyState* b : {j.own, j.connected})
                    if (b->body && b->body->isInWorld()) bw_.world->refreshBroadphaseProxy(b->body.get());
            }
        }
    }
    j.noCollide = false;
    j.own = j.connected = nullptr;
}

void WorldImpl::BuildJoint(JointState& j) {
    ReleaseJoint(j);
    j.dirty = false;
    j.framesDirty = false;
    HingeJoint* hj = j.joint;
    Rigidbody* ownRb = hj->GetComponent<Rigidbody>();
    if (!ownRb || !ownRb->state_ || !ownRb->state_->body) return;
    BodyState* own = ownRb->state_;
    BodyState* conn = nullptr;
    if (Rigidbody* cb = hj->connectedBody_.get()) {
        if (!cb->state_ || !cb->state_->body) return;  // waits for the connected body
        conn = cb->state_;
        if (conn == own) {
            Debug::LogWarning("hinge joint on '" + hj->name() + "' is connected to its own body");
            return;
        }
    }
    const Pose ownObj = own->ObjectPose();
    const btVector3 anchorLocal = ToBt(Vector3::Scale(own->scale, hj->anchor_));
    const btVector3 anchorWorld = ownObj * anchorLocal;
    if (!conn && hj->connectedBody_.assigned()) {
        // The connected body is gone: hold on to the world where the joint is now.
        hj->connectedBody_.reset();
        hj->connectedAnchor_ = FromBt(anchorWorld);
        hj->connectedAnchorKnown_ = true;
    }
    if (hj->autoConfigure_ && !hj->connectedAnchorKnown_) {
        if (conn) {
            const Pose connObj = conn->ObjectPose();
            const btVector3 l = connObj.invXform(anchorWorld);
            auto safe = [](btScalar v, float s) { return s != 0.0f ? v / s : btScalar(0); };
            hj->connectedAnchor_ = {safe(l.x(), conn->scale.x), safe(l.y(), conn->scale.y), safe(l.z(), conn->scale.z)};
        } else {
            hj->connectedAnchor_ = FromBt(anchorWorld);
        }
        hj->connectedAnchorKnown_ = true;
    }
    j.basisOwn = BasisForAxis(ToBt(hj->axis_));
    const btQuaternion worldBasis = ownObj.getRotation() * j.basisOwn;
    j.basisConnected = conn ? conn->ObjectPose().getRotation().inverse() * worldBasis : worldBasis;
    j.own = own;
    j.connected = conn;

    const Pose frameB = own->comInv * Pose(j.basisOwn, anchorLocal);
    Pose frameA;
    if (conn) {
        frameA = conn->comInv * Pose(j.basisConnected, ToBt(Vector3::Scale(conn->scale, hj->connectedAnchor_)));
    } else {
        frameA = Pose(j.basisConnected, ToBt(hj->connectedAnchor_));
    }
    btRigidBody& bodyA = conn ? *conn->body : btTypedConstraint::getFixedBody();
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *own->body, frameA, frameB, RO_XYZ);
    btGeneric6DofSpring2Constraint* c = j.constraint.get();
    ConfigureHinge(*c, bw_.tuning);
    ApplyJointMotor(j);
    bw_.world->addConstraint(c, false);
    own->joints.push_back(&j);
    if (conn) {
        conn->joints.push_back(&j);
        if (!hj->enableCollision()) {
            j.noCollide = true;
            own->noCollide.push_back(conn);
            conn->noCollide.push_back(own);
            // Pairs found before the joint existed no longer apply.
            btOverlappingPairCache* cache = bw_.broadphase->getOverlappingPairCache();
            if (own->body->getBroadphaseHandle() && conn->body->getBroadphaseHandle())
                cache->removeOverlappingPair(own->body->getBroadphaseHandle(), conn->body->getBroadphaseHandle(),
                                             bw_.dispatcher.get());
        }
    }
    Wake(*own);
    if (conn) Wake(*conn);
}

void WorldImpl::DeriveFrames(JointState& j) {
    j.framesDirty = false;
    if (!j.constraint) return;
    HingeJoint* hj = j.joint;
    const Pose frameB = j.own->comInv * Pose(j.basisOwn, ToBt(Vector3::Scale(j.own->scale, hj->anchor_)));
    Pose frameA;
    if (j.connected) {
        frameA = j.connected->comInv *
                 Pose(j.basisConnected, ToBt(Vector3::Scale(j.connected->scale, hj->connectedAnchor_)));
    } else {
        frameA = Pose(j.basisConnected, ToBt(hj->connectedAnchor_));
    }
    j.constraint->setFrames(frameA, frameB);
    Wake(*j.own);
    if (j.connected) Wake(*j.connected);
}

void WorldImpl::ApplyJointMotor(JointState& j) {
    btGeneric6DofSpring2Constraint* c = j.constraint.get();
    if (!c) return;
    const HingeJoint* hj = j.joint;
    ApplyHingeMotor(*c, hj->useLimits(), hj->limits(), hj->useSpring(), hj->spring());
    if (j.own) Wake(*j.own);
    if (j.connected) Wake(*j.connected);
}

void WorldImpl::SortWriteOrder() {
    writeOrderDirty_ = false;
    writeOrder_.clear();
    for (auto& b : bodies_)
        if (b->active && b->body) writeOrder_.push_back(b.get());
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](const BodyState* a, const BodyState* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->rb->creationOrder() < b->rb->creationOrder();
    });
    std::unordered_map<const Transform*, BodyState*> byTransform;
    for (BodyState* b : writeOrder_) byTransform[b->rb->transform()] = b;
    for (BodyState* b : writeOrder_) {
        auto it = byTransform.find(b->rb->transform()->parent());
        b->parentBody = it == byTransform.end() ? nullptr : it->second;
    }
}

void WorldImpl::RebuildStructure() {
    structureDirty_ = false;
    for (auto& b : bodies_)
        if (b->active && !b->body) CreateBody(*b);
    for (auto& c : colliders_)
        if (c->active && c->dirty) Assign(*c);
    for (auto& b : bodies_)
        if (b->body && b->shapeDirty) RebuildBodyShape(*b);
    for (auto& j : joints_) {
        if (!j->active) continue;
        if (j->dirty || !j->constraint) BuildJoint(*j);
        else if (j->framesDirty) DeriveFrames(*j);
    }
    if (writeOrderDirty_) SortWriteOrder();
    watchStale_ = true;
    queryableStale_ = true;
}

void WorldImpl::CheckBody(BodyState& b) {
    if (!b.active || !b.body) return;
    const Transform* t = b.rb->transform();
    const std::uint64_t st = t->hierarchyStamp();
    if (st != b.stamp) {
        b.stamp = st;
        const Vector3 s = t->lossyScale();
        if (s != b.scale) {
            b.scale = s;
            for (ColliderState* c : b.parts) MarkDirty(c);
            for (ColliderState* c : b.triggers) MarkDirty(c);
            for (JointState* j : b.joints) j->framesDirty = true;
            b.shapeDirty = true;
            structureDirty_ = true;
        }
        const int d = DepthOf(t);
        if (d != b.depth) {
            b.depth = d;
            writeOrderDirty_ = true;
        }
        TeleportBody(b, PoseOf(t));
    }
    for (ColliderState* c : b.parts) CheckChild(b, c);
    for (ColliderState* c : b.triggers) CheckChild(b, c);
}

void WorldImpl::CheckChild(BodyState& b, ColliderState* c) {
    const Transform* t = b.rb->transform();
    const Transform* ct = c->c->transform();
    if (ct == t) return;
    const std::uint64_t cs = ct->hierarchyStamp();
    if (cs == c->stamp) return;
    c->stamp = cs;
    bool valid = true;
    const Transform* walk = ct;
    for (const Transform* expected : c->chain) {
        if (walk != expected) {
            valid = false;
            break;
        }
        walk = walk->parent();
    }
    valid = valid && walk == t;
    if (!valid || ct->lossyScale() != c->scale) {
        MarkDirty(c);
        return;
    }
    // Where the shape sits relative to the body now.
    const Vector3 sc = c->scale;
    const ColliderShape sh = c->c->shape();
    const btVector3 center(sh.center.x * sc.x, sh.center.y * sc.y, sh.center.z * sc.z);
    const Pose objLocal = b.ObjectPose().inverse() * PoseOf(ct) * Pose(btQuaternion::getIdentity(), center);
    if (Close(objLocal, c->objLocal)) return;
    if (c->role == ColliderState::Role::Trigger && c->object && c->body == &b) {
        // A trigger that follows the body moved on it (an animated reach sphere): moving
        // it is enough; rebuilding would take it out of the broadphase and put it back.
        c->objLocal = objLocal;
        c->local = b.comInv * objLocal;
        const btTransform w = b.body->getWorldTransform() * c->local;
        c->object->setWorldTransform(w);
        c->object->setInterpolationWorldTransform(w);
        StaleBounds(*c);
        if (c->object->getBroadphaseHandle()) bw_.world->updateSingleAabb(c->object.get());
        return;
    }
    MarkDirty(c);
}

void WorldImpl::CheckStatic(ColliderState& c) {
    if (!c.active || c.role != ColliderState::Role::Static) return;
    const Transform* t = c.c->transform();
    const std::uint64_t st = t->hierarchyStamp();
    if (st == c.stamp) return;
    c.stamp = st;
    bool underBody = false;
    for (const Transform* p = t; p; p = p->parent()) {
        auto* rb = p->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->state_ && rb->state_->active) {
            underBody = true;
            break;
        }
    }
    if (underBody || t->lossyScale() != c.scale) {
        MarkDirty(&c);
        return;
    }
    const ColliderShape sh = c.c->shape();
    const btVector3 center(sh.center.x * c.scale.x, sh.center.y * c.scale.y, sh.center.z * c.scale.z);
    const Pose pose = PoseOf(t) * Pose(btQuaternion::getIdentity(), center);
    if (Close(pose, c.objLocal)) return;
    c.objLocal = pose;
    c.object->setWorldTransform(pose);
    c.object->setInterpolationWorldTransform(pose);
    StaleBounds(c);
    if (c.object->getBroadphaseHandle()) bw_.world->updateSingleAabb(c.object.get());
}

void WorldImpl::DetectTransformChanges() {
    for (BodyState* b : writeOrder_) CheckBody(*b);
    for (auto& c : colliders_) CheckStatic(*c);
}

void WorldImpl::BuildWatch() {
    watch_.clear();
    auto bit = [](const ColliderState* c) { return 1u << (c->c->gameObject()->layer & 31); };
    for (BodyState* b : writeOrder_) {
        if (!b->active || !b->body) continue;
        b->layerBits = 0;
        for (ColliderState* c : b->parts) b->layerBits |= bit(c);
        for (ColliderState* c : b->triggers) b->layerBits |= bit(c);
        const Transform* t = b->rb->transform();
        watch_[t].bodies.push_back(b);
        for (ColliderState* c : b->parts)
            if (c->c->transform() != t) watch_[c->c->transform()].children.emplace_back(b, c);
        for (ColliderState* c : b->triggers)
            if (c->c->transform() != t) watch_[c->c->transform()].children.emplace_back(b, c);
    }
    for (auto& c : colliders_)
        if (c->active && c->role == ColliderState::Role::Static) {
            c->layerBit = bit(c.get());
            watch_[c->c->transform()].statics.push_back(c.get());
        }
    // Their ancestors too (with nothing on them), so that a walk down from a written transform
    // enters only branches that lead somewhere and a write elsewhere (the UI) costs one look-up.
    std::vector<const Transform*> watched;
    watched.reserve(watch_.size());
    for (const auto& [t, w] : watch_) watched.push_back(t);
    for (const Transform* t : watched)
        for (const Transform* p = t->parent(); p; p = p->parent()) watch_.try_emplace(p);
    watchStale_ = false;
    watchedHierarchy_ = Transform::hierarchyGeneration();
}

bool WorldImpl::DetectWrittenChanges() {
    if (fullScanPending_ || structureDirty_ || writeOrderDirty_ || writtenGeneration_ != Transform::writtenGeneration())
        return false;
    if (watchStale_ || watchedHierarchy_ != Transform::hierarchyGeneration()) BuildWatch();
    // Each written transform and everything below it: what sits there is looked at before the
    // next query that can meet it, and before the next step.
    for (const Transform* w : Transform::written()) {
        if (!w || !watch_.count(w)) continue;
        walk_.assign(1, w);
        while (!walk_.empty()) {
            const Transform* t = walk_.back();
            walk_.pop_back();
            for (const Transform* child : t->children())
                if (watch_.count(child)) walk_.push_back(child);
            const Watch& here = watch_.find(t)->second;
            auto mark = [&](BodyState* b) {
                if (!b->pending) {
                    b->pending = true;
                    pendingBodies_.push_back(b);
                }
            };
            for (BodyState* b : here.bodies) mark(b);
            for (auto& [b, c] : here.children) mark(b);
            for (ColliderState* c : here.statics)
                if (!c->pending) {
                    c->pending = true;
                    pendingStatics_.push_back(c);
                }
        }
    }
    return true;
}

namespace {
/// Looks at the waiting entries whose layers `mask` takes (in the order they were found) and
/// keeps the rest waiting.
template <class State, class Bits, class Check>
void Drain(std::vector<State*>& waiting, std::uint32_t mask, Bits bits, Check check) {
    std::size_t kept = 0;
    for (State* s : waiting) {
        if (bits(*s) & mask) {
            s->pending = false;
            check(*s);
        } else {
            waiting[kept++] = s;
        }
    }
    waiting.resize(kept);
}
}  // namespace

void WorldImpl::ProcessPending(std::uint32_t mask) {
    // Only what the query can meet (all of it for a step).
    Drain(pendingBodies_, mask, [](const BodyState& b) { return b.layerBits; }, [this](BodyState& b) { CheckBody(b); });
    Drain(pendingStatics_, mask, [](const ColliderState& c) { return c.layerBit; },
          [this](ColliderState& c) { CheckStatic(c); });
}

void WorldImpl::ClearPending() {
    for (BodyState* b : pendingBodies_) b->pending = false;
    for (ColliderState* c : pendingStatics_) c->pending = false;
    pendingBodies_.clear();
    pendingStatics_.clear();
}

void WorldImpl::Sync(std::uint32_t mask) {
    if (Transform::currentStamp() != syncedStamp_) {
        if (!DetectWrittenChanges()) {
            ClearPending();
            DetectTransformChanges();
        }
        fullScanPending_ = false;
        syncedStamp_ = Transform::currentStamp();
        Transform::ClearWritten();
        writtenGeneration_ = Transform::writtenGeneration();
    }
    if (!pendingBodies_.empty() || !pendingStatics_.empty()) ProcessPending(mask);
    if (structureDirty_) RebuildStructure();
}


// ------------------------------------------------------------------ stepping

void WorldImpl::Step(float dt) {
    if (dt <= 0) return;
    stepping_ = true;
    // Layers may change without a transform write.
    for (auto& c : colliders_) {
        if (c->active && c->role != ColliderState::Role::None && c->layer != c->c->gameObject()->layer) MarkDirty(c.get());
    }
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
            if (!b.rb->isKinematic()) body->setInterpolationWorldTransform(world);
            for (ColliderState* t : b.triggers) t->object->setWorldTransform(world * t->local);
            b.apiMoved = true;
            Wake(b);
        }
        if (b.rb->isKinematic()) {
            b.ClearPending();
            b.preStepVelocity = btVector3(0, 0, 0);
            continue;
        }
        if (b.hasPending) {
            const btScalar m = b.rb->mass();
            body->applyCentralForce(b.force + b.accel * m);
            body->applyTorque(b.torque);
            body->applyCentralImpulse(b.impulse);
            body->applyTorqueImpulse(b.angImpulse);
            body->setLinearVelocity(body->getLinearVelocity() + b.dv * body->getLinearFactor());
            body->setAngularVelocity(body->getAngularVelocity() + (b.dw + b.angAccel * dt) * body->getAngularFactor());
            b.ClearPending();
            Wake(b);
        }
        b.preStepVelocity = body->getLinearVelocity();
    }
    bw_.world->stepSimulation(dt, 0, dt);
    for (BodyState* bp : writeOrder_) {
        btRigidBody* body = bp->body.get();
        if (!body || bp->rb->isKinematic() || !body->isActive()) continue;
        const float maxW = bp->rb->maxAngularVelocity();
        const btVector3 w = body->getAngularVelocity();
        if (maxW >= 0 && w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
    }
    WriteBack();
    ++steps_;
    ++boundsEpoch_;  // everything may have moved
    CollectContacts();
    DeliverContacts();
    stepping_ = false;
}

void WorldImpl::WriteBack() {
    ++writePass_;
    const std::size_t ownWrites = Transform::written().size();
    for (BodyState* bp : writeOrder_) {
        BodyState& b = *bp;
        btRigidBody* body = b.body.get();
        if (!body) continue;
        const bool write = b.rb->isKinematic() ? b.apiMoved : (body->isActive() || b.apiMoved);
        b.apiMoved = false;
        if (!write) continue;
        const btTransform& world = body->getWorldTransform();
        const Pose obj = world * b.comInv;
        Transform* t = b.rb->transform();
        const BodyState* pb = b.parentBody;
        if (pb && pb->writtenPass == writePass_ && t->parent() == pb->rb->transform()) {
            // The parent was written just now: its pose is at hand, no need to walk up for it.
            const Pose local = pb->writtenPose.inverse() * obj;
            const btVector3 lp = local.getOrigin();
            const Vector3 ps = pb->scale;
            auto safe = [](btScalar v, float sc) { return sc != 0.0f ? v / sc : btScalar(0); };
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
    if (!followersPending) {
        syncedStamp_ = Transform::currentStamp();
        // Our own writes need no looking at; with followers pending they lead the next sync to them.
        Transform::ForgetWrittenFrom(ownWrites);
    }
}

// ------------------------------------------------------------------ contacts and hooks

void WorldImpl::PurgePairs(const ColliderState* c) {
    auto involves = [c](const ContactPair& p) { return p.a == c || p.b == c; };
    prevPairs_.erase(std::remove_if(prevPairs_.begin(), prevPairs_.end(), involves), prevPairs_.end());
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), involves), pairs_.end());
}

void WorldImpl::RecyclePoints(std::vector<PairPoint>& points) {
    if (points.capacity() == 0) return;
    points.clear();
    sparePoints_.push_back(std::move(points));
    points = {};
}

void WorldImpl::CollectContacts() {
    for (auto& p : pairs_) RecyclePoints(p.points);
    pairs_.clear();
    btDispatcher* d = bw_.dispatcher.get();
    const int n = d->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const auto* p0 = static_cast<const ProxyInfo*>(m->getBody0()->getUserPointer());
        const auto* p1 = static_cast<const ProxyInfo*>(m->getBody1()->getUserPointer());
        if (!p0 || !p1) continue;
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Touching: overlapping, or pushed apart by the solver this step (it acts on points a
            // little ahead of the surfaces, so the impact step counts).
            if (pt.getDistance() > 0 && pt.getAppliedImpulse() <= 0) continue;
            ColliderState* c0 = p0->Part(pt.m_index0);
            ColliderState* c1 = p1->Part(pt.m_index1);
            if (!c0 || !c1 || !c0->active || !c1->active) continue;
            const std::uint64_t id0 = c0->order, id1 = c1->order;
            const bool swap = id1 < id0;
            ColliderState* a = swap ? c1 : c0;
            ColliderState* b = swap ? c0 : c1;
            ContactPair* pair = nullptr;
            for (auto it = pairs_.rbegin(); it != pairs_.rend() && it - pairs_.rbegin() < 8; ++it) {
                if (it->a == a && it->b == b) {
                    pair = &*it;
                    break;
                }
            }
            if (!pair) {
                pairs_.emplace_back();
                pair = &pairs_.back();
                pair->a = a;
                pair->b = b;
                pair->ida = a->order;
                pair->idb = b->order;
                pair->trigger = a->trigger() || b->trigger();
                if (!sparePoints_.empty()) {
                    // A list from an earlier step, so that steps do not allocate one per pair.
                    pair->points = std::move(sparePoints_.back());
                    sparePoints_.pop_back();
                }
            }
            const btVector3 nB = pt.m_normalWorldOnB;  // from body1 towards body0
            PairPoint pp;
            pp.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
            pp.normalA = swap ? -nB : nB;
            pp.separation = pt.getDistance();
            pp.impulse = pt.getAppliedImpulse();
            pair->points.push_back(pp);
        }
    }
    std::sort(pairs_.begin(), pairs_.end(), [](const ContactPair& x, const ContactPair& y) {
        return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb;
    });
    // The same pair may come from several manifolds (compound children): merge neighbours.
    size_t w = 0;
    for (size_t r = 0; r < pairs_.size(); ++r) {
        if (w > 0 && pairs_[w - 1].a == pairs_[r].a && pairs_[w - 1].b == pairs_[r].b) {
            auto& dst = pairs_[w - 1].points;
            dst.insert(dst.end(), pairs_[r].points.begin(), pairs_[r].points.end());
        } else {
            if (w != r) std::swap(pairs_[w], pairs_[r]);
            ++w;
        }
    }
    for (size_t r = w; r < pairs_.size(); ++r) RecyclePoints(pairs_[r].points);
    pairs_.resize(w);
}

namespace {

Side MakeSide(ColliderState* c) {
    Side s;
    s.collider = c->c;
    s.object = c->c->gameObject();
    s.own = &c->receivers;
    if (c->body) {
        s.body = c->body->rb;
        if (c->body->rb->gameObject() != s.object) {
            s.bodyObject = c->body->rb->gameObject();
            s.atBody = &c->body->receivers;
        }
        s.velocity = c->body->preStepVelocity;
    }
    return s;
}

template <class F>
void ForEachListener(const Side& self, long frame, F&& f) {
    for (const Behaviour* b : self.own->Get(self.object, frame))
        if (HookAccess::Live(b)) f(const_cast<Behaviour*>(b));
    if (self.atBody)
        for (const Behaviour* b : self.atBody->Get(self.bodyObject, frame))
            if (HookAccess::Live(b)) f(const_cast<Behaviour*>(b));
}

void SendTrigger(Phase phase, const Side& self, const Side& other, long frame) {
    Collider* otherCollider = other.collider;
    ForEachListener(self, frame, [&](Behaviour* b) {
        switch (phase) {
            case Phase::Enter: HookAccess::TriggerEnter(b, otherCollider); break;
            case Phase::Stay: HookAccess::TriggerStay(b, otherCollider); break;
            case Phase::Exit: HookAccess::TriggerExit(b, otherCollider); break;
        }
    });
}

void SendCollision(Phase phase, const Side& self, const Side& other, const std::vector<PairPoint>& points, bool selfIsA,
                   long frame) {
    if (!self.listened(frame)) return;
    Collision col;
    col.collider = other.collider;
    col.gameObject = other.object;
    col.transform = other.object->transform();
    col.rigidbody = other.body;
    col.relativeVelocity = FromBt(self.velocity - other.velocity);
    btVector3 impulse(0, 0, 0);
    if (phase != Phase::Exit) {
        col.contacts.reserve(points.size());
        for (const PairPoint& p : points) {
            const btVector3 n = selfIsA ? p.normalA : -p.normalA;
            col.contacts.push_back(ContactPoint{FromBt(p.point), FromBt(n), p.separation, self.collider, other.collider});
            impulse += n * p.impulse;
        }
    }
    col.impulse = FromBt(impulse);
    ForEachListener(self, frame, [&](Behaviour* b) {
        switch (phase) {
            case Phase::Enter: HookAccess::CollisionEnter(b, col); break;
            case Phase::Stay: HookAccess::CollisionStay(b, col); break;
            case Phase::Exit: HookAccess::CollisionExit(b, col); break;
        }
    });
}

}  // namespace

const std::vector<Behaviour*>& ReceiverCache::Get(GameObject* go, long) {
    // Components are only appended or removed and instance ids only grow, so the count and the
    // last component's id change whenever the set of components does.
    const auto& comps = go->components();
    const std::size_t count = comps.size();
    const std::uint64_t last = count ? comps.back()->GetInstanceID() : 0;
    if (count == count_ && last == last_) return list_;
    count_ = count;
    last_ = last;
    list_.clear();
    for (const auto& comp : comps) {
        auto* b = dynamic_cast<Behaviour*>(comp.get());
        if (b && !dynamic_cast<PhysicsBehaviour*>(b)) list_.push_back(b);
    }
    return list_;
}

void WorldImpl::DeliverContacts() {
    const long frame = Engine::current().frameCount();
    for (auto& e : events_) RecyclePoints(e.points);
    events_.clear();
    std::vector<ContactEvent>& exits = exits_;
    exits.clear();
    size_t i = 0, j = 0;
    auto less = [](const ContactPair& x, const ContactPair& y) {
        return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb;
    };
    auto emit = [&](std::vector<ContactEvent>& out, Phase phase, ContactPair& p) {
        Side a = MakeSide(p.a), b = MakeSide(p.b);
        // Nobody listens on either side: nothing to build.
        if (!a.listened(frame) && !b.listened(frame)) return;
        out.push_back(ContactEvent{phase, p.trigger, a, b, phase == Phase::Exit ? std::vector<PairPoint>{} : std::move(p.points)});
    };
    while (i < pairs_.size() || j < prevPairs_.size()) {
        if (j >= prevPairs_.size() || (i < pairs_.size() && less(pairs_[i], prevPairs_[j]))) {
            emit(events_, Phase::Enter, pairs_[i++]);
        } else if (i >= pairs_.size() || less(prevPairs_[j], pairs_[i])) {
            emit(exits, Phase::Exit, prevPairs_[j++]);
        } else {
            ++j;
            emit(events_, Phase::Stay, pairs_[i++]);
        }
    }
    for (auto& p : pairs_) p.points.clear();
    std::swap(prevPairs_, pairs_);
    for (auto& p : pairs_) RecyclePoints(p.points);
    pairs_.clear();
    for (auto& e : exits) events_.push_back(std::move(e));

    // Hooks may start further queries or steps' worth of changes; deliver from our own list.
    // Hooks cannot start another step, so the list stays put while they run.
    for (const ContactEvent& e : events_) {
        if (e.trigger) {
            SendTrigger(e.phase, e.a, e.b, frame);
            SendTrigger(e.phase, e.b, e.a, frame);
        } else {
            SendCollision(e.phase, e.a, e.b, e.points, true, frame);
            SendCollision(e.phase, e.b, e.a, e.points, false, frame);
        }
    }
}

// ------------------------------------------------------------------ queries

bool WorldImpl::Accepts(const ColliderState* c, int mask, QueryTriggerInteraction q) const {
    if (!c || !c->active || c->role == ColliderState::Role::None) return false;
    if (!c->c->enabled()) return false;
    const int layer = c->c->gameObject()->layer & 31;
    if ((static_cast<std::uint32_t>(mask) & (1u << layer)) == 0) return false;
    if (c->c->isTrigger()) {
        if (q == QueryTriggerInteraction::Ignore) return false;
        if (q == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers) return false;
    }
    return true;
}

std::vector<WorldImpl::QueryEntry>& WorldImpl::Queryable() {
    if (queryableStale_) {
        queryable_.clear();
        std::vector<ColliderState*> list;
        for (auto& c : colliders_)
            if (c->active && c->role != ColliderState::Role::None) list.push_back(c.get());
        std::sort(list.begin(), list.end(), [](const ColliderState* x, const ColliderState* y) {
            return x->order < y->order;
        });
        for (ColliderState* c : list) {
            c->queryIndex = static_cast<int>(queryable_.size());
            queryable_.push_back(QueryEntry{{0, 0, 0}, {0, 0, 0}, c, 0});
        }
        queryableStale_ = false;
        ++boundsEpoch_;
    }
    return queryable_;
}

void WorldImpl::StaleBounds(const ColliderState& c) {
    // An index left from an earlier list may point anywhere: it counts only where it leads back.
    const auto i = static_cast<size_t>(c.queryIndex);
    if (!queryableStale_ && c.queryIndex >= 0 && i < queryable_.size() && queryable_[i].s == &c) queryable_[i].epoch = 0;
}

void WorldImpl::RefreshBounds(QueryEntry& e) {
    e.epoch = boundsEpoch_;
    const ColliderState& c = *e.s;
    const bool inWorld = c.role == ColliderState::Role::Part ? c.body && c.body->body && c.body->body->getBroadphaseHandle()
                                                            : c.object && c.object->getBroadphaseHandle();
    if (inWorld) {
        c.shape->getAabb(c.WorldTransform(), e.lo, e.hi);
    } else {
        // Meets nothing.
        e.lo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        e.hi = -e.lo;
    }
}

namespace {
/// Puts overlap results nearest first: by the distance from `centre` to each collider's transform
/// position; equal distances keep the order they came in (creation order).
void NearestFirst(std::vector<Collider*>& found, Vector3 centre) {
    if (found.size() < 2) return;
    struct Keyed {
        float d2;
        Collider* c;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(found.size());
    for (Collider* c : found) keyed.push_back({(c->transform()->position() - centre).sqrMagnitude(), c});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.d2 < b.d2; });
    for (size_t i = 0; i < keyed.size(); ++i) found[i] = keyed[i].c;
}
}  // namespace

template <class Test>
std::vector<Collider*> WorldImpl::CollidersIn(const btVector3& lo, const btVector3& hi, int mask,
                                              QueryTriggerInteraction q, Test&& test) {
    std::vector<Collider*> out;
    // Boxes first: they sit side by side, the colliders do not.
    for (QueryEntry& e : Queryable()) {
        if (e.epoch != boundsEpoch_) RefreshBounds(e);
        if (!TestAabbAgainstAabb2(lo, hi, e.lo, e.hi) || !Accepts(e.s, mask, q)) continue;
        if (test(*e.s)) out.push_back(e.s->c);
    }
    return out;
}

std::vector<Collider*> WorldImpl::OverlapSphere(Vector3 center, float radius, int mask, QueryTriggerInteraction q) {
    Sync(static_cast<std::uint32_t>(mask));
    const btScalar r = std::max(radius, 0.0f);
    const btVector3 c = ToBt(center);
    std::vector<Collider*> found =
        CollidersIn(c - btVector3(r, r, r), c + btVector3(r, r, r), mask, q,
                    [&](const ColliderState& s) { return SphereOverlapsShape(*s.shape, s.WorldTransform(), c, r); });
    NearestFirst(found, center);
    return found;
}

std::vector<Collider*> WorldImpl::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int mask,
                                             QueryTriggerInteraction q) {
    Sync(static_cast<std::uint32_t>(mask));
    const btVector3 h(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    const btTransform box(ToBt(orientation.normalized()), ToBt(center));
    const btMatrix3x3 absBasis = box.getBasis().absolute();
    const btVector3 extent(absBasis[0].dot(h), absBasis[1].dot(h), absBasis[2].dot(h));
    std::vector<Collider*> found =
        CollidersIn(box.getOrigin() - extent, box.getOrigin() + extent, mask, q,
                    [&](const ColliderState& s) { return BoxOverlapsShape(*s.shape, s.WorldTransform(), box, h); });
    NearestFirst(found, center);
    return found;
}

namespace {
/// The nearest hit of a ray along the colliders it is tried against one by one.
struct NearestHit : btCollisionWorld::RayResultCallback {
    ColliderState* current = nullptr;
    ColliderState* hit = nullptr;
    btVector3 normal{0, 1, 0};
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A ray that starts inside a collider does not see it.
        if (r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hit = current;
            normal = normalInWorldSpace ? r.m_hitNormalLocal : current->WorldTransform().getBasis() * r.m_hitNormalLocal;
        }
        return m_closestHitFraction;
    }
};
}  // namespace

bool WorldImpl::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int mask,
                        QueryTriggerInteraction q) {
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || !origin.isFinite()) return false;
    Sync(static_cast<std::uint32_t>(mask));
    const float dist = std::min(maxDistance, 1.0e5f);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    btVector3 invDir;
    unsigned signs[3];
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
        invDir[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
        signs[i] = invDir[i] < btScalar(0);
    }
    const btTransform fromXf(btQuaternion::getIdentity(), from), toXf(btQuaternion::getIdentity(), to);
    NearestHit cb;
    for (QueryEntry& e : Queryable()) {
        // Only colliders whose box the ray crosses before the nearest hit so far get the exact test.
        if (e.epoch != boundsEpoch_) RefreshBounds(e);
        const btVector3 box[2] = {e.lo, e.hi};
        btScalar t = 0;
        if (!btRayAabb2(from, invDir, signs, box, t, btScalar(0), cb.m_closestHitFraction)) continue;
        ColliderState* s = e.s;
        if (!Accepts(s, mask, q)) continue;
        cb.current = s;
        btCollisionObject* obj = s->role == ColliderState::Role::Part ? static_cast<btCollisionObject*>(s->body->body.get())
                                                                     : s->object.get();
        btCollisionWorld::rayTestSingle(fromXf, toXf, obj, s->shape.get(), s->WorldTransform(), cb);
    }
    if (!cb.hit) return false;
    if (hit) {
        hit->distance = cb.m_closestHitFraction * dist;
        hit->point = origin + dir * hit->distance;
        hit->normal = FromBt(cb.normal).normalized();
        hit->collider = cb.hit->c;
        hit->transform = cb.hit->c->transform();
        hit->rigidbody = cb.hit->body ? cb.hit->body->rb : nullptr;
    }
    return true;
}

}  // namespace physics_detail
}  // namespace engine
