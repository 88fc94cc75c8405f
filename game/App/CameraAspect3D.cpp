/*
 * Pushes the camera back on narrow screens, from Awake and, if asked, after a size change.
 */
#include "game/App/CameraAspect3D.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/Tamsel/Core/Vec3.h"

void CameraAspect3D::Awake() {
    Cam = GetComponent<engine::Camera>();
    startZ = transform()->localPosition().z;
    UpdateAspect();
}

float CameraAspect3D::Offset(int screenWidth, int screenHeight) const {
    const float r = width / height;
    const float s = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // With the default 960 x 1600 reference (0.6), a 1080 x 2400 screen (0.45) gives t = 0.15,
    // which at depth 5 is an offset of 0.75.
    const float t = engine::Mathf::Clamp01(r - s);
    // 0/0 on either side has no shape to compare: no offset rather than a NaN position.
    return std::isnan(t) ? 0.0f : t;
}

void CameraAspect3D::LateUpdate() {
    if (refitOnResize && engine::Screen::sizeVersion() != fittedVersion_) UpdateAspect();
}

void CameraAspect3D::UpdateAspect() {
    fittedVersion_ = engine::Screen::sizeVersion();
    const float t = Offset(engine::Screen::width(), engine::Screen::height());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN marks the axes to leave alone. z is built from startZ, not from the present z, so
    // repeated calls do not add up.
    transform()->SetLocalPosition(Tamsel::Vec3::set(transform()->localPosition(), nan, nan, startZ + depth * t));
}
