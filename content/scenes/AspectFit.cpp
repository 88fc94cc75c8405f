#include "content/scenes/AspectFit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/App/AspectRaito.h"
#include "game/App/CameraAspect3D.h"

namespace content {

void FitOrthographic(engine::Camera* camera) {
    const float size = camera->orthographicSize;
    auto* fit = camera->gameObject()->AddComponent<AspectRaito>();
    // The phone's own shape first: of two equally close entries the earlier wins.
    auto widthOf = [&](float w, float h) { return AspectFilter{w, h, size * (9.0f / 16.0f) / (w / h)}; };
    fit->filters = {
        AspectFilter{9, 16, size}, widthOf(9, 18),
        widthOf(9, 19.5f),         widthOf(9, 21),
        AspectFilter{3, 4, size},  AspectFilter{1, 1, size},
        AspectFilter{4, 3, size},  AspectFilter{16, 10, size},
        AspectFilter{16, 9, size}, AspectFilter{21, 9, size},
    };
    fit->refitOnResize = true;
}

void FitPerspective(engine::GameObject* camera, float backOff) {
    auto* fit = camera->AddComponent<CameraAspect3D>();
    fit->width = 1080;
    fit->height = 1920;
    fit->depth = -backOff;  // local +z looks ahead: a negative depth backs away
    fit->refitOnResize = true;
    fit->UpdateAspect();
}

}  // namespace content
