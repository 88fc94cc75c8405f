#pragma once
#include "engine/core/Behaviour.h"

namespace Wobbet {

/// A hole in the island: a trigger volume (off layers 0 and 1) that kills a fighter whose root
/// collider enters it. The death credits whoever last hit the fighter, as any death does.
class HoleSuck : public engine::Behaviour {
protected:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Wobbet
