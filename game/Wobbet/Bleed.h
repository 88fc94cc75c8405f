#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"

/// Spawns a blood effect as a child of its object, 0.1 s (real time) after it is told to.
class Bleed : public engine::Behaviour {
public:
    /// The blood effect template (scene-set).
    engine::Prefab particle;

    /// Spawns `particle` under this object (local position zero, rotation identity) 0.1 s later;
    /// each call spawns one. The effect is never removed by Bleed.
    void CreateBlood();
};
