// The physics world's sync: transforms written by game code followed down to bodies and colliders.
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
        // The depth changes only with the hierarchy.
        if (b.depthGeneration != Transform::hierarchyGeneration()) {
            b.depthGeneration = Transform::hierarchyGeneration();
            const int d = DepthOf(t);
            if (d != b.depth) {
                b.depth = d;
                writeOrderDirty_ = true;
            }
        }
        TeleportBody(b, PoseOf(t));
    }
    // The inverse of the body's object pose, taken once for all its children that moved.
    Pose inverse;
    bool haveInverse = false;
    for (ColliderState* c : b.parts) CheckChild(b, c, inverse, haveInverse);
    for (ColliderState* c : b.triggers) CheckChild(b, c, inverse, haveInverse);
}

void WorldImpl::CheckChild(BodyState& b, ColliderState* c, Pose& inverse, bool& haveInverse) {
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
    if (!haveInverse) {
        inverse = b.ObjectPose().inverse();
        haveInverse = true;
    }
    const Pose objLocal = inverse * PoseOf(ct) * Pose(btQuaternion::getIdentity(), center);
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
    // Entries (and their lists' room) are kept from the last build where their transform is still
    // watched, so that a rebuild after a change elsewhere in the hierarchy allocates next to nothing.
    ++watchBuild_;
    watched_.clear();
    auto at = [this](const Transform* t) -> Watch& {
        Watch& w = watch_[t];
        if (w.build != watchBuild_) {
            w.build = watchBuild_;
            w.bodies.clear();
            w.children.clear();
            w.statics.clear();
            watched_.push_back(t);
        }
        return w;
    };
    auto bit = [](const ColliderState* c) { return 1u << (c->c->gameObject()->layer & 31); };
    for (BodyState* b : writeOrder_) {
        if (!b->active || !b->body) continue;
        b->layerBits = 0;
        for (ColliderState* c : b->parts) b->layerBits |= bit(c);
        for (ColliderState* c : b->triggers) b->layerBits |= bit(c);
        const Transform* t = b->rb->transform();
        at(t).bodies.push_back(b);
        for (ColliderState* c : b->parts)
            if (c->c->transform() != t) at(c->c->transform()).children.emplace_back(b, c);
        for (ColliderState* c : b->triggers)
            if (c->c->transform() != t) at(c->c->transform()).children.emplace_back(b, c);
    }
    for (auto& c : colliders_)
        if (c->active && c->role == ColliderState::Role::Static) {
            c->layerBit = bit(c.get());
            at(c->c->transform()).statics.push_back(c.get());
        }
    // Their ancestors too (with nothing on them), so that a walk down from a written transform
    // enters only branches that lead somewhere and a write elsewhere (the UI) costs one look-up.
    const std::size_t direct = watched_.size();
    for (std::size_t i = 0; i < direct; ++i)
        for (const Transform* p = watched_[i]->parent(); p; p = p->parent()) {
            // One already in is either an ancestor filed with its own ancestors or a watched
            // transform whose ancestors are filed in its own turn.
            auto it = watch_.find(p);
            if (it != watch_.end() && it->second.build == watchBuild_) break;
            at(p);
        }
    // What is no longer watched goes (its transform may be gone).
    if (watch_.size() != watched_.size()) {
        for (auto it = watch_.begin(); it != watch_.end();)
            it = it->second.build == watchBuild_ ? std::next(it) : watch_.erase(it);
    }
    // Every watched transform's subtree, in the order a walk down from it meets what sits there
    // (itself first, then its watched children's subtrees, the last child's first): one slice of
    // `marks_` per transform, so that a written transform costs one look-up.
    marks_.clear();
    for (const Transform* t : watched_)
        if (!t->parent()) FileMarks(t);
    WatchKey(watchKey_);
    // The layer bits were taken anew: what already waits may sit on other layers now.
    pendingBodyBits_ = ~0u;
    pendingStaticBits_ = ~0u;
    watchStale_ = false;
    watchedHierarchy_ = Transform::hierarchyGeneration();
}

void WorldImpl::WatchKey(std::vector<std::uint64_t>& key) const {
    // Components' ids (never reused) with their layers and states, in the order the watch is built
    // from them; each body's lists closed by their own marks. Their transforms are theirs for life.
    constexpr std::uint64_t kEndParts = ~std::uint64_t{0}, kEndBody = ~std::uint64_t{1}, kEndBodies = ~std::uint64_t{2};
    auto entry = [](const ColliderState* c) {
        return (c->order << 5) | static_cast<std::uint64_t>(c->c->gameObject()->layer & 31);
    };
    auto at = [](const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); };
    key.clear();
    for (const BodyState* b : writeOrder_) {
        if (!b->active || !b->body) continue;
        key.push_back(b->rb->creationOrder());
        key.push_back(at(b));
        for (const ColliderState* c : b->parts) {
            key.push_back(entry(c));
            key.push_back(at(c));
        }
        key.push_back(kEndParts);
        for (const ColliderState* c : b->triggers) {
            key.push_back(entry(c));
            key.push_back(at(c));
        }
        key.push_back(kEndBody);
    }
    key.push_back(kEndBodies);
    for (auto& c : colliders_)
        if (c->active && c->role == ColliderState::Role::Static) {
            key.push_back(entry(c.get()));
            key.push_back(at(c.get()));
        }
}

void WorldImpl::RefreshWatch() {
    if (watchedHierarchy_ == Transform::hierarchyGeneration()) {
        // A structure change often leaves every watched body, collider and layer as it was (a
        // shape rebuilt, a trigger moved): then the watch stands.
        WatchKey(watchKeyScratch_);
        if (watchKeyScratch_ == watchKey_) {
            pendingBodyBits_ = ~0u;
            pendingStaticBits_ = ~0u;
            watchStale_ = false;
            return;
        }
    }
    BuildWatch();
}

void WorldImpl::FileMarks(const Transform* t) {
    Watch& w = watch_.find(t)->second;
    w.begin = marks_.size();
    for (BodyState* b : w.bodies) marks_.push_back({b, nullptr});
    for (auto& [b, c] : w.children) marks_.push_back({b, nullptr});
    for (ColliderState* c : w.statics) marks_.push_back({nullptr, c});
    const auto& children = t->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (watch_.count(*it)) FileMarks(*it);
    w.end = marks_.size();
}

bool WorldImpl::DetectWrittenChanges() {
    if (fullScanPending_ || structureDirty_ || writeOrderDirty_ || writtenGeneration_ != Transform::writtenGeneration())
        return false;
    if (watchStale_ || watchedHierarchy_ != Transform::hierarchyGeneration()) RefreshWatch();
    // Each written transform and everything below it: what sits there is looked at before the
    // next query that can meet it, and before the next step.
    for (const Transform* w : Transform::written()) {
        if (!w) continue;
        const auto found = watch_.find(w);
        if (found == watch_.end()) continue;
        const Watch& here = found->second;
        for (std::size_t i = here.begin; i < here.end; ++i) {
            const Mark& m = marks_[i];
            if (BodyState* b = m.body) {
                if (!b->pending) {
                    b->pending = true;
                    pendingBodies_.push_back(b);
                    pendingBodyBits_ |= b->layerBits;
                }
            } else if (ColliderState* c = m.still; !c->pending) {
                c->pending = true;
                pendingStatics_.push_back(c);
                pendingStaticBits_ |= c->layerBit;
            }
        }
    }
    return true;
}

namespace {
/// Looks at the waiting entries whose layers `mask` takes (in the order they were found) and
/// keeps the rest waiting; `waitingBits` holds (at least) the layers of what waits.
template <class State, class Bits, class Check>
void Drain(std::vector<State*>& waiting, std::uint32_t& waitingBits, std::uint32_t mask, Bits bits, Check check) {
    if ((waitingBits & mask) == 0) return;
    std::size_t kept = 0;
    std::uint32_t keptBits = 0;
    for (State* s : waiting) {
        const std::uint32_t b = bits(*s);
        if (b & mask) {
            s->pending = false;
            check(*s);
        } else {
            waiting[kept++] = s;
            keptBits |= b;
        }
    }
    waiting.resize(kept);
    waitingBits = keptBits;
}
}  // namespace

void WorldImpl::ProcessPending(std::uint32_t mask) {
    // Only what the query can meet (all of it for a step).
    Drain(
        pendingBodies_, pendingBodyBits_, mask, [](const BodyState& b) { return b.layerBits; },
        [this](BodyState& b) { CheckBody(b); });
    Drain(
        pendingStatics_, pendingStaticBits_, mask, [](const ColliderState& c) { return c.layerBit; },
        [this](ColliderState& c) { CheckStatic(c); });
}

void WorldImpl::ClearPending() {
    for (BodyState* b : pendingBodies_) b->pending = false;
    for (ColliderState* c : pendingStatics_) c->pending = false;
    pendingBodies_.clear();
    pendingStatics_.clear();
    pendingBodyBits_ = 0;
    pendingStaticBits_ = 0;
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

}  // namespace engine::physics_detail
