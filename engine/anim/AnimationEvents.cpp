/*
 * Passes operations named by behaviours on to AnimatorSystem, which Animator asks by name when
 * playback crosses an event.
 */
#include "engine/anim/AnimationEvents.h"

#include <stdexcept>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

void AnimationEvents::Expose(Behaviour* owner, std::string name, std::function<void()> op) {
    if (!owner) throw std::invalid_argument("AnimationEvents::Expose: no owner");
    ExposeOn(owner->gameObject(), owner, std::move(name), std::move(op));
}

void AnimationEvents::ExposeOn(GameObject* animatorObject, Behaviour* owner, std::string name,
                               std::function<void()> op) {
    // Checked before the system is touched, so a bad call registers nothing.
    if (!animatorObject || !owner) throw std::invalid_argument("AnimationEvents::ExposeOn: no object or owner");
    AnimatorSystem::Get().Expose(animatorObject, owner, std::move(name), std::move(op));
}

void AnimationEvents::Withdraw(Behaviour* owner) {
    // Without a current engine or an AnimatorSystem there is nothing to remove, and the call does
    // nothing.
    if (auto* e = Engine::currentOrNull())
        if (auto* s = e->GetSystem<AnimatorSystem>()) s->Withdraw(owner);
}

}  // namespace engine
