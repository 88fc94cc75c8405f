#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Wobbet {

/// Cosmetic: turns a moving prop's visual about its local x axis as far as the prop rolled
/// (distance travelled over `radius`), so wheels and boulders roll instead of sliding.
class PropRoll : public engine::Behaviour {
public:
    /// The visual to turn (scene-set).
    engine::Ref<engine::Transform> visual;
    /// Rolling radius in world units (default 1).
    float radius = 1.0f;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 last;
};

}  // namespace Wobbet
