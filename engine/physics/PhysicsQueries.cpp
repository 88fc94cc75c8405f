// The physics world's queries: overlaps and rays.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// ------------------------------------------------------------------ queries

std::vector<WorldImpl::QueryEntry>& WorldImpl::Queryable() {
    if (queryableStale_) {
        queryable_.clear();
        movable_.clear();
        staleEntries_.clear();
        std::vector<ColliderState*>& list = queryList_;
        list.clear();
        for (auto& c : colliders_) {
            if (c->active && c->role != ColliderState::Role::None)
                list.push_back(c.get());
            else
                DropQueryLeaf(*c);
        }
        // Colliders are usually tracked in creation order already (the orders are all different).
        auto byOrder = [](const ColliderState* x, const ColliderState* y) { return x->order < y->order; };
        if (!std::is_sorted(list.begin(), list.end(), byOrder)) std::sort(list.begin(), list.end(), byOrder);
        for (ColliderState* c : list) {
            c->queryIndex = static_cast<int>(queryable_.size());
            if (c->role != ColliderState::Role::Static) movable_.push_back(c->queryIndex);
            queryable_.push_back(QueryEntry{{0, 0, 0}, {0, 0, 0}, c, 0, {}, ~std::uint64_t{0}, 0});
        }
        queryableStale_ = false;
        ++boundsEpoch_;
        // Leaves stay in the tree across rebuilds: each is renumbered and refitted.
        for (QueryEntry& e : queryable_) Refit(e);
        movedEpoch_ = boundsEpoch_;
    }
    return queryable_;
}

void WorldImpl::DropQueryLeaf(ColliderState& c) {
    if (!c.queryLeaf) return;
    queryTree_.Remove(c.queryLeaf);
    c.queryLeaf = nullptr;
}

void WorldImpl::StaleBounds(const ColliderState& c) {
    // An index left from an earlier list may point anywhere: it counts only where it leads back.
    const auto i = static_cast<size_t>(c.queryIndex);
    if (!queryableStale_ && c.queryIndex >= 0 && i < queryable_.size() && queryable_[i].s == &c) {
        queryable_[i].epoch = 0;
        staleEntries_.push_back(c.queryIndex);
    }
}

void WorldImpl::RefreshBounds(QueryEntry& e) {
    e.epoch = boundsEpoch_;
    const ColliderState& c = *e.s;
    const bool inWorld = c.role == ColliderState::Role::Part
                             ? c.body && c.body->body && c.body->body->getBroadphaseHandle()
                             : c.object && c.object->getBroadphaseHandle();
    if (inWorld) {
        c.shape->getAabb(c.WorldTransform(), e.lo, e.hi);
    } else {
        // Meets nothing.
        e.lo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        e.hi = -e.lo;
    }
}

void WorldImpl::Refit(QueryEntry& e) {
    RefreshBounds(e);
    ColliderState& c = *e.s;
    if (e.lo.x() > e.hi.x()) {
        DropQueryLeaf(c);  // out of the world: it meets nothing
    } else if (c.queryLeaf) {
        c.queryLeaf->dataAsInt = c.queryIndex;
        queryTree_.Fit(c.queryLeaf, e.lo, e.hi);
    } else {
        c.queryLeaf = queryTree_.Insert(e.lo, e.hi, c.queryIndex);
    }
}

void WorldImpl::PrepareQueries() {
    Queryable();
    // A step may have moved every body; static colliders move only when game code moves them.
    if (movedEpoch_ != boundsEpoch_) {
        movedEpoch_ = boundsEpoch_;
        for (int i : movable_) Refit(queryable_[static_cast<size_t>(i)]);
        queryTree_.Tidy();
    }
    for (int i : staleEntries_) {
        QueryEntry& e = queryable_[static_cast<size_t>(i)];
        if (e.epoch != boundsEpoch_) Refit(e);
    }
    staleEntries_.clear();
}

const Vector3& WorldImpl::QueryPosition(QueryEntry& e) {
    // Nothing was written or re-parented since it was taken: every world pose is as it was.
    const std::uint64_t stamp = Transform::currentStamp(), gen = Transform::hierarchyGeneration();
    if (e.posStamp != stamp || e.posGeneration != gen) {
        e.pos = e.s->c->transform()->position();
        e.posStamp = stamp;
        e.posGeneration = gen;
    }
    return e.pos;
}

template <class Test>
void WorldImpl::CollidersIn(const btVector3& lo, const btVector3& hi, int mask, QueryTriggerInteraction q,
                            Test&& test) {
    found_.clear();
    PrepareQueries();
    // The tree's boxes are a little larger than the colliders' own: test those again, in creation order.
    candidates_.clear();
    queryTree_.Overlapping(lo, hi, candidates_);
    std::sort(candidates_.begin(), candidates_.end());
    for (int i : candidates_) {
        QueryEntry& e = queryable_[static_cast<size_t>(i)];
        if (!TestAabbAgainstAabb2(lo, hi, e.lo, e.hi) || !Accepts(e.s, mask, q)) continue;
        if (test(*e.s)) found_.push_back(i);
    }
}

std::vector<Collider*> WorldImpl::NearestFirst(Vector3 centre) {
    // By the distance from `centre` to each collider's transform position; equal distances keep
    // the order they came in (creation order). Distances that are all numbers sort as their bits
    // (a non-negative float's bits rise with its value) joined with the place they came in, which
    // is the stable sort's order without its allocations; any distance that is not a number takes
    // the stable sort itself.
    const std::size_t n = found_.size();
    std::vector<Collider*> out(n);
    if (n < 2) {
        if (n == 1) out[0] = queryable_[static_cast<size_t>(found_[0])].s->c;
        return out;
    }
    keys_.resize(n);
    byPlace_.resize(n);
    bool finite = true;
    for (std::size_t k = 0; k < n; ++k) {
        QueryEntry& e = queryable_[static_cast<size_t>(found_[k])];
        const float d2 = (QueryPosition(e) - centre).sqrMagnitude();
        finite = finite && std::isfinite(d2);
        std::uint32_t bits;
        std::memcpy(&bits, &d2, sizeof bits);
        keys_[k] = (static_cast<std::uint64_t>(bits) << 32) | k;
        byPlace_[k] = e.s->c;
    }
    if (finite) {
        std::sort(keys_.begin(), keys_.end());
        for (std::size_t i = 0; i < n; ++i) out[i] = byPlace_[keys_[i] & 0xffffffffu];
        return out;
    }
    struct Keyed {
        float d2;
        Collider* c;
    };
    std::vector<Keyed> keyed(n);
    for (std::size_t k = 0; k < n; ++k) {
        QueryEntry& e = queryable_[static_cast<size_t>(found_[k])];
        keyed[k] = {(QueryPosition(e) - centre).sqrMagnitude(), e.s->c};
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.d2 < b.d2; });
    for (std::size_t i = 0; i < n; ++i) out[i] = keyed[i].c;
    return out;
}

std::vector<Collider*> WorldImpl::OverlapSphere(Vector3 center, float radius, int mask, QueryTriggerInteraction q) {
    Sync(static_cast<std::uint32_t>(mask));
    const btScalar r = std::max(radius, 0.0f);
    const btVector3 c = ToBt(center);
    CollidersIn(c - btVector3(r, r, r), c + btVector3(r, r, r), mask, q,
                [&](const ColliderState& s) { return SphereOverlapsShape(*s.shape, s.WorldTransform(), c, r); });
    return NearestFirst(center);
}

std::vector<Collider*> WorldImpl::OverlapSphereAmong(const std::vector<Collider*>& among, Vector3 center, float radius,
                                                     int mask, QueryTriggerInteraction q) {
    // The same sync and the same box refits as the full query, so that the world is left exactly
    // as that query would leave it.
    Sync(static_cast<std::uint32_t>(mask));
    const btScalar r = std::max(radius, 0.0f);
    const btVector3 c = ToBt(center);
    const btVector3 lo = c - btVector3(r, r, r), hi = c + btVector3(r, r, r);
    PrepareQueries();

    // The named colliders the full query would find: in the tree where its walk reaches them,
    // their box meeting the query's, accepted, and meeting the sphere.
    std::vector<int>& picked = picked_;
    picked.clear();
    for (const Collider* col : among) {
        const ColliderState* s = col ? col->state_ : nullptr;
        if (!s || s->world != this || !s->queryLeaf) continue;
        const int i = s->queryLeaf->dataAsInt;
        if (i < 0 || static_cast<std::size_t>(i) >= queryable_.size()) continue;
        const QueryEntry& e = queryable_[static_cast<std::size_t>(i)];
        if (e.s != s || !TestAabbAgainstAabb2(lo, hi, e.lo, e.hi) || !Accepts(s, mask, q)) continue;
        if (QueryTree::Reaches(s->queryLeaf, lo, hi)) picked.push_back(i);
    }
    std::sort(picked.begin(), picked.end());  // creation order, as the full query tests them
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    std::vector<Collider*> out;
    for (int i : picked) {
        const ColliderState& s = *queryable_[static_cast<std::size_t>(i)].s;
        if (SphereOverlapsShape(*s.shape, s.WorldTransform(), c, r)) out.push_back(s.c);
    }
    if (out.size() < 2) return out;

    // Two or more: their order is the full list's, whose sort may see colliders not named here
    // (one whose distance is not a number can reorder the rest). Take the full list itself.
    CollidersIn(lo, hi, mask, q,
                [&](const ColliderState& s) { return SphereOverlapsShape(*s.shape, s.WorldTransform(), c, r); });
    const std::vector<Collider*> all = NearestFirst(center);
    out.clear();
    for (Collider* found : all)
        if (std::find(among.begin(), among.end(), found) != among.end()) out.push_back(found);
    return out;
}

std::vector<Collider*> WorldImpl::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int mask,
                                             QueryTriggerInteraction q) {
    Sync(static_cast<std::uint32_t>(mask));
    const btVector3 h(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    const btTransform box(ToBt(orientation.normalized()), ToBt(center));
    const btMatrix3x3 absBasis = box.getBasis().absolute();
    const btVector3 extent(absBasis[0].dot(h), absBasis[1].dot(h), absBasis[2].dot(h));
    CollidersIn(box.getOrigin() - extent, box.getOrigin() + extent, mask, q,
                [&](const ColliderState& s) { return BoxOverlapsShape(*s.shape, s.WorldTransform(), box, h); });
    return NearestFirst(center);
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
            normal =
                normalInWorldSpace ? r.m_hitNormalLocal : current->WorldTransform().getBasis() * r.m_hitNormalLocal;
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
    PrepareQueries();
    candidates_.clear();
    queryTree_.Crossed(from, to, candidates_);
    std::sort(candidates_.begin(), candidates_.end());
    for (int i : candidates_) {
        // Only colliders whose box the ray crosses before the nearest hit so far get the exact
        // test, in creation order (the first of equally near hits is kept).
        QueryEntry& e = queryable_[static_cast<size_t>(i)];
        const btVector3 box[2] = {e.lo, e.hi};
        btScalar t = 0;
        if (!btRayAabb2(from, invDir, signs, box, t, btScalar(0), cb.m_closestHitFraction)) continue;
        ColliderState* s = e.s;
        if (!Accepts(s, mask, q)) continue;
        cb.current = s;
        btCollisionObject* obj = s->role == ColliderState::Role::Part
                                     ? static_cast<btCollisionObject*>(s->body->body.get())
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

}  // namespace engine::physics_detail
