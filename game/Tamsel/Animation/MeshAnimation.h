#pragma once
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/Tamsel/Animation/SimpleAnimation.h"

namespace Tamsel {

/// A flip-book on the main texture of the mesh renderer's own material instance. It changes the
/// material only while the app runs frames (a call outside the frame loop changes nothing).
class MeshAnimation : public SimpleAnimation {
public:
    engine::MeshRenderer* meshRenderer();
    engine::Material* Material();

protected:
    void OnFrameChange() override;

private:
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Material* _Material = nullptr;
};

}  // namespace Tamsel
