#pragma once
#include <cstdint>

#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Children in a grid of equal cells, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint : std::uint8_t {
        /// As many columns as fit the width.
        Flexible,
        FixedColumnCount,
        FixedRowCount,
    };
    /// Cell size, canvas units (default 100 x 100); every child is sized to it.
    Vector2 cellSize{100, 100};
    /// Gaps between cells (default 0, 0).
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    /// Columns or rows for the fixed constraints (at least 1; default 2).
    int constraintCount = 2;

    /// Columns the current children fill (at least 1).
    int columnCount() const;

    void Arrange() override;
};

}  // namespace engine
