/*
 * Fits an orthographic light projection around a pass's opaque shadow casters and receivers. Their
 * mesh corners give a world box, the box gives a centre and radius, and the centre is snapped in
 * light space before view and projection are combined. `out` is written only on success.
 */
#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"

namespace engine {

bool FitShadow(const LightInfo& light, const CameraPass& pass, int mapSize, Matrix4x4& out) {
    if (!light.present || !light.shadows || light.shadowStrength <= 0 || mapSize <= 0) return false;
    Vector3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    bool any = false;
    for (const DrawCall& d : pass.opaque) {
        if (!d.mesh || (!d.castShadows && !d.receiveShadows)) continue;
        const Bounds b = d.mesh->bounds();
        for (int k = 0; k < 8; ++k) {
            const Vector3 c(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y,
                            k & 4 ? b.max().z : b.min().z);
            const Vector3 w = d.model.MultiplyPoint3x4(c);
            lo = Vector3::Min(lo, w);
            hi = Vector3::Max(hi, w);
            any = true;
        }
    }
    if (!any) return false;
    Vector3 centre = (lo + hi) * 0.5f;
    // Half the diagonal covers the box from any light angle: 6 x 8 x 0 gives 5.
    float radius = (hi - lo).magnitude() * 0.5f;
    // Large levels: keep the map's detail around what the camera looks at.
    constexpr float kMaxRadius = 24.0f;
    if (radius > kMaxRadius) {
        Vector3 focus = pass.position + pass.forward * 12.0f;
        if (pass.forward.y < -0.05f) {
            // Distance along the view to the box's mid-height: from y = 10 with forward.y = -0.5
            // and centre.y = 0, t is 20. Nearly level or upward views keep the point 12 units
            // ahead.
            const float t = (centre.y - pass.position.y) / pass.forward.y;
            if (t > 0 && t < 200) focus = pass.position + pass.forward * t;
        }
        centre = focus;
        radius = kMaxRadius;
    }
    radius = std::max(radius, 0.5f);
    const Vector3 dir = light.direction.normalized();
    // The up vector must not run parallel to `dir`, or the rotation is undefined.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Quaternion rot = Quaternion::LookRotation(dir, up);
    const float texel = 2 * radius / static_cast<float>(mapSize);
    Vector3 ls = Quaternion::Inverse(rot) * centre;
    // Snapping happens in light space, where x and y are the map's axes; depth needs none.
    ls.x = std::floor(ls.x / texel) * texel;
    ls.y = std::floor(ls.y / texel) * texel;
    centre = rot * ls;
    // From two radii back, the fitted sphere spans depths of one to three radii, inside the far
    // plane at four.
    const Matrix4x4 view = Matrix4x4::View(centre - dir * (radius * 2.0f), rot);
    const Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.05f, radius * 4.0f);
    out = proj * view;
    return true;
}

}  // namespace engine
