/*
 * Shows a frame by making its sprite's texture the main texture of the material, which is reached
 * through the renderer.
 */
#include "game/Tamsel/Animation/MeshAnimation.h"

#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace Tamsel {

engine::MeshRenderer* MeshAnimation::meshRenderer() {
    if (!_meshRenderer) {
        _meshRenderer = GetComponent<engine::MeshRenderer>();
        _Material = nullptr;
    }
    return _meshRenderer;
}

engine::Material* MeshAnimation::Material() {
    if (!_Material) {
        if (auto* r = meshRenderer()) _Material = r->material();
    }
    return _Material;
}

void MeshAnimation::OnFrameChange() {
    engine::Engine* e = engine::Engine::currentOrNull();
    if (!e || !e->inFrame()) return;
    auto& sprite = Frames[static_cast<size_t>(currentFrame)];
    // The whole texture is assigned, not the sprite's region of it; an empty frame slot leaves the
    // previous texture showing.
    if (auto* m = Material(); m && sprite) m->mainTexture = sprite->texture;
}

}  // namespace Tamsel
