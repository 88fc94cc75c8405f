/*
 * Supplies what the concrete layout groups share: registration with the canvas system, collecting
 * children, alignment factors and placement. An Arrange implementation calls LayoutChildren,
 * computes positions from the upper-left corner, and passes each to Place.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::OnAttached() { CanvasSystem::Get().AddPart(this); }
void LayoutGroup::OnDetached() {
    if (auto* cs = CanvasSystem::Find()) cs->RemovePart(this);
}

std::vector<LayoutGroup::Child> LayoutGroup::LayoutChildren() const {
    std::vector<Child> out;
    const CanvasSystem* cs = CanvasSystem::Find();
    for (Transform* t : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        Vector2 pref = rt->size();
        const CanvasSystem::Node* node = cs ? cs->NodeOf(rt->gameObject()) : nullptr;
        if (LayoutElement* le = node ? node->layoutElement : nullptr; le && le->alive() && le->enabled()) {
            if (le->ignoreLayout) continue;
            // Zero counts as a real preferred size; only negative values keep the current one,
            // separately per axis.
            if (le->preferredWidth >= 0) pref.x = le->preferredWidth;
            if (le->preferredHeight >= 0) pref.y = le->preferredHeight;
        }
        out.push_back({rt, pref});
    }
    return out;
}

// With both anchors on one point the size delta is the size itself. The position is the pivot's,
// with y flipped: a 100 x 50 child with a centred pivot at left 10, top 20 gets (60, -45).
void LayoutGroup::Place(RectTransform* c, float left, float top, Vector2 size) {
    c->SetAnchors(Vector2(0, 1), Vector2(0, 1));
    c->SetSizeDelta(size);
    Vector2 pv = c->pivot();
    c->SetAnchoredPosition(Vector2(left + size.x * pv.x, -(top + size.y * (1 - pv.y))));
}

float LayoutGroup::alignX() const { return HorizontalBand(childAlignment) * 0.5f; }
float LayoutGroup::alignY() const { return VerticalBand(childAlignment) * 0.5f; }

}  // namespace engine
