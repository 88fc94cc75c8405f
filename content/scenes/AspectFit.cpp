/*
 * Adapts cameras and backdrops to the shape of the screen. The two Fit functions attach a fitting
 * component to a camera and fill in its settings, while CoverView attaches a behaviour that
 * rescales a sprite to the main camera's view. The camera's size and the backdrop's scale are read
 * when these functions are called, so set them first.
 */
#include "content/scenes/AspectFit.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/App/AspectRaito.h"
#include "game/App/CameraAspect3D.h"

namespace content {

namespace {
/// Scales a backdrop sprite so it covers the main camera's view.
class ViewCover : public engine::Behaviour {
public:
    engine::Vector3 baseScale;

protected:
    void LateUpdate() override {
        const engine::Camera* cam = engine::Camera::main();
        auto* sr = GetComponent<engine::SpriteRenderer>();
        if (!cam || !cam->orthographic || !sr || !sr->sprite) return;
        const unsigned version = engine::Screen::sizeVersion();
        // Refits only when the screen or the camera's size has changed; either one alone is
        // enough.
        if (version == fitted_ && cam->orthographicSize == fittedSize_) return;
        fitted_ = version;
        fittedSize_ = cam->orthographicSize;
        const engine::Vector2 sprite = sr->sprite->worldSize();
        if (sprite.x <= 0 || sprite.y <= 0) return;
        const float viewH = 2 * cam->orthographicSize, viewW = viewH * cam->aspect();
        // A little over the view, so no edge shows at the borders.
        const float sx = std::max(baseScale.x, viewW * 1.02f / sprite.x);
        // The scene's scale is the lower limit and each axis grows by itself, so the picture may
        // stretch. With size 9.6 at 9:16 the view is 10.8 wide, and a sprite 2 wide needs 10.8 *
        // 1.02 / 2 = 5.508.
        const float sy = std::max(baseScale.y, viewH * 1.02f / sprite.y);
        transform()->SetLocalScale({sx, sy, baseScale.z});
    }

private:
    unsigned fitted_ = ~0u;
    // No real camera size is -1, so the first pass always fits.
    float fittedSize_ = -1;
};
}  // namespace

void CoverView(engine::GameObject* backdrop) {
    backdrop->AddComponent<ViewCover>()->baseScale = backdrop->transform()->localScale();
}

void FitOrthographic(engine::Camera* camera) {
    const float size = camera->orthographicSize;
    auto* fit = camera->gameObject()->AddComponent<AspectRaito>();
    // The phone's own shape first: of two equally close entries the earlier wins.
    auto widthOf = [&](float w, float h) { return AspectFilter{w, h, size * (9.0f / 16.0f) / (w / h)}; };
    // Narrow shapes keep the 9:16 width: at size 9.6, 9:18 gets 9.6 * 0.5625 / 0.5 = 10.8.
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
    // Fits at once, after the fields are set, without waiting for a resize.
    fit->UpdateAspect();
}

}  // namespace content
