#include "engine/physics/detail/BulletWorld.h"

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::physics_detail {

WorldTuning LibraryDefaults() { return WorldTuning{}; }

WorldTuning EngineTuning() {
    WorldTuning t;
    // Six iterations hold the ragdolls' joint chains as well as ten do once settled; impacts bend
    // joints past their limits about as far as with Bullet's defaults (firmer limits make up).
    t.solverIterations = 6;
    t.limitErp = 0.8f;
    // Sweep and prune beats the dynamic trees for a bounded arena of coherently moving bodies; a
    // table sized to the game instead of 1.5 million objects, and no ray tree beside it.
    t.dbvtBroadphase = false;
    t.maxObjects = 32768;
    t.rayAccelerator = false;
    t.forceUpdateAllAabbs = false;
    // The engine the game was made for has no gyroscopic term either.
    t.gyroscopic = false;
    t.capsuleBoxContacts = true;
    t.sphereCapsuleContacts = true;
    return t;
}

btScalar DampingFor(float drag, float dt) {
    const double h = dt > 0 ? dt : 0.02;
    const double f = std::max(0.0, 1.0 - static_cast<double>(drag) * h);
    return static_cast<btScalar>(1.0 - std::pow(f, 1.0 / h));
}

btQuaternion BasisForAxis(const btVector3& axis) {
    btVector3 x = axis;
    if (x.length2() < btScalar(1e-12)) x = btVector3(1, 0, 0);
    x.normalize();
    const btVector3 helper = std::fabs(x.y()) < btScalar(0.99) ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
    const btVector3 y = (helper - x * x.dot(helper)).normalized();
    const btVector3 z = x.cross(y);
    const btMatrix3x3 m(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btQuaternion q;
    m.getRotation(q);
    return q;
}

void ConfigureHinge(btGeneric6DofSpring2Constraint& c, const WorldTuning& tuning) {
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    c.setLimit(4, 0, 0);
    c.setLimit(5, 0, 0);
    c.setParam(BT_CONSTRAINT_STOP_ERP, tuning.limitErp, 3);
}

void ApplyHingeMotor(btGeneric6DofSpring2Constraint& c, bool useLimits, const JointLimits& l, bool useSpring,
                     const JointSpring& s) {
    const float lo = std::clamp(std::min(l.min, l.max), -180.0f, 180.0f);
    const float hi = std::clamp(std::max(l.min, l.max), -180.0f, 180.0f);
    if (useLimits) {
        // Bullet measures the angle the other way round (see HingeAngle).
        c.setLimit(3, -hi * Mathf::Deg2Rad, -lo * Mathf::Deg2Rad);
        c.setBounce(3, std::clamp(l.bounciness, 0.0f, 1.0f));
    } else {
        c.setLimit(3, 1, -1);  // lower above upper: free
    }
    if (useSpring) {
        c.enableSpring(3, true);
        c.setStiffness(3, std::max(0.0f, s.spring));
        c.setDamping(3, std::max(0.0f, s.damper));
        // A target past a limit can only rest at the limit; aiming there keeps the spring from
        // fighting the limit (with few solver iterations the spring would push through it).
        float target = Mathf::DeltaAngle(0.0f, s.targetPosition);
        if (useLimits) target = std::clamp(target, lo, hi);
        c.setEquilibriumPoint(3, -target * Mathf::Deg2Rad);
    } else {
        c.enableSpring(3, false);
    }
}

float HingeAngle(btGeneric6DofSpring2Constraint& c) {
    c.calculateTransforms();
    return -static_cast<float>(c.getAngle(0)) * Mathf::Rad2Deg;
}

BulletWorld::BulletWorld(const WorldTuning& tuning) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    if (tuning.capsuleBoxContacts) CapsuleBoxAlgorithm::Register(*dispatcher, capsuleBox, boxCapsule);
    if (tuning.sphereCapsuleContacts) SphereCapsuleAlgorithm::Register(*dispatcher, sphereCapsule, capsuleSphere);
    if (tuning.dbvtBroadphase) {
        broadphase = std::make_unique<btDbvtBroadphase>();
    } else {
        const btScalar h = tuning.worldHalfExtent;
        broadphase = std::make_unique<bt32BitAxisSweep3>(btVector3(-h, -h, -h), btVector3(h, h, h),
                                                         static_cast<unsigned>(tuning.maxObjects), nullptr,
                                                         !tuning.rayAccelerator);
    }
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setForceUpdateAllAabbs(tuning.forceUpdateAllAabbs);
    btContactSolverInfo& info = world->getSolverInfo();
    info.m_numIterations = tuning.solverIterations;
    info.m_splitImpulse = tuning.splitImpulse ? 1 : 0;
    if (tuning.frictionDirectionCaching) info.m_solverMode |= SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    if (tuning.twoFrictionDirections) info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
    info.m_minimumSolverBatchSize = tuning.minimumSolverBatchSize;
    info.m_leastSquaresResidualThreshold = tuning.residualThreshold;
    world->getDispatchInfo().m_useContinuous = tuning.predictiveAabbs;
    this->tuning = tuning;
}

void TuneBody(btRigidBody& body, const WorldTuning& tuning) {
    if (!tuning.gyroscopic) body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

BulletWorld::~BulletWorld() {
    // The world goes first: it refers to the other parts.
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

}  // namespace engine::physics_detail
