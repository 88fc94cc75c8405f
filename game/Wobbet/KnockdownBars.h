#pragma once
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/Tamsel/Health/Health.h"
#include "game/Tamsel/Health/HealthManager.h"

namespace Wobbet {

/// Debug view aid of the test arena: while the debug view is on (F3), every fighter carries a
/// bar showing its knock-down clock: empty when just hit, filling over `minHitDur`, hidden when
/// the fighter stands (full) or is dead (0). Needs a HealthManager on the same object.
class KnockdownBars : public engine::Behaviour {
protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<Tamsel::HealthManager> manager_;
    std::map<std::uint64_t, engine::Ref<Tamsel::Health>> bars_;
};

}  // namespace Wobbet
