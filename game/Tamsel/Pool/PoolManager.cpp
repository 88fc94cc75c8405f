/*
 * Keeps one shared list of active pooled objects. Activation appends an entry; deactivation erases
 * it and schedules the move back under the manager. StopAll erases nothing itself and relies on
 * the disable hook to shrink the list.
 */
#include "game/Tamsel/Pool/PoolManager.h"

#include <algorithm>

#include "game/Tamsel/Core/Delegate.h"
#include "game/Tamsel/Pool/Pool.h"

namespace Tamsel {

void PoolManager::Awake() {
    ManagerSingleton<PoolManager>::Awake();
    Pool::Init();
}

void PoolManager::StopAll() {
    // Runs from the end because SetActive(false) can erase entry i through OnDisable, which shifts
    // only entries already visited.
    for (size_t i = runningPools_.size(); i-- > 0;) {
        if (i >= runningPools_.size()) continue;  // a disable hook shortened the list
        PoolEvent* e = runningPools_[i];
        if (!e) continue;
        e->transform()->SetParent(transform(), true);
        e->gameObject()->SetActive(false);
    }
}

void PoolEvent::OnEnable() {
    if (PoolManager::instance) PoolManager::instance->runningPools().emplace_back(this);
}

void PoolEvent::OnDisable() {
    PoolManager* manager = PoolManager::instance;
    if (!manager || !manager->gameObject()->activeInHierarchy()) return;
    auto& running = manager->runningPools();
    auto it = std::find_if(running.begin(), running.end(), [this](const engine::Ref<PoolEvent>& r) { return r.get() == this; });
    if (it == running.end()) return;
    running.erase(it);
    engine::Ref<PoolEvent> self = this;
    Delegate::Schedule(manager, 0.0f, [self, manager] {
        // Checked again because the object may be gone when the callback runs.
        if (self) self->transform()->SetParent(manager->transform(), false);
    });
}

}  // namespace Tamsel
