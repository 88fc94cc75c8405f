#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"

namespace Wobbet {

/// May add one extra moving prop to the match: at start it rolls a chance of `appearRaito`
/// percent; on success, `spawnDelay` seconds of real time later it creates a random template of
/// `props` at a random point of a random Waypoint zone.
class ObjectSpawner : public engine::Behaviour {
public:
    /// Moving-prop templates (scene-set).
    std::vector<engine::Prefab> props;
    /// Seconds of real time from start to the spawn (default 25).
    float spawnDelay = 25.0f;
    /// Chance in percent, 0..100 (scene-set).
    float appearRaito = 0.0f;

    /// Schedules the spawn.
    void SpawnProps();

    /// Whether the start roll succeeded (the spawn is scheduled or done).
    bool scheduled() const { return scheduled_; }
    /// The prop it created, once it did.
    engine::GameObject* spawned() const { return spawned_.get(); }

protected:
    void Start() override;

private:
    bool scheduled_ = false;
    engine::Ref<engine::GameObject> spawned_;
};

}  // namespace Wobbet
