#include "engine/ui/Canvas.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Vector2 Canvas::WorldToScreen(Vector3 world, bool* visible) const {
    const Canvas* root = rootCanvas();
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
    Vector3 local = rt->InverseTransformPoint(world);
    Vector3 s = rt->lossyScale();
    if (visible) *visible = true;
    return root->rootScreen_ + Vector2(local.x * s.x, local.y * s.y) * root->pixelsPerUnit_;
}

std::array<Vector2, 4> Canvas::ScreenCorners(const RectTransform& rt, bool* visible) const {
    auto w = rt.GetWorldCorners();
    std::array<Vector2, 4> out;
    bool ok = true;
    for (int i = 0; i < 4; ++i) {
        bool v = true;
        out[static_cast<size_t>(i)] = WorldToScreen(w[static_cast<size_t>(i)], &v);
        ok = ok && v;
    }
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
