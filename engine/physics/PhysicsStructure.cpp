// The physics world's structure: bodies, colliders and joints brought into Bullet and out.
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

namespace engine::physics_detail {

// ------------------------------------------------------------------ structure

void WorldImpl::CreateBody(BodyState& b) {
    Rigidbody* rb = b.rb;
    // No motion state is given, so Bullet has no callback to take the pose from and it is written
    // by hand below. The shape is the placeholder `b.empty` until RebuildBodyShape chooses the
    // real one.
    btRigidBody::btRigidBodyConstructionInfo ci(rb->mass(), nullptr, &b.empty,
                                                btVector3(0.1f, 0.1f, 0.1f) * rb->mass());
    ci.m_friction = kFriction;
    ci.m_restitution = 0;
    ci.m_linearSleepingThreshold = kSleepLinear;
    ci.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(ci);
    TuneBody(*b.body, bw_.tuning);
    b.body->setUserPointer(&b.proxy);
    // With the centre of mass at identity, the body's transform equals the object's pose, so
    // PoseOf(t) can be written below without an offset.
    b.SetCom(Pose::getIdentity());
    b.localInertia = btVector3(0.1f, 0.1f, 0.1f);
    const Transform* t = rb->transform();
    const Pose pose = PoseOf(t);
    b.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms;
    // writing both keeps placement from looking like motion.
    b.body->setInterpolationWorldTransform(pose);
    b.scale = t->lossyScale();
    // CheckBody compares this stamp with the transform's, so placing the body here does not count
    // as a move by game code.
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
        // Reads the factors off the body, so it has to follow ApplyFactors. The product is taken
        // per axis: velocity (3, 2, 0) with factor (1, 0, 1) starts as (3, 0, 0).
        b.body->setLinearVelocity(b.initVel * b.body->getLinearFactor());
        b.body->setAngularVelocity(b.initAngVel * b.body->getAngularFactor());
    }
    // Cleared for a kinematic body too, so a starting velocity is not carried into a later
    // CreateBody.
    b.initVel = b.initAngVel = btVector3(0, 0, 0);
    // The body is not in the Bullet world yet: RebuildBodyShape adds it once its parts are known
    // and its filter can be worked out.
    b.shapeDirty = true;
    writeOrderDirty_ = true;
}

// Works from the outside in: constraints refer to the body and go first, then the colliders let go
// of it, and only then is the Bullet body removed and freed.
void WorldImpl::DestroyBody(BodyState& b) {
    // Walks a copy, because ReleaseJoint erases from `b.joints`; the two collider loops below copy
    // their lists for the same reason.
    for (JointState* j : std::vector<JointState*>(b.joints)) {
        ReleaseJoint(*j);
        j->dirty = true;
    }
    for (ColliderState* c : std::vector<ColliderState*>(b.parts)) {
        Release(*c, false);
        // Being dirty sends the collider through Assign again, where it may join a body further up
        // the hierarchy or become static.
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

// Undoes what Assign set up, according to the role held now, and ends with no role, body or shape.
// A collider already at Role::None has nothing to take apart. DestroyBody and Assign pass `purge`
// as false because the collider is about to be placed again.
void WorldImpl::Release(ColliderState& c, bool purge) {
    if (purge) PurgePairs(&c);
    switch (c.role) {
        case ColliderState::Role::Static:
        case ColliderState::Role::Trigger:
            if (c.object) {
                // The handle is null when HasRoom kept the object out of the world, and then there
                // is nothing to remove. The object goes before `c.shape`, which it points to.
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
                // Has to come before the shape is freed below: the body points straight at it when
                // this is the only part, or reaches it through the compound.
                DetachShapes(*c.body);
            }
            c.shape.reset();
            break;
        case ColliderState::Role::None:
            break;
    }
    c.role = ColliderState::Role::None;
    c.body = nullptr;
    c.childIndex = -1;
    structureDirty_ = true;
}

// Leaves the body on the placeholder shape with no parts named in its proxy. Callers set
// `shapeDirty` so that RebuildBodyShape puts the remaining parts back together.
void WorldImpl::DetachShapes(BodyState& b) {
    if (b.body) {
        // Cached collision algorithms know the shapes; the placeholder holds until the rebuild.
        if (b.body->getBroadphaseHandle())
            bw_.broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(),
                                                                           bw_.dispatcher.get());
        b.body->setCollisionShape(&b.empty);
    }
    b.compound.reset();
    b.proxy.single = nullptr;
    b.proxy.parts = nullptr;
}

// Decides from the hierarchy whether a collider is static, a solid part of a body or a trigger
// carried by one, then builds its shape and, except for parts, its own collision object. Only
// bodies that already have a Bullet body are found, so CreateBody must run first.
void WorldImpl::Assign(ColliderState& c) {
    c.dirty = false;
    Collider* col = c.c;
    // The nearest active body on the collider's object or above.
    BodyState* body = nullptr;
    // Holds the transforms from the collider up to, but not including, the body's. A collider on a
    // hand under an arm under the body gives {hand, arm}; one on the body's own object gives an
    // empty chain. CheckChild walks the same path later to notice reparenting.
    std::vector<const Transform*> chain;
    for (const Transform* t = col->transform(); t; t = t->parent()) {
        // A Rigidbody that is inactive or has no Bullet body yet is passed over, and the search
        // goes on to its parents.
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>();
            rb && rb->state_ && rb->state_->active && rb->state_->body) {
            body = rb->state_;
            break;
        }
        chain.push_back(t);
    }
    // Static colliders keep no chain: CheckStatic searches the ancestors for a body itself.
    if (!body) chain.clear();
    const auto role = body ? (col->isTrigger() ? ColliderState::Role::Trigger : ColliderState::Role::Part)
                           : ColliderState::Role::Static;
    const Transform* t = col->transform();
    const Vector3 scale = t->lossyScale();
    const ColliderShape sh = col->shape();
    const int layer = col->gameObject()->layer;

    const Pose objPose = PoseOf(t);
    // The centre is scaled per axis: centre (0, 1, 0) under scale (2, 3, 2) sits at (0, 3, 0)
    // before the object's rotation.
    const Pose centerPose(btQuaternion::getIdentity(),
                          btVector3(sh.center.x * scale.x, sh.center.y * scale.y, sh.center.z * scale.z));
    // Relative to the body's object for parts and triggers, but a world pose for static colliders;
    // CheckChild and CheckStatic compare against it in the same terms.
    Pose objLocal;
    if (body) {
        const Pose bodyObj = body->body ? body->ObjectPose() : PoseOf(body->rb->transform());
        // On the body's own object the offset is the centre alone; multiplying a pose by its own
        // inverse would only add rounding error.
        objLocal = (t == body->rb->transform()) ? centerPose : bodyObj.inverse() * objPose * centerPose;
    } else {
        objLocal = objPose * centerPose;
    }

    if (c.shape && role == c.role && body == c.body && layer == c.layer && col->isTrigger() == c.isTrigger &&
        scale == c.scale && SameShape(sh, c.lastShape) && Close(objLocal, c.objLocal)) {
        // Nothing about it changed (another body came or went): keep it and its contacts.
        c.stamp = t->hierarchyStamp();
        // The chain is refreshed even when the collider is kept, since the transforms between it
        // and the same body may have changed.
        c.chain = std::move(chain);
        return;
    }
    // Runs before the fields are overwritten, because Release needs the old role and body to find
    // the lists the collider sits in.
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

    // One bit per layer: layer 3 gives group 8. The `& 31` keeps the shift within the 32 bits.
    const std::uint32_t group = 1u << (layer & 31), mask = MaskOf(layer);
    switch (role) {
        case ColliderState::Role::Static: {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            c.object->setWorldTransform(objLocal);
            c.object->setInterpolationWorldTransform(objLocal);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            // A static trigger still reports overlaps, but Bullet does not push anything out of
            // it.
            if (col->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c.object->setCollisionFlags(flags);
            c.object->setFriction(kFriction);
            c.proxy = ProxyInfo{};
            c.proxy.single = &c;
            c.proxy.trigger = col->isTrigger();
            c.object->setUserPointer(&c.proxy);
            // Without room the object still exists, only without a broadphase handle, which is why
            // other methods test for the handle.
            if (HasRoom(col))
                bw_.world->addCollisionObject(c.object.get(), static_cast<int>(group), static_cast<int>(mask));
            break;
        }
        case ColliderState::Role::Part:
            InsertByCreation(body->parts, &c);
            // The part gets no object of its own. Marking the body lets RebuildStructure assign
            // all dirty colliders first and then build the body's shape once.
            body->shapeDirty = true;
            break;
        case ColliderState::Role::Trigger: {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.shape.get());
            // Bullet places a body at its centre of mass, so the offset is re-expressed from
            // there: with the centre at (0, 1, 0), a trigger at (0, 3, 0) gets (0, 2, 0).
            // RebuildBodyShape repeats this if the centre moves.
            c.local = body->comInv * objLocal;
            const btTransform w = body->body->getWorldTransform() * c.local;
            c.object->setWorldTransform(w);
            c.object->setInterpolationWorldTransform(w);
            c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            c.object->forceActivationState(DISABLE_DEACTIVATION);
            c.proxy = ProxyInfo{};
            c.proxy.body = body;
            c.proxy.single = &c;
            c.proxy.trigger = true;
            c.object->setUserPointer(&c.proxy);
            InsertByCreation(body->triggers, &c);
            if (HasRoom(col))
                bw_.world->addCollisionObject(c.object.get(), static_cast<int>(group), static_cast<int>(mask));
            break;
        }
        case ColliderState::Role::None:
            break;
    }
}

// Gives the body the shape its current parts call for: the placeholder for none, the part's own
// shape for one, a compound for several. Centre of mass, inertia, triggers, joint frames and
// filter all follow from that choice. The body must already exist.
void WorldImpl::RebuildBodyShape(BodyState& b) {
    b.shapeDirty = false;
    btRigidBody* body = b.body.get();
    // Taken before SetCom changes the centre of mass, so that the object can be put back exactly
    // where it was.
    const Pose objPose = b.ObjectPose();
    if (body->isInWorld()) {
        // Cached collision algorithms know the old shapes.
        bw_.broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                       bw_.dispatcher.get());
    }
    // Kept alive to the end of the method, since the body still points to it until
    // setCollisionShape below.
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    btCollisionShape* shape = &b.empty;
    b.proxy = ProxyInfo{};
    b.proxy.body = &b;
    if (b.parts.empty()) {
        b.SetCom(Pose::getIdentity());
        b.localInertia = btVector3(0.1f, 0.1f, 0.1f);
    } else if (b.parts.size() == 1) {
        ColliderState* c = b.parts.front();
        // A lone shape sits at the body's origin, so the centre of mass takes over its whole
        // offset and no compound is needed.
        b.SetCom(c->objLocal);
        c->local = Pose::getIdentity();
        c->childIndex = 0;
        shape = c->shape.get();
        // Inertia is taken for mass 1, matching the compound branch, where the masses add up to 1.
        shape->calculateLocalInertia(1, b.localInertia);
        b.proxy.single = c;
    } else {
        // `false` leaves out the compound's internal tree of child bounds.
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.parts.size()));
        std::vector<btScalar> masses;
        double volume = 0;
        for (ColliderState* c : b.parts) volume += c->volume;
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderState* c = b.parts[i];
            compound->addChildShape(c->objLocal, c->shape.get());
            // Each part's share of mass follows its volume: volumes 3 and 1 give 0.75 and 0.25. If
            // the total is zero the shares are equal, a third each for three parts.
            masses.push_back(
                static_cast<btScalar>(volume > 0 ? c->volume / volume : 1.0 / static_cast<double>(b.parts.size())));
            // The index matches the part's place in both the compound and `b.parts`, which the
            // proxy exposes, so the two orders must stay the same.
            c->childIndex = static_cast<int>(i);
        }
        btTransform principal;
        btVector3 inertia;
        // Bullet stores inertia as three diagonal values, so the body's frame has to lie along the
        // principal axes. This reads the children at their object-relative offsets and therefore
        // comes before they are moved into the new frame.
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderState* c = b.parts[i];
            c->local = principal.inverse() * c->objLocal;
            // `false` puts off the bounds update, which is done once for all children after the
            // loop.
            compound->updateChildTransform(static_cast<int>(i), c->local, false);
        }
        compound->recalculateLocalAabb();
        b.SetCom(principal);
        b.localInertia = inertia;
        shape = compound.get();
        b.compound = std::move(compound);
        b.proxy.parts = &b.parts;
    }
    // Bullet takes zero inertia on an axis to mean that the body cannot turn about it, so an
    // all-zero result falls back to the placeholder value.
    if (b.localInertia.length2() <= 0) b.localInertia = btVector3(0.1f, 0.1f, 0.1f);
    body->setCollisionShape(shape);
    ApplyMassProps(b);
    ApplyFactors(b);
    // Moves the body to the new centre without moving the object: an unrotated object at (0, 5, 0)
    // with its centre at (0, 1, 0) puts the body at (0, 6, 0).
    const btTransform world = objPose * b.com;
    body->setWorldTransform(world);
    body->setInterpolationWorldTransform(world);
    for (ColliderState* t : b.triggers) {
        t->local = b.comInv * t->objLocal;
        t->object->setWorldTransform(world * t->local);
        t->object->setInterpolationWorldTransform(world * t->local);
    }
    // Joint frames are measured from the centre of mass, which may just have moved;
    // RebuildStructure derives them again after the shapes.
    for (JointState* j : b.joints) j->framesDirty = true;

    // The body is a single broadphase object, so it carries the union of its parts' layers: parts
    // on layers 0 and 3 give group 1 | 8 = 9.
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
            // Has to follow addRigidBody, which sets the world's gravity on a dynamic body.
            ApplyGravity(b);
        }
    } else {
        UpdateFilter(body, group, mask);
        bw_.world->updateSingleAabb(body);
    }
    oldCompound.reset();
    Wake(b);
}

// The limit applies only without the dbvt broadphase. With `maxObjects` at 1000, an object is let
// in while the world holds up to 998 and refused, with an error logged, at 999.
bool WorldImpl::HasRoom(const Component* who) {
    if (bw_.tuning.dbvtBroadphase || bw_.world->getNumCollisionObjects() < bw_.tuning.maxObjects - 1) return true;
    Debug::LogError("physics world is full (" + std::to_string(bw_.tuning.maxObjects) + " objects): '" + who->name() +
                    "' takes no part in physics");
    return false;
}

void WorldImpl::UpdateFilter(btCollisionObject* obj, std::uint32_t group, std::uint32_t mask) {
    btBroadphaseProxy* p = obj->getBroadphaseHandle();
    if (!p) return;
    if (p->m_collisionFilterGroup == static_cast<int>(group) && p->m_collisionFilterMask == static_cast<int>(mask))
        return;
    p->m_collisionFilterGroup = static_cast<int>(group);
    p->m_collisionFilterMask = static_cast<int>(mask);
    // Bullet tests the filter when two objects begin to overlap, so existing pairs must be dropped
    // and found anew. Unchanged filters return above and keep their pairs.
    bw_.world->refreshBroadphaseProxy(obj);
}

// Parts have no object of their own, so their layers reach Bullet through the body's combined
// filter in the second loop.
void WorldImpl::RefreshFilters() {
    for (auto& c : colliders_) {
        if (c->object) UpdateFilter(c->object.get(), 1u << (c->layer & 31), MaskOf(c->layer));
    }
    for (auto& b : bodies_) {
        // Bodies without parts keep the zero group and mask that RebuildBodyShape gave them.
        if (!b->body || b->parts.empty()) continue;
        std::uint32_t group = 0, mask = 0;
        for (ColliderState* c : b->parts) {
            group |= 1u << (c->layer & 31);
            mask |= MaskOf(c->layer);
        }
        UpdateFilter(b->body.get(), group, mask);
    }
}

// Can be called on a joint that was never built, as BuildJoint does first: with no constraint and
// no `own` it only resets fields. The constraint leaves the world before it is freed.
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

// Builds the constraint from scratch at the bodies' current poses. The early returns leave
// `j.constraint` null, and RebuildStructure tries such a joint again each time it runs while the
// joint is active.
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
    // Anchors are stored unscaled: y = 0.5 on a body scaled by 2 lies 1 unit from the object's
    // origin.
    const btVector3 anchorLocal = ToBt(Vector3::Scale(own->scale, hj->anchor_));
    const btVector3 anchorWorld = ownObj * anchorLocal;
    if (!conn && hj->connectedBody_.assigned()) {
        // The connected body is gone: hold on to the world where the joint is now.
        hj->connectedBody_.reset();
        hj->connectedAnchor_ = FromBt(anchorWorld);
        hj->connectedAnchorKnown_ = true;
    }
    // Worked out once and then remembered, so a later rebuild does not shift the anchor to
    // wherever the bodies have drifted.
    if (hj->autoConfigure_ && !hj->connectedAnchorKnown_) {
        if (conn) {
            const Pose connObj = conn->ObjectPose();
            const btVector3 l = connObj.invXform(anchorWorld);
            // Divides out the scale that is multiplied back in for `frameA`: an offset of 3 at
            // scale 2 is stored as 1.5. An axis with zero scale gives 0 instead of dividing by
            // zero.
            auto safe = [](btScalar v, float s) { return s != 0.0f ? v / s : btScalar(0); };
            hj->connectedAnchor_ = {safe(l.x(), conn->scale.x), safe(l.y(), conn->scale.y), safe(l.z(), conn->scale.z)};
        } else {
            hj->connectedAnchor_ = FromBt(anchorWorld);
        }
        hj->connectedAnchorKnown_ = true;
    }
    j.basisOwn = BasisForAxis(ToBt(hj->axis_));
    const btQuaternion worldBasis = ownObj.getRotation() * j.basisOwn;
    // Chosen so that both frames have the same world rotation now, which makes the present pose
    // the hinge's zero angle.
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
    // A joint to the world uses Bullet's shared fixed body, which sits at the origin, so `frameA`
    // is then in world coordinates.
    btRigidBody& bodyA = conn ? *conn->body : btTypedConstraint::getFixedBody();
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(bodyA, *own->body, frameA, frameB, RO_XYZ);
    btGeneric6DofSpring2Constraint* c = j.constraint.get();
    ConfigureHinge(*c, bw_.tuning);
    ApplyJointMotor(j);
    // `false` leaves Bullet's own switch for collisions between linked bodies alone; the
    // `noCollide` lists below record the exclusion instead.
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

// Refits a live constraint after a change of scale or centre of mass. The bases saved by
// BuildJoint are reused, so the hinge keeps its zero angle, which a full rebuild would take anew.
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
    // A sleeping body would not respond to the new limits or spring.
    if (j.own) Wake(*j.own);
    if (j.connected) Wake(*j.connected);
}

// Orders bodies by depth so that a parent comes before its children; creation order settles ties
// and keeps the result repeatable.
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
        // Only the direct parent transform counts: a body two levels below another, with a plain
        // object between them, gets no `parentBody`. A root's null parent is not in the map
        // either.
        auto it = byTransform.find(b->rb->transform()->parent());
        b->parentBody = it == byTransform.end() ? nullptr : it->second;
    }
}

// Each stage relies on the one before: Assign looks for existing bodies, shapes need their parts
// listed, and joint frames need the final centre of mass. Dirty flags limit the work to what
// changed.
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
        // A dirty joint or one without a constraint is built in full, which also covers any
        // pending frame change; otherwise only the frames are derived again.
        if (j->dirty || !j->constraint)
            BuildJoint(*j);
        else if (j->framesDirty)
            DeriveFrames(*j);
    }
    if (writeOrderDirty_) SortWriteOrder();
    watchStale_ = true;
    queryableStale_ = true;
}

}  // namespace engine::physics_detail
