/*
 * Makes one roll at start and, if it passes, schedules a single spawn whose zone and template are
 * chosen when the delay ends.
 */
#include "game/Wobbet/ObjectSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/Tamsel/Core/Delegate.h"
#include "game/Wobbet/Waypoint.h"

namespace Wobbet {

void ObjectSpawner::Start() {
    const int r = engine::Random::Range(0, 100);
    // The strict comparison makes a chance of 0 fail even on a roll of 0; at 30, a roll of 29
    // passes and 30 fails.
    if (static_cast<float>(r) < appearRaito) SpawnProps();
}

void ObjectSpawner::SpawnProps() {
    scheduled_ = true;
    Tamsel::Delegate::Schedule(this, spawnDelay, [this] {
        const std::vector<Waypoint*> zones = engine::FindObjectsOfType<Waypoint>();
        // With no zone or no template nothing is created, and spawned() stays null although
        // scheduled() is true.
        if (zones.empty() || props.empty()) return;
        Waypoint* w = zones[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(zones.size())))];
        const engine::Prefab& prefab =
            props[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(props.size())))];
        spawned_ = engine::Instantiate(prefab, w->GetRandomRadius(), engine::Quaternion::identity());
    });
}

}  // namespace Wobbet
