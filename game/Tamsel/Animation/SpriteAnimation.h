#pragma once
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Tamsel/Animation/SimpleAnimation.h"

namespace Tamsel {

/// A flip-book on the sprite renderer of the same object.
class SpriteAnimation : public SimpleAnimation {
public:
    engine::SpriteRenderer* spriteRenderer();

protected:
    void OnFrameChange() override;

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace Tamsel
