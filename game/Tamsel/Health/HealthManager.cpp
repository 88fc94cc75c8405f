/*
 * Creates health bars under an owner's transform and keeps references to them, rewriting their
 * world rotation at each update while the lock is on. Start converts the constraint to that
 * rotation once, so later edits to the constraint have no effect. Bars leave the list through
 * Remove, which they call themselves when disabled.
 */
#include "game/Tamsel/Health/HealthManager.h"

#include <algorithm>
#include <stdexcept>

namespace Tamsel {

void HealthManager::Start() { euler = engine::Quaternion::Euler(rotationConstraint); }

void HealthManager::Update() {
    if (!lockRotation) return;
    for (auto& h : Healths)
        if (h) h->transform()->SetRotation(euler);
}

Health* HealthManager::CreateHealth(int value, engine::Vector3 offset, engine::Transform* handler) {
    engine::GameObject* go = engine::Instantiate(Source, handler);
    Health* bar = go->GetComponent<Health>();
    if (!bar) throw std::runtime_error("health bar template '" + Source.name() + "' has no Health component");
    bar->LoadHealth(value);
    engine::Transform* t = go->transform();
    t->SetLocalPosition(position + offset);
    const engine::Vector3 templateScale = t->localScale();
    // With a local scale of one, the lossy scale is the parents' alone, and dividing by it cancels
    // them: a template scale of 1 under an owner scaled by 2 becomes 0.5.
    t->SetLocalScale(engine::Vector3::one());
    const engine::Vector3 lossy = t->lossyScale();
    // An owner flattened to zero on an axis can't be cancelled, so the template's scale is kept
    // there.
    auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
    t->SetLocalScale({div(templateScale.x, lossy.x), div(templateScale.y, lossy.y), div(templateScale.z, lossy.z)});
    Healths.emplace_back(bar);
    return bar;
}

Health* HealthManager::CreateHealth(int value, engine::Vector3 offset, engine::Quaternion rotation,
                                    engine::Transform* handler) {
    Health* bar = CreateHealth(value, offset, handler);
    bar->transform()->SetRotation(rotation);
    return bar;
}

void HealthManager::Remove(Health* health) {
    auto it = std::find_if(Healths.begin(), Healths.end(), [health](const engine::Ref<Health>& h) { return h.get() == health; });
    // A bar that is not in the list is ignored.
    if (it != Healths.end()) Healths.erase(it);
}

}  // namespace Tamsel
