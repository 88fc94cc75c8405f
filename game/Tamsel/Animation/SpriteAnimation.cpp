/*
 * Puts the current frame on the sprite renderer, which is looked up on first need and again
 * whenever the reference is empty.
 */
#include "game/Tamsel/Animation/SpriteAnimation.h"

#include "engine/core/GameObject.h"

namespace Tamsel {

engine::SpriteRenderer* SpriteAnimation::spriteRenderer() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    return _spriteRenderer;
}

void SpriteAnimation::OnFrameChange() {
    if (auto* r = spriteRenderer()) r->sprite = Frames[static_cast<size_t>(currentFrame)];
}

}  // namespace Tamsel
