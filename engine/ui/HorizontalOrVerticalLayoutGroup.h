#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Children in one row or one column, in sibling order (a column runs top to bottom).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    /// Gap between neighbours, canvas units (default 0).
    float spacing = 0;
    /// The group sets the children's width / height (default false: they keep their size).
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Share the spare room among the children: along the run the slots grow (and the children
    /// with them when controlled); across it a controlled child fills the group (default false).
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

}  // namespace engine
