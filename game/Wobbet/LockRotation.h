#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Wobbet {

/// Pins the world rotation of an object whose parent moves and turns (name labels, markers);
/// with `noParent` it detaches at start and follows the former parent at a fixed world offset.
class LockRotation : public engine::Behaviour {
public:
    /// The fixed world rotation, Euler degrees (scene-set).
    engine::Vector3 angle;
    /// Detach from the parent at start and follow it by position only.
    bool noParent = false;
    /// Face along the parent's forward: Euler (90, yaw, −90) instead of `angle`.
    bool keepForward = false;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void UpdateRot();

    engine::Quaternion euler = engine::Quaternion::identity();
    engine::Vector3 lPos;
    engine::Ref<engine::Transform> parent;
};

}  // namespace Wobbet
