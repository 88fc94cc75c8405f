/*
 * Places children in a 600 x 400 group, lets a layout component arrange them during a step, and
 * compares the resulting rectangles with values worked out by hand. Fixture builds the group and
 * its children without a layout component; each test adds and configures its own, steps the world,
 * and calls ExpectRect, which reads world corners through Local. The layout runs in the step, so
 * settings have to be made before it and positions read after it.
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::World;

namespace {

/// A group of 600 x 400 centred on the screen, and rects of its children relative to the group's
/// upper-left corner (x right, y down): {left, top, width, height}.
struct Fixture {
    // The default 1080 x 1920 screen equals the reference size, so the canvas scale is 1 and
    // canvas units are pixels.
    World w;
    RectTransform* group = nullptr;
    std::vector<RectTransform*> kids;

    explicit Fixture(int children, Vector2 childSize = {100, 50}) {
        Canvas* c = w.MakeCanvas();
        group = World::Element("Group", c, {}, {600, 400});
        for (int i = 0; i < children; ++i)
            kids.push_back(World::Element("Item" + std::to_string(i), group, {}, childSize));
    }
    // Corners are read as 0 lower left, 1 upper left, 2 upper right. World y points up, so y is
    // subtracted from the group's top edge at 960 + 200 = 1160; the left edge is 540 - 300 = 240.
    Rect Local(int i) {
        auto q = kids[static_cast<size_t>(i)]->GetWorldCorners();
        const float left = 540 - 300, top = 960 + 200;
        return {q[1].x - left, top - q[1].y, q[2].x - q[1].x, q[1].y - q[0].y};
    }
    void ExpectRect(int i, Rect want) {
        Rect r = Local(i);
        EXPECT_NEAR(r.x, want.x, 1e-3f) << "child " << i;
        EXPECT_NEAR(r.y, want.y, 1e-3f) << "child " << i;
        EXPECT_NEAR(r.width, want.width, 1e-3f) << "child " << i;
        EXPECT_NEAR(r.height, want.height, 1e-3f) << "child " << i;
    }
};

}  // namespace

TEST(VerticalLayout, StacksFromTheTopWithPaddingAndSpacing) {
    Fixture f(3);
    auto* g = f.group->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->padding = {10, 10, 20, 0};
    g->spacing = 5;
    f.w.Step();
    // The step from child to child is height plus spacing, 50 + 5 = 55, starting below the top
    // padding of 20.
    for (int i = 0; i < 3; ++i) f.ExpectRect(i, {10, 20 + i * 55.0f, 100, 50});

    g->childAlignment = TextAnchor::MiddleCenter;  // block of 160 in 380 inner height
    f.w.Step();
    // The spare height is 380 - 160 = 220, so the block starts 110 below the padding. Across, (600
    // - 20 - 100) / 2 + 10 = 250.
    for (int i = 0; i < 3; ++i) f.ExpectRect(i, {250, 20 + 110 + i * 55.0f, 100, 50});
}

TEST(VerticalLayout, ControlledChildrenFillTheWidthAndShareTheSpareHeight) {
    Fixture f(2);
    auto* g = f.group->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = true;
    f.w.Step();
    // Both children give up their 100 x 50 size: the full width of 600, and 400 / 2 = 200 of
    // height each.
    f.ExpectRect(0, {0, 0, 600, 200});
    f.ExpectRect(1, {0, 200, 600, 200});
}

TEST(HorizontalLayout, SkipsInactiveAndIgnoredChildrenAndHonoursPreferredSizes) {
    Fixture f(4);
    auto* g = f.group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 10;
    f.kids[1]->gameObject()->SetActive(false);
    f.kids[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    f.kids[3]->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 150;
    f.w.Step();
    f.ExpectRect(0, {0, 0, 100, 50});
    // Child 3 follows child 0 directly at 100 + 10 = 110. The inactive and the ignored child take
    // neither a slot nor a spacing.
    f.ExpectRect(3, {110, 0, 150, 50});
    f.ExpectRect(2, {250, 175, 100, 50});  // left where it was: centred
}

TEST(HorizontalLayout, ExpandingSlotsSpreadUncontrolledChildren) {
    Fixture f(3);
    auto* g = f.group->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->childForceExpandWidth = true;
    g->childAlignment = TextAnchor::UpperCenter;
    f.w.Step();
    // Each slot is 600 / 3 = 200 wide, and a child keeps its width of 100, centred with 50 on
    // either side.
    for (int i = 0; i < 3; ++i) f.ExpectRect(i, {50 + 200.0f * i, 0, 100, 50});
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    int children;
    // Needs at least `children` entries, since the test indexes it once per child.
    std::vector<std::pair<int, int>> cells;  // (column, row) per child
};

class GridLayout : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLayout, FillsRowsFromTheUpperLeft) {
    const GridCase& c = GetParam();
    Fixture f(c.children);
    auto* g = f.group->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {150, 80};
    g->spacing = {20, 10};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    f.w.Step();
    for (int i = 0; i < c.children; ++i) {
        auto [col, row] = c.cells[static_cast<size_t>(i)];
        // The pitch is cell size plus spacing: 150 + 20 = 170 across and 80 + 10 = 90 down. The
        // children's own 100 x 50 size is replaced by the cell size.
        f.ExpectRect(i, {col * 170.0f, row * 90.0f, 150, 80});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(
        // 600 wide fits three 150 cells with 20 gaps (490), not four (660).
        GridCase{"Flexible", GridLayoutGroup::Constraint::Flexible, 0, 5, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        GridCase{"TwoColumns", GridLayoutGroup::Constraint::FixedColumnCount, 2, 3, {{0, 0}, {1, 0}, {0, 1}}},
        GridCase{"TwoRows", GridLayoutGroup::Constraint::FixedRowCount, 2, 5,
                 {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}}),
    [](const ::testing::TestParamInfo<GridCase>& i) { return std::string(i.param.name); });

TEST(GridLayout, NestedGroupsArrangeParentsFirst) {
    Fixture f(0);
    auto* outer = f.group->gameObject()->AddComponent<VerticalLayoutGroup>();
    outer->childControlWidth = outer->childForceExpandWidth = true;
    // The row starts only 10 wide. Arranging it before the outer group had widened it to 600 would
    // align the cell to the wrong right edge.
    auto* row = World::Element("Row", f.group, {}, {10, 100});
    row->gameObject()->AddComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::UpperRight;
    auto* cell = World::Element("Cell", row, {}, {50, 50});
    f.w.Step();
    auto q = cell->GetWorldCorners();
    EXPECT_NEAR(q[2].x, 540 + 300, 1e-3f);  // the row got the full width first
    EXPECT_NEAR(q[2].y, 960 + 200, 1e-3f);
}
