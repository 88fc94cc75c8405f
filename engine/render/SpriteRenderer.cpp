/*
 * Turns a visible sprite into one draw call: a shared unit quad is scaled to the sprite's world
 * size, mirrored if asked, shifted for the pivot and appended to the caller's list.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
const std::shared_ptr<Mesh>& UnitQuad() {
    static const std::shared_ptr<Mesh> quad = Mesh::Quad(1.0f);
    return quad;
}
}  // namespace

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() const {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Create(ShaderKind::Transparent, Color::white());
        mat->name = "Sprites-Default";
        mat->doubleSided = true;
        return mat;
    }();
    return m;
}

void SpriteRenderer::CollectDraws(std::vector<DrawCall>& out) const {
    if (!sprite || !sprite->texture || color.a <= 0) return;
    const Vector2 size = sprite->worldSize();
    // The unit quad spans -0.5..0.5: shift it so the pivot sits on the transform.
    const Vector3 offset((0.5f - sprite->pivot.x) * size.x, (0.5f - sprite->pivot.y) * size.y, 0);
    DrawCall d;
    d.mesh = UnitQuad().get();
    d.material = drawMaterial();
    // With size 2 x 4 and pivot (0, 0) the offset is (1, 2), which puts the lower-left corner on
    // the transform. A flip negates only the scale, so the sprite mirrors about its own centre,
    // not its pivot.
    d.model = transform()->localToWorldMatrix() *
              Matrix4x4::TRS(offset, Quaternion::identity(), Vector3(size.x * (flipX ? -1.f : 1.f), size.y * (flipY ? -1.f : 1.f), 1));
    d.tint = color;
    d.texture = sprite->texture.get();
    const Rect uv = sprite->uvRect();
    // Scale comes first, then offset.
    d.uvTransform = Vector4(uv.width, uv.height, uv.x, uv.y);
    d.castShadows = false;
    d.receiveShadows = false;
    d.sortingOrder = sortingOrder;
    d.renderer = this;
    out.push_back(d);
}

}  // namespace engine
