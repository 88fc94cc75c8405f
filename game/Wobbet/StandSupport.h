#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

namespace Wobbet {

class RagdollController;

/// What a standing fighter stands on: a collider of the root body reaching from the hips to the
/// floor, on a layer of its own (StandLayer) that meets the ground but no fighter bone, so the
/// floppy legs need not carry the body. It is switched on only while the fighter stands: a
/// fighter that is down or dead is a loose ragdoll.
class StandSupport : public engine::Behaviour {
public:
    /// The layer of stand colliders: collides with everything but the fighters' bones (layer 9).
    static constexpr int StandLayer = 10;
    /// Sets the layer-collision matrix for stand colliders (idempotent).
    static void ConfigureLayers();

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<RagdollController> fighter_;
    engine::Ref<engine::Collider> collider_;
};

}  // namespace Wobbet
