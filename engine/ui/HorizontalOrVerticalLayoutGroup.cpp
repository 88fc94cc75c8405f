/*
 * Stacks children along one axis using a single algorithm for rows and columns. Arrange maps width
 * and height to main and cross, measures the children, shares out any spare room as slots, then
 * walks the slots and calls Place. A slot is the room reserved for a child, and the child may be
 * smaller than it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    const Vector2 outer = self->size();
    const float innerW = outer.x - padding.left - padding.right;
    const float innerH = outer.y - padding.top - padding.bottom;
    const int n = static_cast<int>(kids.size());

    // Work in (main, cross) terms: main runs along the stack.
    const float mainInner = vertical_ ? innerH : innerW;
    const float crossInner = vertical_ ? innerW : innerH;
    const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    const float alignMain = vertical_ ? alignY() : alignX();
    const float alignCross = vertical_ ? alignX() : alignY();

    std::vector<float> mainSize(n), slot(n), crossSize(n);
    float total = spacing * static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) {
        Vector2 p = kids[i].preferred;
        mainSize[i] = std::max(0.0f, vertical_ ? p.y : p.x);
        crossSize[i] = std::max(0.0f, vertical_ ? p.x : p.y);
        // Filling the group across the run takes both flags; with control alone the child keeps
        // its preferred cross size.
        if (controlCross && expandCross) crossSize[i] = std::max(0.0f, crossInner);
        total += mainSize[i];
    }
    // Negative when the children overflow. Nothing is shrunk then, and the start shifts by the
    // alignment: centred children stick out equally at both ends.
    float spare = mainInner - total;
    for (int i = 0; i < n; ++i) {
        slot[i] = mainSize[i];
        if (expandMain && spare > 0) {
            // With 400 inside, no spacing and two children of 100, spare is 200 and each slot
            // becomes 200. Controlled children grow to 200; others stay 100 and are aligned within
            // their slot.
            slot[i] += spare / static_cast<float>(n);
            if (controlMain) mainSize[i] = slot[i];
        }
    }
    // The slots have absorbed the spare room, so it must not also offset the start position below.
    if (expandMain && spare > 0) spare = 0;

    // Distance from the group's start edge (top or left) along the run.
    float pos = (vertical_ ? padding.top : padding.left) + spare * alignMain;
    for (int i = 0; i < n; ++i) {
        float inSlot = pos + (slot[i] - mainSize[i]) * alignMain;
        float cross = (vertical_ ? padding.left : padding.top) + (crossInner - crossSize[i]) * alignCross;
        if (vertical_) Place(kids[i].rt, cross, inSlot, Vector2(crossSize[i], mainSize[i]));
        else Place(kids[i].rt, inSlot, cross, Vector2(mainSize[i], crossSize[i]));
        pos += slot[i] + spacing;
    }
}

}  // namespace engine
