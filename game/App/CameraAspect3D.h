#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

/// Moves a perspective camera back along its local depth axis once, when created, by an amount
/// that grows as the screen gets narrower than the reference shape: z = startZ + depth * t with
/// t = clamp(width / height - screen width / screen height, 0, 1). A screen as wide as the
/// reference or wider gets no offset. Later screen changes are not followed unless
/// `refitOnResize` is set (a desktop window that is resized or made fullscreen).
class CameraAspect3D : public engine::Behaviour {
public:
    /// Reference screen width (default 960).
    float width = 960;
    /// Reference screen height (default 1600).
    float height = 1600;
    /// Largest depth offset in scene units (default 5), reached at t = 1.
    float depth = 5;
    /// Apply the offset again whenever the logical screen changes size (scene-set; default off).
    bool refitOnResize = false;

    /// Applies the offset for the current screen size.
    void UpdateAspect();
    /// The offset factor t for a screen of `screenWidth` x `screenHeight` pixels, in [0, 1]; a
    /// ratio that cannot be formed (a 0 x 0 screen or reference) gives 0, never NaN.
    float Offset(int screenWidth, int screenHeight) const;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> Cam;
    float startZ = 0;
    unsigned fittedVersion_ = 0;
};
