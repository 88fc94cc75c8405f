/*
 * Maps world points of a canvas tree to screen pixels. The public calls first find the root
 * canvas, because the projection data is kept there; the canvas system fills it in for world-space
 * roots before drawing. Overlay canvases need no projection, as their world units already are
 * pixels.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// Climbs to the top without stopping at the first match, so the last enabled canvas found is the
// outermost. Disabled ones in between are passed over.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    CanvasSystem* cs = CanvasSystem::Find();
    if (!cs) return const_cast<Canvas*>(root);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* n = cs->NodeOf(t->gameObject()); n && n->canvas && n->canvas->alive() && n->canvas->enabled())
            root = n->canvas;
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Vector2 Canvas::WorldToScreen(Vector3 world, bool* visible) const { return rootCanvas()->RootToScreen(world, visible); }

Vector2 Canvas::RootToScreen(Vector3 world, bool* visible) const {
    const Canvas* root = this;
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) {
        if (visible) *visible = true;
        return {world.x, world.y};
    }
    if (!root->projected_) {
        if (visible) *visible = false;
        return {};
    }
    // Billboard: the root's rotation is dropped, so labels always face the viewer.
    Transform* rt = root->transform();
    // The inverse transform removes the root's scale along with its rotation, so the scale is
    // multiplied back in below. With local (200, 100), scale 0.01 and 50 pixels per unit, the
    // offset is (100, 50) pixels.
    Vector3 local = rt->InverseTransformPoint(world);
    Vector3 s = rt->lossyScale();
    if (visible) *visible = true;
    return root->rootScreen_ + Vector2(local.x * s.x, local.y * s.y) * root->pixelsPerUnit_;
}

std::array<Vector2, 4> Canvas::ScreenCorners(const RectTransform& rt, bool* visible) const {
    return rootCanvas()->RootScreenCorners(rt, visible);
}

std::array<Vector2, 4> Canvas::RootScreenCorners(const RectTransform& rt, bool* visible) const {
    auto w = rt.GetWorldCorners();
    std::array<Vector2, 4> out;
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        bool v = true;
        out[static_cast<size_t>(i)] = RootToScreen(w[static_cast<size_t>(i)], &v);
        ok = ok && v;
    }
    // One corner that cannot be projected makes the whole rectangle not visible.
    if (visible) *visible = ok;
    return out;
}

void Canvas::OnAttached() {
    if (!rectTransform()) Debug::LogError("Canvas on '" + gameObject()->name + "' needs a RectTransform");
    CanvasSystem::Get().RegisterCanvas(this);
}

void Canvas::OnDetached() {
    if (auto* cs = CanvasSystem::Find()) cs->UnregisterCanvas(this);
}

}  // namespace engine
