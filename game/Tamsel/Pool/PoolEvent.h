#pragma once
#include "engine/core/Behaviour.h"

namespace Tamsel {

/// Reports a pre-created pooled object's activation to the pool manager, and on deactivation
/// moves it back under the manager on a later frame.
class PoolEvent : public engine::Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tamsel
