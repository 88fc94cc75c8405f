/*
 * Steps the registered animators once per animation phase and delivers animation events to the
 * operations components have exposed. Events can change both lists while they are in use, so
 * stepping and dispatching each work on a copy and check again that an entry is live just before
 * calling it. Operations are grouped by the instance id of their object.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"

namespace engine {

AnimatorSystem& AnimatorSystem::Get() { return *Engine::current().GetOrAddSystem<AnimatorSystem>(); }

void AnimatorSystem::Register(Animator* a) { animators_.push_back(a); }

void AnimatorSystem::Unregister(Animator* a) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end());
}

void AnimatorSystem::OnAnimate(float dt) {
    if (animators_.empty()) return;
    // Events may create animators (an instantiated effect) or disable others; step the ones that
    // existed when the phase began and were still live when their turn came.
    std::vector<Ref<Animator>> snapshot(animators_.begin(), animators_.end());
    const float unscaled = Engine::current().unscaledDeltaTime();
    for (auto& ref : snapshot) {
        Animator* a = ref.get();
        if (!a || !HookAccess::Live(a)) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
    }
}

void AnimatorSystem::Expose(GameObject* object, Behaviour* owner, std::string name, std::function<void()> op) {
    receivers_[object->GetInstanceID()].push_back({std::move(name), owner, owner->lifeToken(), std::move(op)});
}

void AnimatorSystem::Withdraw(Behaviour* owner) {
    for (auto& [id, list] : receivers_)
        list.erase(std::remove_if(list.begin(), list.end(), [owner](const Receiver& r) { return r.owner == owner; }),
                   list.end());
    // Lists emptied above are removed here, since erasing a map entry inside the loop would
    // invalidate its iterator.
    Prune();
}

int AnimatorSystem::Dispatch(GameObject* object, const std::string& name) {
    auto it = receivers_.find(object->GetInstanceID());
    if (it == receivers_.end()) return 0;
    // A copy: an operation may expose or withdraw others.
    std::vector<Receiver> matching;
    for (const auto& r : it->second)
        if (r.name == name && r.life->alive) matching.push_back(r);
    int ran = 0;
    for (const auto& r : matching) {
        // An earlier operation in this round may have ended this owner. If the first of three
        // throws and ends the second's owner, the result is 2: the throwing call counts, and the
        // third still runs.
        if (!r.life->alive) continue;
        ++ran;
        try {
            r.op();
        } catch (const std::exception& e) {
            Debug::LogError("animation event '" + name + "' of '" + object->name + "' failed: " + e.what());
        }
    }
    return ran;
}

void AnimatorSystem::OnSceneLoaded(Scene&) { Prune(); }

void AnimatorSystem::Prune() {
    for (auto it = receivers_.begin(); it != receivers_.end();) {
        auto& list = it->second;
        list.erase(std::remove_if(list.begin(), list.end(), [](const Receiver& r) { return !r.life->alive; }),
                   list.end());
        // Erasing returns the following entry, so the loop moves on exactly once either way and
        // skips none.
        it = list.empty() ? receivers_.erase(it) : std::next(it);
    }
}

}  // namespace engine
