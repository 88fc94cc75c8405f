// Taking objects away: destruction after a delay, at the end of the frame, and the compaction of
// what is left.
#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Slack for comparing due times, so that rounding in the summed game time does not hold a request
// back for one more pass.
constexpr double kTimeEpsilon = 1e-9;
}

// Null and dead objects are ignored. A positive delay counts in scaled game time, so it stands
// still while that clock does; zero or less goes straight to the queue that ProcessDestroys
// drains.
void Engine::DestroyLater(Object* obj, float delay) {
    if (!obj || !obj->alive()) return;
    if (delay > 0.0f) {
        // The life token travels with the pointer because the object may be freed before the delay
        // is over; ProcessDestroys asks the token before it touches the pointer.
        delayed_.push_back({obj, obj->lifeToken(), scaledTime_ + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    }
    destroyQueue_.push_back({obj, obj->lifeToken()});
}

// Moves the whole tree, starting from the root: marking a child also takes its parent and siblings
// along, so no tree is split between two scenes.
void Engine::MarkPersistent(GameObject* go) {
    GameObject* root = go->transform()->root()->gameObject();
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* g : tree) g->scene_ = persistentScene_.get();
}

// Lists an object before everything under it. DestroyNow relies on this order when it frees in
// reverse.
void Engine::CollectTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) CollectTree(c->gameObject(), out);
}

void Engine::ProcessDestroys() {
    if (!delayed_.empty()) {
        std::vector<DelayedDestroy> keep;
        for (auto& d : delayed_) {
            if (!d.life->alive) continue;
            // With scaledTime_ at 5 and a delay of 2, the request is due at 7. Passing on a zero
            // delay adds to destroyQueue_ only, so delayed_ does not change under this loop.
            if (scaledTime_ >= d.due - kTimeEpsilon)
                DestroyLater(d.target, 0.0f);
            else
                keep.push_back(d);
        }
        delayed_ = std::move(keep);
    }
    // OnDisable and OnDestroy hooks may queue further objects, which go in the next round of the
    // same call. The limit ends a chain of hooks that keep queueing; the rest waits for the next
    // call.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        // Taken out first, so that hooks can add to destroyQueue_ while this batch is handled.
        auto queued = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<Object*> targets;
        // An earlier round may have freed a target, for example as the child of another one.
        for (auto& q : queued)
            if (q.life->alive) targets.push_back(q.target);
        DestroyNow(std::move(targets));
    }
}

void Engine::DestroyNow(std::vector<Object*> targets) {
    std::vector<GameObject*> objects;
    std::vector<Component*> lone;
    std::set<GameObject*> inSet;
    for (Object* o : targets) {
        if (!o || !o->alive()) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            std::vector<GameObject*> tree;
            CollectTree(go, tree);
            // A child queued together with its parent is reached twice, but inSet lets it in once.
            for (GameObject* g : tree)
                if (inSet.insert(g).second) objects.push_back(g);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            if (dynamic_cast<Transform*>(c)) {
                if (inSet.insert(c->gameObject()).second) {
                    std::vector<GameObject*> tree;
                    CollectTree(c->gameObject(), tree);
                    for (GameObject* g : tree) {
                        inSet.insert(g);
                        objects.push_back(g);
                    }
                }
            } else {
                lone.push_back(c);
            }
        }
    }
    // Components on objects that go anyway need no separate handling.
    lone.erase(std::remove_if(lone.begin(), lone.end(), [&](Component* c) { return inSet.count(c->gameObject()) > 0; }),
               lone.end());

    std::vector<Component*> all;
    for (GameObject* g : objects) {
        // Also marks descendants nobody queued themselves, so Find skips them and a hook's
        // DestroyLater on them is dropped.
        g->destroyQueued_ = true;
        for (auto& c : g->components()) all.push_back(c.get());
    }
    for (Component* c : lone) all.push_back(c);

    // 1. Every disable hook, then every destroy hook; nothing is freed yet.
    for (Component* c : all) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b) continue;
        StopRoutines(b);
        if (b->enabledState_) {
            // Cleared before the hook, so code called from OnDisable already finds the behaviour
            // disabled.
            b->enabledState_ = false;
            b->OnActiveChanged(false);
            CallSafely("OnDisable", b, [b] { b->OnDisable(); });
        }
    }
    for (Component* c : all) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || b->destroying_) continue;
        b->destroying_ = true;
        // Hooks that ran since the first pass may have started routines again.
        StopRoutines(b);
        // A behaviour whose awoken_ flag is unset gets no OnDestroy.
        if (b->awoken_) CallSafely("OnDestroy", b, [b] { b->OnDestroy(); });
    }
    // 2. Free.
    for (Component* c : all) {
        c->OnDetached();
        c->Kill();
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            // The slot is emptied rather than erased, because erasing would shift the indices that
            // other behaviours and the hook lists hold until Compact.
            if (b->engineIndex_ < behaviours_.size() && behaviours_[b->engineIndex_] == b)
                behaviours_[b->engineIndex_] = nullptr;
            pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), b), pendingStart_.end());
        }
    }
    constructionQueue_.erase(
        std::remove_if(constructionQueue_.begin(), constructionQueue_.end(),
                       [&](Component* c) { return std::find(all.begin(), all.end(), c) != all.end(); }),
        constructionQueue_.end());
    // The lists of the freed components' types are made again (and any list made while freeing).
    const std::uint64_t listing = typeListings_;
    // Must come before the erasing below, while the component pointers are still valid.
    for (Component* c : lone) TypeListsChange(c);
    for (GameObject* g : objects)
        for (auto& c : g->components()) TypeListsChange(c.get());
    for (Component* c : lone) {
        GameObject* g = c->gameObject();
        auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(g->components());
        comps.erase(std::remove_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; }),
                    comps.end());
        // A remembered answer could still point at the component just freed.
        g->ForgetLookups();
    }
    for (GameObject* g : objects) {
        g->Kill();
        Transform* t = g->transform();
        // Only the top of a destroyed tree needs unlinking from a surviving parent; links between
        // objects that both go are left alone.
        if (t->parent() && !inSet.count(t->parent()->gameObject())) {
            auto& sib = t->parent()->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
            t->parent_ = nullptr;
            ++Transform::s_poseGeneration;
        }
    }
    // Children before parents (reverse of the depth-first collection).
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* g = *it;
        size_t i = g->objectIndex_;
        // objects_ and owned_ share one index, so both slots are emptied together; the holes stay
        // until Compact.
        if (i < owned_.size() && owned_[i].get() == g) {
            objects_[i] = nullptr;
            owned_[i].reset();
        }
    }
    ++structureVersion_;
    TypeListsMadeSince(listing);
    compactNeeded_ = true;
}

// Closes the holes DestroyNow leaves, keeping the order: owned_ holding A, null, C becomes A, C,
// and C's objectIndex_ goes from 2 to 1.
void Engine::Compact() {
    if (!compactNeeded_) return;
    compactNeeded_ = false;
    size_t w = 0;
    for (size_t r = 0; r < owned_.size(); ++r) {
        if (!owned_[r]) continue;
        if (w != r) {
            owned_[w] = std::move(owned_[r]);
            objects_[w] = objects_[r];
        }
        owned_[w]->objectIndex_ = w;
        ++w;
    }
    owned_.resize(w);
    objects_.resize(w);
    // The hook lists follow the renumbering (freed behaviours leave them); their order stays.
    constexpr size_t kGone = ~size_t{0};
    // Maps old index to new. For behaviours_ holding X, null, Z it is 0, kGone, 1, so a hook list
    // of 2, 1, 0 becomes 1, 0.
    std::vector<size_t> renumber(behaviours_.size(), kGone);
    w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        renumber[r] = w;
        behaviours_[w] = behaviours_[r];
        behaviours_[w]->engineIndex_ = w;
        ++w;
    }
    behaviours_.resize(w);
    for (HookList* l : {&fixedUpdates_, &updates_, &lateUpdates_}) {
        size_t k = 0;
        for (size_t e : l->entries)
            if (renumber[e] != kGone) l->entries[k++] = renumber[e];
        l->entries.resize(k);
    }
}

}  // namespace engine
