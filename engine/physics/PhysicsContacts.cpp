// The physics world's contact delivery: touching pairs of a step, and their hooks.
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
#include "engine/physics/PhysicsBehaviour.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ContactEvent.h"
#include "engine/physics/detail/PhysicsState.h"
#include "engine/physics/detail/Shapes.h"
#include "engine/physics/detail/WorldHelpers.h"

namespace engine::physics_detail {

// ------------------------------------------------------------------ contacts and hooks

void WorldImpl::PurgePairs(const ColliderState* c) {
    auto involves = [c](const ContactPair& p) { return p.a == c || p.b == c; };
    prevPairs_.erase(std::remove_if(prevPairs_.begin(), prevPairs_.end(), involves), prevPairs_.end());
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), involves), pairs_.end());
}

namespace {

/// Slot `i` of a scratch list that only grows (filled in order, so `i` is at most its size).
template <class T>
T& Slot(std::vector<T>& v, std::size_t i) {
    if (i == v.size()) [[unlikely]]
        v.resize(std::max<std::size_t>(64, v.size() * 2));
    return v[i];
}

bool KeyLess(const ContactPair& x, const ContactPair& y) {
    return x.ida != y.ida ? x.ida < y.ida : x.idb < y.idb;
}

}  // namespace

void WorldImpl::CollectContacts() {
    const std::uint64_t epoch = ++collectEpoch_;
    std::uint32_t nf = 0, np = 0, nl = 0;
    // Whether each pair's points came one after another (then they stay where they are).
    bool contiguous = true;
    btDispatcher* d = bw_.dispatcher.get();
    const int n = d->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const int mp = m->getNumContacts();
        if (mp == 0) continue;
        const auto* p0 = static_cast<const ProxyInfo*>(m->getBody0()->getUserPointer());
        const auto* p1 = static_cast<const ProxyInfo*>(m->getBody1()->getUserPointer());
        if (!p0 || !p1) continue;
        for (int k = 0; k < mp; ++k) {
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
            // The pair if it is among the last eight found (one met again further back is a pair
            // of its own until the merge below). The pairs found with the same `a` are chained, and
            // the last eight never hold one pair twice.
            const std::uint32_t sameA = a->foundEpoch == epoch ? a->foundLast + 1 : 0;
            std::uint32_t idx = nf;
            for (std::uint32_t at = sameA; at != 0 && nf - (at - 1) <= 8; at = foundPairs_[at - 1].sameA) {
                if (foundPairs_[at - 1].b == b) {
                    idx = at - 1;
                    break;
                }
            }
            if (idx == nf) {
                ContactPair& pair = Slot(foundPairs_, nf);
                pair.a = a;
                pair.b = b;
                pair.ida = a->order;
                pair.idb = b->order;
                pair.first = np;
                pair.count = 0;
                pair.sameA = sameA;
                pair.trigger = a->trigger() || b->trigger();
                if (sameA == 0) Slot(lowers_, nl++) = a;
                a->foundEpoch = epoch;
                a->foundLast = nf;
                ++nf;
            } else if (foundPair_[np - 1] != idx) {
                contiguous = false;
            }
            ++foundPairs_[idx].count;
            Slot(foundPair_, np) = idx;
            const btVector3 nB = pt.m_normalWorldOnB;  // from body1 towards body0
            PairPoint& pp = Slot(foundPoints_, np);
            pp.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
            pp.normalA = swap ? -nB : nB;
            pp.separation = pt.getDistance();
            pp.impulse = pt.getAppliedImpulse();
            ++np;
        }
    }
    foundCount_ = nf;
    pointCount_ = np;
    lowerCount_ = nl;
    SortPairs(contiguous);
}

void WorldImpl::SortPairs(bool contiguous) {
    const std::uint32_t n = foundCount_;
    if (order_.size() < n) order_.resize(n);
    // Sorted by lower side, then by the other side: the lower sides are sorted (a few dozen), and
    // each one's pairs (chained as they were found; mostly one or two) after it. Pairs found
    // twice (equal keys) take the general way below.
    bool repeats = false;
    std::sort(lowers_.begin(), lowers_.begin() + lowerCount_,
              [](const ColliderState* x, const ColliderState* y) { return x->order < y->order; });
    std::uint32_t ordered = 0;
    auto byOther = [this](std::uint32_t x, std::uint32_t y) { return foundPairs_[x].idb < foundPairs_[y].idb; };
    for (std::uint32_t l = 0; l < lowerCount_ && !repeats; ++l) {
        const std::uint32_t from = ordered;
        for (std::uint32_t at = lowers_[l]->foundLast + 1; at != 0; at = foundPairs_[at - 1].sameA)
            order_[ordered++] = at - 1;
        if (ordered - from > 16) {
            std::sort(order_.begin() + from, order_.begin() + ordered, byOther);
        } else {
            for (std::uint32_t i = from + 1; i < ordered; ++i) {
                const std::uint32_t f = order_[i];
                std::uint32_t j = i;
                for (; j > from && byOther(f, order_[j - 1]); --j) order_[j] = order_[j - 1];
                order_[j] = f;
            }
        }
        for (std::uint32_t i = from + 1; i < ordered; ++i)
            if (foundPairs_[order_[i]].idb == foundPairs_[order_[i - 1]].idb) repeats = true;
    }
    if (repeats) {
        // Equal keys keep the arrangement std::sort leaves them in, which depends only on the
        // comparisons: sorting the indices just as the pairs themselves were sorted gives it.
        for (std::uint32_t i = 0; i < n; ++i) order_[i] = i;
        std::sort(order_.begin(), order_.begin() + n,
                  [this](std::uint32_t x, std::uint32_t y) { return KeyLess(foundPairs_[x], foundPairs_[y]); });
    }

    // The same pair may come from several manifolds (compound children): merge neighbours.
    pairs_.resize(n);
    std::uint32_t w = 0;
    for (std::uint32_t r = 0; r < n; ++r) {
        const ContactPair& x = foundPairs_[order_[r]];
        if (w > 0 && pairs_[w - 1].a == x.a && pairs_[w - 1].b == x.b) {
            pairs_[w - 1].count += x.count;
            contiguous = false;
        } else {
            pairs_[w++] = x;
        }
    }
    pairs_.resize(w);
    if (points_.size() < pointCount_) points_.resize(foundPoints_.size());
    if (!contiguous) {
        // Gather each pair's points (a merged pair's parts in sorted order), each part in found order.
        std::vector<std::uint32_t>& next = next_;  // where a found pair's next point goes
        next.assign(n, 0);
        std::uint32_t offset = 0;
        w = 0;
        for (std::uint32_t r = 0; r < n; ++r) {
            const ContactPair& x = foundPairs_[order_[r]];
            if (w == 0 || pairs_[w - 1].a != x.a || pairs_[w - 1].b != x.b) pairs_[w++].first = offset;
            next[order_[r]] = offset;
            offset += x.count;
        }
        for (std::uint32_t i = 0; i < pointCount_; ++i) points_[next[foundPair_[i]]++] = foundPoints_[i];
    } else {
        // Every pair's points lie together in the order found: keep them there.
        std::swap(points_, foundPoints_);
    }
}

namespace {

Side MakeSide(ColliderState* c) {
    Side s;
    s.collider = c->c;
    s.object = c->go;
    s.own = &c->receivers;
    if (c->body) {
        s.body = c->body->rb;
        if (c->body->go != s.object) {
            s.bodyObject = c->body->go;
            s.atBody = &c->body->receivers;
        }
        s.velocity = c->body->preStepVelocity;
    }
    return s;
}

/// Whether a behaviour of the collider's object (or of its body's) may do something in `hook`.
inline bool Needs(ColliderState* c, std::uint64_t version, unsigned hook) {
    if (c->needsVersion != version || c->needsChanges != ReceiverCache::changes() || c->needsBody != c->body)
        [[unlikely]] {
        BodyState* body = c->body;
        unsigned mask = c->receivers.Mask(c->go, version);
        if (body && body->go != c->go) mask |= body->receivers.Mask(body->go, version);
        c->needsVersion = version;
        c->needsChanges = ReceiverCache::changes();
        c->needsBody = body;
        c->needsMask = mask;
    }
    return (c->needsMask & hook) != 0;
}

unsigned HookOf(bool trigger, Phase phase) {
    switch (phase) {
        case Phase::Enter:
            return trigger ? HookAccess::kTriggerEnter : HookAccess::kCollisionEnter;
        case Phase::Stay:
            return trigger ? HookAccess::kTriggerStay : HookAccess::kCollisionStay;
        case Phase::Exit:
            break;
    }
    return trigger ? HookAccess::kTriggerExit : HookAccess::kCollisionExit;
}

/// Calls `f` on the live behaviours of the side whose `hook` may do something (a behaviour whose
/// hook is Behaviour's own empty one is passed by: the call would do nothing).
template <class F>
void ForEachListener(const Side& self, const Engine& engine, unsigned hook, F&& f) {
    for (const Behaviour* b : self.own->Get(self.object, engine.structureVersion()))
        if (HookAccess::Live(b) && !(HookAccess::EmptyHooks(b) & hook)) f(const_cast<Behaviour*>(b));
    self.own->Recheck();
    if (self.atBody) {
        for (const Behaviour* b : self.atBody->Get(self.bodyObject, engine.structureVersion()))
            if (HookAccess::Live(b) && !(HookAccess::EmptyHooks(b) & hook)) f(const_cast<Behaviour*>(b));
        self.atBody->Recheck();
    }
}

void SendTrigger(Phase phase, const Side& self, const Side& other, const Engine& engine) {
    Collider* otherCollider = other.collider;
    ForEachListener(self, engine, HookOf(true, phase), [&](Behaviour* b) {
        switch (phase) {
            case Phase::Enter:
                HookAccess::TriggerEnter(b, otherCollider);
                break;
            case Phase::Stay:
                HookAccess::TriggerStay(b, otherCollider);
                break;
            case Phase::Exit:
                HookAccess::TriggerExit(b, otherCollider);
                break;
        }
    });
}

void SendCollision(Phase phase, const Side& self, const Side& other, const ContactEvent& e, bool selfIsA,
                   const Engine& engine) {
    const unsigned hook = HookOf(false, phase);
    if (!self.Needs(engine.structureVersion(), hook)) return;
    Collision col;
    col.collider = other.collider;
    col.gameObject = other.object;
    col.transform = other.object->transform();
    col.rigidbody = other.body;
    col.relativeVelocity = FromBt(self.velocity - other.velocity);
    btVector3 impulse(0, 0, 0);
    if (phase != Phase::Exit) {
        col.contacts.reserve(e.count);
        for (std::uint32_t i = 0; i < e.count; ++i) {
            const PairPoint& p = e.points[i];
            const btVector3 n = selfIsA ? p.normalA : -p.normalA;
            col.contacts.push_back(
                ContactPoint{FromBt(p.point), FromBt(n), p.separation, self.collider, other.collider});
            impulse += n * p.impulse;
        }
    }
    col.impulse = FromBt(impulse);
    ForEachListener(self, engine, hook, [&](Behaviour* b) {
        switch (phase) {
            case Phase::Enter:
                HookAccess::CollisionEnter(b, col);
                break;
            case Phase::Stay:
                HookAccess::CollisionStay(b, col);
                break;
            case Phase::Exit:
                HookAccess::CollisionExit(b, col);
                break;
        }
    });
}

}  // namespace

void ReceiverCache::Refresh(GameObject* go, std::uint64_t version) {
    version_ = version;
    // Components are only appended or removed and instance ids only grow, so the count and the
    // last component's id change whenever the set of components does.
    const auto& comps = go->components();
    const std::size_t count = comps.size();
    const std::uint64_t last = count ? comps.back()->GetInstanceID() : 0;
    if (count == count_ && last == last_) return;
    count_ = count;
    last_ = last;
    list_.clear();
    for (const auto& comp : comps) {
        auto* b = dynamic_cast<Behaviour*>(comp.get());
        if (b && !dynamic_cast<PhysicsBehaviour*>(b)) list_.push_back(b);
    }
    Recheck();
}

void ReceiverCache::Recheck() {
    // A hook found empty stays empty: the set only shrinks until the components change.
    unsigned needs = 0;
    for (const Behaviour* b : list_) needs |= ~HookAccess::EmptyHooks(b) & HookAccess::kContactHooks;
    if (needs != needs_) ++s_changes;
    needs_ = needs;
}

void WorldImpl::DeliverContacts() {
    const Engine& engine = Engine::current();
    events_.clear();
    std::vector<ContactEvent>& exits = exits_;
    exits.clear();
    std::size_t i = 0, j = 0;
    auto emit = [&](std::vector<ContactEvent>& out, Phase phase, const ContactPair& p) {
        // Nobody on either side does anything in the hook: nothing to build.
        const unsigned hook = HookOf(p.trigger, phase);
        const std::uint64_t version = engine.structureVersion();
        if (!Needs(p.a, version, hook) && !Needs(p.b, version, hook)) return;
        ContactEvent& e = out.emplace_back();
        e.phase = phase;
        e.trigger = p.trigger;
        e.a = MakeSide(p.a);
        e.b = MakeSide(p.b);
        if (phase != Phase::Exit) {
            e.points = points_.data() + p.first;
            e.count = p.count;
        }
    };
    while (i < pairs_.size() || j < prevPairs_.size()) {
        if (j >= prevPairs_.size() || (i < pairs_.size() && KeyLess(pairs_[i], prevPairs_[j]))) {
            emit(events_, Phase::Enter, pairs_[i++]);
        } else if (i >= pairs_.size() || KeyLess(prevPairs_[j], pairs_[i])) {
            emit(exits, Phase::Exit, prevPairs_[j++]);
        } else {
            ++j;
            emit(events_, Phase::Stay, pairs_[i++]);
        }
    }
    std::swap(prevPairs_, pairs_);
    pairs_.clear();
    for (auto& e : exits) events_.push_back(e);

    // Hooks may start further queries or steps' worth of changes; deliver from our own list.
    // Hooks cannot start another step, so the list stays put while they run.
    for (const ContactEvent& e : events_) {
        if (e.trigger) {
            SendTrigger(e.phase, e.a, e.b, engine);
            SendTrigger(e.phase, e.b, e.a, engine);
        } else {
            SendCollision(e.phase, e.a, e.b, e, true, engine);
            SendCollision(e.phase, e.b, e.a, e, false, engine);
        }
    }
}

}  // namespace engine::physics_detail
