#pragma once
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Draws a sprite as a textured square in world space at the object's transform, facing -z
/// (towards a camera looking along +z), sized by the sprite's pixels per unit, pivot at the
/// transform. Transparent, double-sided, unlit by default. Its material's "_Horizontal" float
/// (0..1) shows only that left share of the sprite (health bars).
class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    /// Multiplies the sprite's texels.
    Color color = Color::white();
    bool flipX = false, flipY = false;

    void CollectDraws(std::vector<DrawCall>& out) const override;

protected:
    std::shared_ptr<Material> DefaultMaterial() const override;
};

}  // namespace engine
