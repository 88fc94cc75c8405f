#pragma once
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/Tamsel/Core/Singleton.h"

namespace Wobbet {

/// The arena camera: keeps the world offset to `target` it had at start and looks at it every
/// frame, until StopFollow (the user's fighter died); then it stays where it is.
class CameraController : public Tamsel::Singleton<CameraController> {
public:
    /// Declared; read by nothing.
    float speed = 3.0f;
    /// What the camera follows (scene-set).
    engine::Ref<engine::Transform> target;

    /// Stops following for good; the camera keeps its place and orientation.
    void StopFollow() { isFollowing = false; }
    bool following() const { return isFollowing; }
    /// Target position − camera position as taken at start.
    engine::Vector3 followOffset() const { return offset; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector2 rotation;
    engine::Vector3 offset;
    bool isFollowing = true;
};

}  // namespace Wobbet
