/*
 * Computes a column count from the constraint or the group's width, then lays the children out as
 * one block of equal cells. Arrange takes its children from LayoutChildren, aligns the whole block
 * inside the padding and hands each cell to Place. Preferred sizes are not used here, since
 * cellSize overrides them.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

int GridLayoutGroup::columnCount() const {
    const int n = static_cast<int>(LayoutChildren().size());
    const int k = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: return k;
        // Rounds up so no child is left over: 7 children in 3 rows need (7 + 3 - 1) / 3 = 3
        // columns.
        case Constraint::FixedRowCount: return std::max(1, (n + k - 1) / k);
        case Constraint::Flexible: break;
    }
    auto* self = dynamic_cast<RectTransform*>(transform());
    float inner = self ? self->size().x - padding.left - padding.right : 0;
    float step = cellSize.x + spacing.x;
    if (step <= 0) return std::max(1, n);
    // The last column has no gap after it, so one spacing is added before dividing: width 430,
    // cell 100, gap 10 gives 440 / 110 = 4. The small term stops float error from dropping an
    // exact fit to 3.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f)));
}

void GridLayoutGroup::Arrange() {
    auto* self = dynamic_cast<RectTransform*>(transform());
    if (!self) return;
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    const int n = static_cast<int>(kids.size());
    // Capped at n so that a short single row is aligned by the width it really fills.
    const int cols = std::min(columnCount(), n);
    const int rows = (n + cols - 1) / cols;
    const Vector2 outer = self->size();
    const float innerW = outer.x - padding.left - padding.right;
    const float innerH = outer.y - padding.top - padding.bottom;
    const float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    const float x0 = padding.left + (innerW - blockW) * alignX();
    const float y0 = padding.top + (innerH - blockH) * alignY();
    for (int i = 0; i < n; ++i) {
        int c = i % cols, r = i / cols;
        Place(kids[i].rt, x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y), cellSize);
    }
}

}  // namespace engine
