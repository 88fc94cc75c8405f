#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/Tamsel/Core/ManagerSingleton.h"
#include "game/Tamsel/Pool/PoolEvent.h"

namespace Tamsel {

/// The persistent owner of the pools: its creation hook fills them (once per run); it keeps the
/// list of pooled objects in use.
class PoolManager : public ManagerSingleton<PoolManager> {
public:
    std::vector<engine::Ref<PoolEvent>>& runningPools() { return runningPools_; }
    /// Takes every object in use back under the manager and deactivates it.
    void StopAll();

protected:
    void Awake() override;

private:
    std::vector<engine::Ref<PoolEvent>> runningPools_;
};

}  // namespace Tamsel
