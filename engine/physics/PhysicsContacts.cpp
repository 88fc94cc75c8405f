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
            col.contacts.push_back(
                ContactPoint{FromBt(p.point), FromBt(n), p.separation, self.collider, other.collider});
            impulse += n * p.impulse;
        }
    }
    col.impulse = FromBt(impulse);
    ForEachListener(self, frame, [&](Behaviour* b) {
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
        out.push_back(ContactEvent{phase, p.trigger, a, b,
                                   phase == Phase::Exit ? std::vector<PairPoint>{} : std::move(p.points)});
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

}  // namespace engine::physics_detail
