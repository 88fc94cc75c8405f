// Overlap queries that look only at colliders the caller names: the world's full answer with
// everything else left out, without walking the rest of the world.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsState.h"
#include "engine/physics/detail/Shapes.h"

namespace engine::physics_detail {

namespace {

/// Whether the query tree's walk for `box` reaches `leaf`: it goes down only through nodes whose
/// boxes meet the query's, so a leaf is found exactly when it and every node above it pass that
/// test (the same test, `Intersect`, as the tree's own walk).
bool Reaches(const btDbvtNode* leaf, const btDbvtVolume& box) {
    for (const btDbvtNode* n = leaf; n; n = n->parent)
        if (!Intersect(n->volume, box)) return false;
    return true;
}

/// The full overlaps' nearest-first order (a copy of the one the other queries use: by the
/// distance from `centre` to each collider's transform position, equal distances in the order
/// they came in; short finite lists by insertion, others by the stable sort).
void NearestFirstAmong(std::vector<Collider*>& found, Vector3 centre) {
    if (found.size() < 2) return;
    struct Keyed {
        float d2;
        Collider* c;
    };
    thread_local std::vector<Keyed> keyed;
    keyed.clear();
    bool finite = true;
    for (Collider* c : found) {
        const float d2 = (c->transform()->position() - centre).sqrMagnitude();
        finite = finite && std::isfinite(d2);
        keyed.push_back({d2, c});
    }
    constexpr std::size_t kInsertionMax = 48;
    if (finite && keyed.size() <= kInsertionMax) {
        for (std::size_t i = 1; i < keyed.size(); ++i) {
            const Keyed k = keyed[i];
            std::size_t j = i;
            for (; j > 0 && k.d2 < keyed[j - 1].d2; --j) keyed[j] = keyed[j - 1];
            keyed[j] = k;
        }
    } else {
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.d2 < b.d2; });
    }
    for (size_t i = 0; i < keyed.size(); ++i) found[i] = keyed[i].c;
}

}  // namespace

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
    thread_local std::vector<int> picked;
    picked.clear();
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (const Collider* col : among) {
        const ColliderState* s = col ? col->state_ : nullptr;
        if (!s || s->world != this || !s->queryLeaf) continue;
        const int i = s->queryLeaf->dataAsInt;
        if (i < 0 || static_cast<std::size_t>(i) >= queryable_.size()) continue;
        const QueryEntry& e = queryable_[static_cast<std::size_t>(i)];
        if (e.s != s || !TestAabbAgainstAabb2(lo, hi, e.lo, e.hi) || !Accepts(s, mask, q)) continue;
        if (Reaches(s->queryLeaf, box)) picked.push_back(i);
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
    std::vector<Collider*> all;
    candidates_.clear();
    queryTree_.Overlapping(lo, hi, candidates_);
    std::sort(candidates_.begin(), candidates_.end());
    for (int i : candidates_) {
        QueryEntry& e = queryable_[static_cast<std::size_t>(i)];
        if (!TestAabbAgainstAabb2(lo, hi, e.lo, e.hi) || !Accepts(e.s, mask, q)) continue;
        if (SphereOverlapsShape(*e.s->shape, e.s->WorldTransform(), c, r)) all.push_back(e.s->c);
    }
    NearestFirstAmong(all, center);
    out.clear();
    for (Collider* found : all)
        if (std::find(among.begin(), among.end(), found) != among.end()) out.push_back(found);
    return out;
}

}  // namespace engine::physics_detail
