/*
 * Builds sprites with usable defaults and converts their texel rectangle to texture coordinates
 * and world units.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    if (!texture) texture = Texture2D::White();
    // Comes after the texture fallback, whose size it reads. One side at or below zero replaces
    // the whole rect, position included.
    if (rect.width <= 0 || rect.height <= 0) {
        rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    }
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->name = std::move(name);
    return s;
}

Rect Sprite::uvRect() const {
    if (!texture) return Rect(0, 0, 1, 1);
    const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    // On a 256x128 texture, the rect (64, 32, 128, 64) gives (0.25, 0.25, 0.5, 0.5).
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

Vector2 Sprite::worldSize() const { return Vector2(rect.width / pixelsPerUnit, rect.height / pixelsPerUnit); }

}  // namespace engine
