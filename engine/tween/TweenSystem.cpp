/*
 * Holds the tweens in one list and steps them once per frame, each with either the scaled or the
 * unscaled frame time. Finished tweens stay in the list until the sweep after the loop, so indices
 * hold steady while callbacks run.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/tween/TweenCore.h"

namespace engine {

TweenSystem& TweenSystem::Get() { return *Engine::current().GetOrAddSystem<TweenSystem>(); }

void TweenSystem::Add(std::shared_ptr<TweenCore> core) {
    if (!core || core->registered) return;
    core->registered = true;
    tweens_.push_back(std::move(core));
}

void TweenSystem::OnAfterAnimate(float dt) {
    if (tweens_.empty()) return;
    const double unscaled = Engine::current().unscaledDeltaTime();
    // Callbacks may add tweens; those wait for the next frame (they count from this one anyway).
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The copied pointer keeps the tween alive, and the index stays valid, even if a
        // callback's Add makes the vector reallocate.
        std::shared_ptr<TweenCore> t = tweens_[i];
        try {
            t->Step(t->unscaled ? unscaled : static_cast<double>(dt));
        } catch (const std::exception& e) {
            Debug::LogError(std::string("tween failed: ") + e.what());
            t->Kill(false);
        }
    }
    auto done = [](const std::shared_ptr<TweenCore>& t) {
        if (!t->killed() && !t->complete() && t->Alive()) return false;
        // Clearing the flag lets Add accept the same tween again later.
        t->registered = false;
        return true;
    };
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), done), tweens_.end());
}

}  // namespace engine
