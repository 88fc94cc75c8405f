#pragma once
#include <memory>
#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// A picture cut from a texture: the texel rectangle, a pivot and a name (save files store
/// sprites by name; see `Sprites`).
class Sprite {
public:
    /// A sprite over `rect` texels of `texture` (the whole texture when rect has zero size).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect = Rect(),
                                          Vector2 pivot = Vector2(0.5f, 0.5f), float pixelsPerUnit = 100.0f,
                                          std::string name = {});

    std::shared_ptr<Texture2D> texture;
    /// Texel rectangle on the texture (lower-left origin).
    Rect rect;
    /// Pivot inside the rect, 0..1 (default the centre); a sprite renderer puts it at the transform.
    Vector2 pivot{0.5f, 0.5f};
    /// Texels per world unit for sprite renderers (default 100).
    float pixelsPerUnit = 100.0f;
    /// Nine-slice border in texels: x left, y bottom, z right, w top (zero: not sliced).
    Vector4 border;
    std::string name;

    /// The rect as texture coordinates 0..1.
    Rect uvRect() const;
    /// Size in world units (rect size / pixelsPerUnit).
    Vector2 worldSize() const;
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
