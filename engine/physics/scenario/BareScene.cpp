/*
 * Builds static boxes and hinged capsule ragdolls directly in a Bullet world and advances it by a
 * fixed step. Bullet receives raw pointers, so the scene owns the shapes, objects and constraints,
 * and the destructor takes them out of the world before they are freed. Each ragdoll body carries
 * its ragdoll and bone number in the user indices, which the broadphase filter reads to drop pairs
 * of jointed neighbours.
 */
#include "engine/physics/scenario/BareScene.h"

#include "engine/math/Mathf.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/scenario/RagdollSpec.h"

namespace engine::scenario {

using physics_detail::ToBt;

namespace {

/// Ragdoll id + 1 and bone index in the user indices; statics carry 0.
class NeighbourFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Installing a callback replaces Bullet's own group and mask test, so that test has to be
        // repeated here.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticObject() && b->isStaticObject()) return false;
        const int ra = a->getUserIndex(), rb = b->getUserIndex();
        // Statics carry 0, the bones of ragdoll 0 carry 1 and those of ragdoll 1 carry 2, so floor
        // against bone and bones of different ragdolls pass at once.
        if (ra == 0 || ra != rb) return true;
        const auto& bones = HumanoidBones();
        const int ia = a->getUserIndex2(), ib = b->getUserIndex2();
        // Only a direct parent and child are dropped; siblings and more distant bones of one
        // ragdoll still collide. The root's negative parent matches no bone index.
        return bones[static_cast<size_t>(ia)].parent != ib && bones[static_cast<size_t>(ib)].parent != ia;
    }
};

}  // namespace

BareScene::BareScene(const Options& options) : options_(options), bw_(options.tuning) {
    if (options.filterPairs) {
        filter_ = std::make_unique<NeighbourFilter>();
        bw_.broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    }
    bw_.world->setGravity(btVector3(0, -9.81f, 0));
}

BareScene::~BareScene() {
    // Constraints refer to bodies, so they leave the world first. The memory goes afterwards, in
    // reverse member order: constraints, objects, shapes, then the world.
    for (auto& c : constraints_) bw_.world->removeConstraint(c.get());
    for (auto& o : objects_) {
        // Static boxes and ragdoll bodies share one list; upcast gives null for a plain collision
        // object, which picks the matching removal call.
        if (auto* rb = btRigidBody::upcast(o.get())) bw_.world->removeRigidBody(rb);
        else bw_.world->removeCollisionObject(o.get());
    }
}

void BareScene::AddFloorIsland(const FloorIslandSettings& settings) {
    for (const IslandBox& b : FloorIslandBoxes(settings)) {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.size = b.size;
        auto built = physics_detail::BuildShape(s, Vector3::one());
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(built.shape.get());
        obj->setWorldTransform(btTransform(ToBt(b.rotation), ToBt(b.center)));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // A trigger still takes part in collision detection but pushes nothing.
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        obj->setFriction(physics_detail::kFriction);
        obj->setUserIndex(0);
        // The layer becomes a single group bit, so layer 3 gives 8, and the mask of -1 accepts all
        // groups.
        bw_.world->addCollisionObject(obj.get(), 1 << b.layer, -1);
        // Moving the unique_ptr leaves the shape at the same address, so the pointer given to the
        // object stays valid.
        shapes_.push_back(std::move(built.shape));
        objects_.push_back(std::move(obj));
    }
}

int BareScene::AddRagdoll(const RagdollSettings& s) {
    const auto& spec = HumanoidBones();
    const int id = static_cast<int>(ragdolls_.size());
    RagdollParts parts;
    // World poses of the bone objects, composed as the scene hierarchy would.
    std::vector<Vector3> pos(spec.size());
    std::vector<Quaternion> rot(spec.size());
    std::vector<btTransform> com(spec.size());
    const Vector3 scale = Vector3::one() * s.scale;
    // Parents must come before their children in the bone list, because the parent's pose, mass
    // centre and body are read from earlier passes.
    for (size_t i = 0; i < spec.size(); ++i) {
        const BoneSpec& b = spec[i];
        const BoneLayout layout = LayoutBone(static_cast<int>(i), s.roll);
        if (b.parent < 0) {
            pos[i] = s.position;
            rot[i] = Quaternion::Euler(0, s.yaw, s.roll);
        } else {
            const size_t p = static_cast<size_t>(b.parent);
            // The offset is scaled by hand because no transform hierarchy does it here: a local
            // offset of 0.5 at scale 2 becomes 1 unit, turned by the parent's rotation.
            pos[i] = pos[p] + rot[p] * (layout.localPosition * s.scale);
            rot[i] = rot[p] * layout.localRotation;
        }
        auto built = physics_detail::BuildShape(layout.capsule, scale);
        const btTransform object(ToBt(rot[i]), ToBt(pos[i]));
        // Bullet puts a body's origin at its centre of mass, so the body sits at the capsule's
        // centre while pos[i] remains the bone's pivot.
        com[i] = object * btTransform(btQuaternion::getIdentity(), built.center);
        const btScalar mass = b.mass * s.massScale;
        btVector3 inertia;
        built.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, built.shape.get(), inertia);
        ci.m_friction = physics_detail::kFriction;
        ci.m_restitution = 0;
        ci.m_linearSleepingThreshold = physics_detail::kSleepLinear;
        ci.m_angularSleepingThreshold = physics_detail::kSleepAngular;
        ci.m_linearDamping = physics_detail::DampingFor(0.0f, options_.dt);
        ci.m_angularDamping = physics_detail::DampingFor(0.05f, options_.dt);
        ci.m_startWorldTransform = com[i];
        auto body = std::make_unique<btRigidBody>(ci);
        physics_detail::TuneBody(*body, options_.tuning);
        // Shifted by one because 0 marks static objects.
        body->setUserIndex(id + 1);
        body->setUserIndex2(static_cast<int>(i));
        if (!options_.sleeping) body->setActivationState(DISABLE_DEACTIVATION);
        if (b.parent < 0) {
            const auto c = s.rootConstraints;
            // A factor of 0 locks an axis and 1 leaves it free; freezing only position y gives (1,
            // 0, 1).
            auto f = [c](RigidbodyConstraints flag) { return HasFlag(c, flag) ? btScalar(0) : btScalar(1); };
            body->setLinearFactor(btVector3(f(RigidbodyConstraints::FreezePositionX), f(RigidbodyConstraints::FreezePositionY),
                                            f(RigidbodyConstraints::FreezePositionZ)));
            body->setAngularFactor(btVector3(f(RigidbodyConstraints::FreezeRotationX), f(RigidbodyConstraints::FreezeRotationY),
                                             f(RigidbodyConstraints::FreezeRotationZ)));
        }
        bw_.world->addRigidBody(body.get(), 1 << s.layer, -1);
        parts.bodies.push_back(body.get());
        shapes_.push_back(std::move(built.shape));

        if (b.parent >= 0) {
            const size_t p = static_cast<size_t>(b.parent);
            const btQuaternion basis = physics_detail::BasisForAxis(ToBt(b.axis));
            // The joint sits at the bone's pivot. This one world frame is expressed in both
            // bodies' spaces below, so the two frames coincide at the start and the joint begins
            // without error.
            const btTransform anchorWorld(ToBt(rot[i]) * basis, ToBt(pos[i]));
            const btTransform frameB = com[i].inverse() * anchorWorld;
            const btTransform frameA = com[p].inverse() * anchorWorld;
            auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*parts.bodies[p], *body, frameA, frameB, RO_XYZ);
            physics_detail::ConfigureHinge(*c, options_.tuning);
            physics_detail::ApplyHingeMotor(*c, s.useLimits, b.limits, s.useSpring, s.spring);
            bw_.world->addConstraint(c.get(), options_.skipLinkedPairs);
            parts.joints.push_back(c.get());
            constraints_.push_back(std::move(c));
        }
        objects_.push_back(std::move(body));
    }
    ragdolls_.push_back(std::move(parts));
    return id;
}

// With zero substeps Bullet takes a single step of exactly dt and carries no leftover time into
// the next call.
void BareScene::Step() { bw_.world->stepSimulation(options_.dt, 0, options_.dt); }

float BareScene::JointAngle(btGeneric6DofSpring2Constraint& c) { return physics_detail::HingeAngle(c); }

}  // namespace engine::scenario
