#pragma once
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/Tamsel/Core/Singleton.h"

namespace Wobbet {

/// The arena camera: keeps the world offset to `target` it had at start and looks at it every
/// frame, until StopFollow (the user's fighter died); then it stays where it is.
/// With people joined (see Couch) it is one shared camera instead: it looks at the middle of every
/// living person's fighter from the same direction, pulled back along the start offset as they
/// spread (up to `maxPullBack` times as far), easing there; with nobody left alive it stays put.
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

    /// The shared camera: how far it may pull back (times the start offset), how many units of
    /// spread (the farthest fighter from the middle) pull it back by one offset, and how fast it
    /// eases (per second).
    static constexpr float maxPullBack = 2.2f;
    static constexpr float spreadPerOffset = 8.0f;
    static constexpr float easing = 3.0f;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    /// The shared camera's step (people joined).
    void FollowEveryone();

    engine::Vector2 rotation;
    engine::Vector3 focus;
    bool focusSet = false;
    engine::Vector3 offset;
    bool isFollowing = true;
};

}  // namespace Wobbet
