#pragma once
#include "engine/core/Object.h"
#include "game/Wobbet/MapProps.h"

namespace engine {
class BoxCollider;
}

namespace Wobbet {

/// A moving prop whose reach is a box: the first BoxCollider on it or its children, sized by
/// that collider's transform's local scale and turned by its local rotation.
class Wheel : public MapProps {
public:
    /// Half extents of the reach: size × this.
    static constexpr float reachScale = 0.7f;

    std::vector<engine::Collider*> GetOverlap() override;

protected:
    void Start() override;

    engine::Ref<engine::BoxCollider> boxCollider;
};

}  // namespace Wobbet
