#pragma once
// Internal state of the physics world: what each body, collider and joint component has in
// Bullet. Physics module internals: included by the module's .cpp files only.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/QueryTree.h"

namespace engine {
class Behaviour;
class GameObject;
class HingeJoint;
class PhysicsWorld;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::physics_detail {

struct BodyState;
struct ColliderState;
struct ContactEvent;
struct JointState;
class WorldImpl;

/// What a Bullet collision object's user pointer leads to.
struct ProxyInfo {
    /// The body the object belongs to (the body itself or the body a trigger follows); null when static.
    BodyState* body = nullptr;
    /// The one collider of a plain object, or null for a compound body.
    ColliderState* single = nullptr;
    /// A compound body's colliders by child index.
    const std::vector<ColliderState*>* parts = nullptr;
    bool trigger = false;

    ColliderState* Part(int index) const {
        if (parts)
            return index >= 0 && index < static_cast<int>(parts->size()) ? (*parts)[static_cast<size_t>(index)]
                                                                         : nullptr;
        return single;
    }
};

/// The game behaviours on an object that contact and trigger hooks reach, found again only when
/// the object's components change.
class ReceiverCache {
public:
    /// `version`: the engine's structure version (while it stays, the list is not looked at again).
    const std::vector<Behaviour*>& Get(GameObject* go, std::uint64_t version) {
        if (version != version_) Refresh(go, version);
        return list_;
    }
    /// Whether a behaviour on the object may do something in one of the contact hooks `hooks`
    /// (those not yet found to be Behaviour's own empty ones).
    bool Needs(GameObject* go, std::uint64_t version, unsigned hooks) { return (Mask(go, version) & hooks) != 0; }
    /// The contact hooks a behaviour on the object may do something in.
    unsigned Mask(GameObject* go, std::uint64_t version) {
        if (version != version_) Refresh(go, version);
        return needs_;
    }
    /// Takes again which hooks the behaviours may need (after they were called).
    void Recheck();
    /// Counts the changes to any cache's hooks (for answers kept from them).
    static std::uint64_t changes() { return s_changes; }

private:
    void Refresh(GameObject* go, std::uint64_t version);
    static inline std::uint64_t s_changes = 0;
    std::uint64_t version_ = ~std::uint64_t{0};
    std::size_t count_ = ~std::size_t{0};
    std::uint64_t last_ = 0;
    unsigned needs_ = 0;
    std::vector<Behaviour*> list_;
};

/// A pose without scale: rotation and position of an object or a frame.
using Pose = btTransform;

struct BodyState {
    Rigidbody* rb = nullptr;
    WorldImpl* world = nullptr;
    bool active = false;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    ProxyInfo proxy;
    /// Centre-of-mass frame relative to the object's pose, and its inverse (set through SetCom).
    Pose com = Pose::getIdentity();
    Pose comInv = Pose::getIdentity();
    void SetCom(const Pose& p) {
        com = p;
        comInv = p.inverse();
    }
    btVector3 localInertia{1, 1, 1};
    Vector3 scale{1, 1, 1};
    std::vector<ColliderState*> parts;     // solid colliders, creation order = child order
    std::vector<ColliderState*> triggers;  // trigger colliders that follow the body
    std::vector<JointState*> joints;       // joints that use this body (either side)
    std::vector<BodyState*> noCollide;     // bodies joined to this one without collision
    std::uint64_t stamp = 0;
    int depth = 0;
    std::uint64_t depthGeneration = ~std::uint64_t{0};  // Transform::hierarchyGeneration() depth was taken at
    bool shapeDirty = true;
    ReceiverCache receivers;          // of the body's object
    GameObject* go = nullptr;         // the body's object
    BodyState* parentBody = nullptr;  // the body on the direct parent object, if any
    long writtenPass = -1;
    bool pending = false;         // a written transform at or above it waits to be looked at
    std::uint32_t layerBits = 0;  // of its colliders, as of the last watch build
    btTransform writtenPose = btTransform::getIdentity();

    // Driving between steps.
    bool apiMoved = false;  // pose set through the Rigidbody: write it back after the step
    bool hasMoveTarget = false;
    Pose moveTarget = Pose::getIdentity();  // object pose
    btVector3 force{0, 0, 0}, torque{0, 0, 0};
    btVector3 accel{0, 0, 0}, angAccel{0, 0, 0};
    btVector3 impulse{0, 0, 0}, angImpulse{0, 0, 0};
    btVector3 dv{0, 0, 0}, dw{0, 0, 0};
    bool hasPending = false;
    // Set before the body exists in Bullet.
    btVector3 initVel{0, 0, 0}, initAngVel{0, 0, 0};
    btVector3 preStepVelocity{0, 0, 0};

    bool dynamic() const;
    Pose ObjectPose() const { return body->getWorldTransform() * comInv; }
    void ClearPending();
};

struct ColliderState {
    enum class Role { None, Static, Part, Trigger };
    Collider* c = nullptr;
    std::uint64_t order = 0;  // the collider's creation order (kept here: read for every contact)
    WorldImpl* world = nullptr;
    bool active = false;
    bool dirty = true;
    Role role = Role::None;
    BodyState* body = nullptr;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Static and Trigger roles
    ProxyInfo proxy;
    /// Pose of the shape relative to the body's object pose (Part, Trigger) or the world (Static).
    Pose objLocal = Pose::getIdentity();
    /// Pose of the shape relative to the body's centre-of-mass frame (Part in a compound, Trigger).
    Pose local = Pose::getIdentity();
    int childIndex = -1;
    Vector3 scale{1, 1, 1};
    std::uint64_t stamp = 0;
    /// Transforms from the collider's up to the body's (exclusive): a change means re-parenting.
    std::vector<const Transform*> chain;
    int layer = 0;
    double volume = 0;
    bool isTrigger = false;
    ColliderShape lastShape;
    bool pending = false;             // (static) a written transform at or above it waits to be looked at
    std::uint32_t layerBit = 0;       // (static) as of the last watch build
    int queryIndex = -1;              // in the world's query list, while it is current
    btDbvtNode* queryLeaf = nullptr;  // in the world's query tree, kept across list rebuilds
    ReceiverCache receivers;          // of the collider's object
    GameObject* go = nullptr;         // the collider's object
    // The latest pair found in this step's collection with it as the lower-order side (while
    // foundEpoch is the collection's).
    std::uint64_t foundEpoch = 0;
    std::uint32_t foundLast = 0;
    // The contact hooks its object's and its body's behaviours may need, as of the engine's
    // structure version, the receiver caches' changes and the body it was taken with.
    std::uint64_t needsVersion = ~std::uint64_t{0}, needsChanges = 0;
    const BodyState* needsBody = nullptr;
    unsigned needsMask = 0;

    bool trigger() const { return isTrigger; }
    /// The world pose of the shape (as of the last sync).
    btTransform WorldTransform() const;
};

struct JointState {
    HingeJoint* joint = nullptr;
    WorldImpl* world = nullptr;
    bool active = false;
    bool dirty = true;         // (re)create the constraint
    bool framesDirty = false;  // re-derive the frames (scale or centre of mass changed)
    bool noCollide = false;    // the two bodies were told not to collide
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    BodyState* own = nullptr;
    BodyState* connected = nullptr;
    btQuaternion basisOwn = btQuaternion::getIdentity();        // in the own object's frame
    btQuaternion basisConnected = btQuaternion::getIdentity();  // in the connected object's frame or the world
};

/// One touching pair of colliders in a step, a (lower creation order) first.
struct PairPoint {
    btVector3 point, normalA;  // normalA points from b towards a
    float separation;
    float impulse;
};
struct ContactPair {
    ColliderState* a;
    ColliderState* b;
    std::uint64_t ida, idb;
    std::uint32_t first, count;  // its points in the step's point list
    std::uint32_t sameA;         // (while collecting) 1 + the previous pair found with this a, or 0
    bool trigger;
};

/// The physics world's implementation behind PhysicsWorld.
class WorldImpl {
public:
    explicit WorldImpl(PhysicsWorld* owner);
    ~WorldImpl();

    // Components come and go.
    BodyState* Track(Rigidbody* rb);
    ColliderState* Track(Collider* c);
    JointState* Track(HingeJoint* j);
    void Untrack(BodyState* s);
    void Untrack(ColliderState* s);
    void Untrack(JointState* s);
    void SetActive(BodyState* s, bool on);
    void SetActive(ColliderState* s, bool on);
    void SetActive(JointState* s, bool on);
    void MarkDirty(ColliderState* s);
    void MarkDirty(JointState* s);
    void MarkStructureDirty() { structureDirty_ = true; }

    // Body changes that take effect at once.
    void ApplyKinematic(BodyState& b);
    void ApplyMassProps(BodyState& b);
    void ApplyFactors(BodyState& b);
    void ApplyGravity(BodyState& b);
    void ApplyDamping(BodyState& b);
    void Wake(BodyState& b);
    void ApplyJointMotor(JointState& j);
    void TeleportBody(BodyState& b, const Pose& objectPose);

    /// Brings Bullet up to date with the components and transforms.
    /// `mask`: the layers a query is about to look at; the sync may leave changes to bodies and
    /// colliders on other layers for later (a step looks at everything).
    void Sync(std::uint32_t mask = ~std::uint32_t{0});
    void Step(float dt);

    // Queries.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int mask, QueryTriggerInteraction q);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int mask,
                                      QueryTriggerInteraction q);
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int mask,
                 QueryTriggerInteraction q);
    /// OverlapSphere's answer (the same sync, the same order) with every collider not in `among`
    /// left out; only the named colliders are looked at.
    std::vector<Collider*> OverlapSphereAmong(const std::vector<Collider*>& among, Vector3 center, float radius,
                                              int mask, QueryTriggerInteraction q);

    // Settings.
    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);
    bool queriesHitTriggers = true;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    int solverIterations() const;
    void SetSolverIterations(int n);
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool on);

    /// Whether the pair of bodies must not collide (jointed neighbours, one body).
    bool BodiesIgnore(const BodyState* a, const BodyState* b) const;

    btDiscreteDynamicsWorld* dynamics() { return bw_.world.get(); }
    std::uint64_t steps() const { return steps_; }
    std::size_t touchingPairs() const { return prevPairs_.size(); }
    bool inStep() const { return stepping_; }

private:
    /// Finds game writes to the transforms of bodies and colliders: every one of them (full), or
    /// only those at or below the transforms written since the last sync (false when that list
    /// cannot be trusted: the structure changed or another reader cleared it).
    void DetectTransformChanges();
    bool DetectWrittenChanges();
    void CheckBody(BodyState& b);
    void CheckChild(BodyState& b, ColliderState* c, Pose& inverse, bool& haveInverse);
    void CheckStatic(ColliderState& c);
    void BuildWatch();
    void ProcessPending(std::uint32_t mask);
    void ClearPending();
    void RebuildStructure();
    void CreateBody(BodyState& b);
    void DestroyBody(BodyState& b);
    void RebuildBodyShape(BodyState& b);
    /// Points the body at a placeholder shape (its parts are changing).
    void DetachShapes(BodyState& b);
    void Assign(ColliderState& c);
    void Release(ColliderState& c, bool purgeContacts);
    void BuildJoint(JointState& j);
    void ReleaseJoint(JointState& j);
    void DeriveFrames(JointState& j);
    void UpdateFilter(btCollisionObject* obj, std::uint32_t group, std::uint32_t mask);
    /// Whether the broadphase takes one more object (logs an error naming `who` when not).
    bool HasRoom(const Component* who);
    void RefreshFilters();
    void SortWriteOrder();
    void WriteBack();
    void CollectContacts();
    /// Orders the step's pairs (as sorting them by collider orders would), merges repeats.
    void SortPairs(bool contiguous);
    void DeliverContacts();
    void PurgePairs(const ColliderState* c);
    /// A collider queries look at, with its world box as of `epoch`.
    struct QueryEntry {
        btVector3 lo, hi;
        ColliderState* s;
        std::uint64_t epoch;  // boundsEpoch_ when the box was taken; 0: take it again
        Vector3 pos;          // its transform's world position, as of (posStamp, posGeneration)
        std::uint64_t posStamp;
        std::uint64_t posGeneration;
    };
    /// The active colliders, in creation order (their index is their place in the query tree).
    std::vector<QueryEntry>& Queryable();
    /// The collider moved between steps: its box is taken again before the next query.
    void StaleBounds(const ColliderState& c);
    void RefreshBounds(QueryEntry& e);
    /// Takes again the boxes that may have moved (what a step moved, what game code moved) and
    /// files them in the query tree.
    void PrepareQueries();
    void Refit(QueryEntry& e);
    /// Takes the collider out of the query tree.
    void DropQueryLeaf(ColliderState& c);
    /// The accepted colliders whose box meets [lo, hi] and that pass `test`, in creation order,
    /// into `found_` (as query entries).
    template <class Test>
    void CollidersIn(const btVector3& lo, const btVector3& hi, int mask, QueryTriggerInteraction q, Test&& test);
    /// `found_`'s colliders, nearest `centre` first.
    std::vector<Collider*> NearestFirst(Vector3 centre);
    /// The world position of the entry's transform (kept while no transform is written).
    const Vector3& QueryPosition(QueryEntry& e);
    bool Accepts(const ColliderState* c, int mask, QueryTriggerInteraction q) const;
    std::uint32_t MaskOf(int layer) const { return layerMasks_[static_cast<size_t>(layer & 31)]; }

    BulletWorld bw_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> layerMasks_{};
    bool sleepingAllowed_ = true;
    float dampingDt_ = 0.02f;

    std::vector<std::unique_ptr<BodyState>> bodies_;
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<std::unique_ptr<JointState>> joints_;
    std::vector<BodyState*> writeOrder_;
    bool structureDirty_ = true;
    bool writeOrderDirty_ = true;
    std::vector<QueryEntry> queryable_;
    bool queryableStale_ = true;
    QueryTree queryTree_;
    std::vector<int> movable_;               // entries a step can move (colliders of bodies)
    std::vector<int> staleEntries_;          // entries moved between steps
    std::uint64_t movedEpoch_ = 0;           // boundsEpoch_ the movable entries' boxes were taken at
    std::vector<int> candidates_;            // scratch of a query
    std::vector<ColliderState*> queryList_;  // scratch of a query list rebuild
    std::vector<int> found_;                 // scratch of an overlap: the entries it found
    std::vector<int> picked_;                // scratch of an overlap among named colliders
    std::vector<std::uint64_t> keys_;        // scratch of an overlap's sort
    std::vector<Collider*> byPlace_;         // scratch of an overlap's sort
    std::uint64_t boundsEpoch_ = 1;          // steps and structure changes
    std::uint64_t syncedStamp_ = ~std::uint64_t{0};
    /// What sits on each transform, for following written transforms down to bodies and colliders.
    struct Watch {
        std::vector<BodyState*> bodies;
        std::vector<std::pair<BodyState*, ColliderState*>> children;  // colliders on a body's child objects
        std::vector<ColliderState*> statics;
        std::uint64_t build = 0;         // watchBuild_ it was last filled in
        std::size_t begin = 0, end = 0;  // its subtree's slice of marks_
    };
    /// What a written transform leads to: a body to look at, or a static collider.
    struct Mark {
        BodyState* body;
        ColliderState* still;
    };
    std::vector<Mark> marks_;
    /// What the watch was built from, to tell whether a rebuild would come out the same.
    std::vector<std::uint64_t> watchKey_, watchKeyScratch_;
    void WatchKey(std::vector<std::uint64_t>& key) const;
    /// Builds the watch again unless what it is built from is unchanged.
    void RefreshWatch();
    void FileMarks(const Transform* t);
    std::unordered_map<const Transform*, Watch> watch_;
    std::uint64_t watchBuild_ = 0;
    std::vector<const Transform*> watched_;  // scratch of BuildWatch
    bool watchStale_ = true;
    std::uint64_t watchedHierarchy_ = ~std::uint64_t{0};  // Transform::hierarchyGeneration() it was built at
    bool fullScanPending_ = true;
    std::uint64_t writtenGeneration_ = ~std::uint64_t{0};
    std::vector<BodyState*> pendingBodies_;
    std::vector<ColliderState*> pendingStatics_;
    // The layers of what waits there (a superset: all of them after a watch build), so that a
    // query on other layers passes the lists by.
    std::uint32_t pendingBodyBits_ = 0;
    std::uint32_t pendingStaticBits_ = 0;
    std::uint64_t steps_ = 0;
    bool stepping_ = false;

    std::vector<ContactPair> pairs_;      // this step, sorted
    std::vector<ContactPair> prevPairs_;  // last step, sorted
    std::vector<PairPoint> points_;       // this step's points, by pair (the first pointCount_)
    std::uint32_t pointCount_ = 0;
    // Scratch of CollectContacts, each holding its first count (they only grow): the pairs as
    // found, their points as found and which pair each is of, the found pairs in sorted order.
    std::vector<ContactPair> foundPairs_;
    std::uint32_t foundCount_ = 0;
    std::vector<PairPoint> foundPoints_;
    std::vector<std::uint32_t> foundPair_;
    std::vector<std::uint32_t> order_;
    std::vector<ColliderState*> lowers_;  // the colliders found as a pair's lower-order side
    std::uint32_t lowerCount_ = 0;
    std::vector<std::uint32_t> next_;  // scratch of SortPairs
    std::uint64_t collectEpoch_ = 1;   // collections
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> exits_;  // scratch of DeliverContacts
    long writePass_ = 0;
};

/// World transform of a collider's shape, for queries.
btTransform ShapeWorldTransform(const ColliderState& c);

// Inline: queries ask for these for every candidate.
inline bool WorldImpl::Accepts(const ColliderState* c, int mask, QueryTriggerInteraction q) const {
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

inline btTransform ColliderState::WorldTransform() const {
    switch (role) {
        case Role::Static:
        case Role::Trigger:
            return object->getWorldTransform();
        case Role::Part:
            if (body->compound) return body->body->getWorldTransform() * body->compound->getChildTransform(childIndex);
            return body->body->getWorldTransform();
        default:
            return btTransform::getIdentity();
    }
}

}  // namespace engine::physics_detail
