/*
 * Lays out rectangles on canvases and checks where they land on the screen. Elements are sized in
 * reference pixels, the canvas multiplies these by its scale factor, and world corners come out in
 * screen pixels with y going up. Corners run from the lower left clockwise: 0 lower left, 1 upper
 * left, 2 upper right, 3 lower right. A new screen size reaches the canvas in the next step, so
 * tests step after making a world or resizing; changes to a rectangle or its parent can be read
 * back at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Prefab.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIPrefab.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using ui_test::World;

namespace {
// Ignores z, so a world corner can be compared with a flat screen point.
void ExpectNear(Vector3 a, Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
}  // namespace

// match chooses between the width ratio (0) and the height ratio (1) to the 1080x1920 reference.
// In between, the ratios blend as powers: a 1080x1080 screen has ratios 1 and 0.5625, and a match
// of 0.5 gives sqrt(1 * 0.5625) = 0.75, not the average.
struct ScaleCase {
    int w, h;
    float match, scale;
};

// GoogleTest registers the parameterised cases as Cases/CanvasScaling, so the plain tests of the
// same suite name do not clash with them.
class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, FitsTheReferenceToTheScreen) {
    const ScaleCase c = GetParam();
    World w(c.w, c.h);
    Canvas* canvas = w.MakeCanvas("Canvas", 0, c.match);
    // A 100x100 badge in the upper-right corner, 50 reference pixels in from both edges.
    auto* badge = World::Element("Badge", canvas, {-100, -100}, {100, 100});
    // The offset of -100 is kept and now counts from the upper-right corner to the badge's centre.
    // Half the badge is 50, which leaves the margin of 50.
    badge->SetAnchors({1, 1}, {1, 1});
    w.Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    auto* root = canvas->rectTransform();
    // The root is measured in reference pixels: at 540x960 with scale 0.5 it is still 1080 wide.
    EXPECT_NEAR(root->size().x * c.scale, static_cast<float>(c.w), 1e-2f);
    EXPECT_NEAR(root->size().y * c.scale, static_cast<float>(c.h), 1e-2f);
    auto q = badge->GetWorldCorners();
    ExpectNear(q[2], Vector2(c.w - 50 * c.scale, c.h - 50 * c.scale), 1e-2f);
    ExpectNear(q[0], Vector2(c.w - 150 * c.scale, c.h - 150 * c.scale), 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaling,
                         ::testing::Values(ScaleCase{1080, 1920, 0, 1}, ScaleCase{540, 960, 0, 0.5f},
                                           ScaleCase{1080, 1080, 0, 1}, ScaleCase{1080, 1080, 1, 0.5625f},
                                           ScaleCase{1080, 1080, 0.5f, 0.75f}, ScaleCase{2160, 1920, 0, 2}));

TEST(CanvasScaling, FollowsAScreenResizeKeepingAnchors) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* bar = World::Element("Bar", canvas, {0, 60}, {0, 120});  // bottom strip, full width
    // The anchors span the full width, so a size delta of 0 in x means as wide as the parent. In y
    // they meet, and 120 is the real height, 60 pixels at half scale.
    bar->SetAnchors({0, 0}, {1, 0});
    w.Step();
    ExpectNear(bar->GetWorldCorners()[3], Vector2(1080, 0));
    Screen::SetSize(540, 960);
    w.Step();
    auto q = bar->GetWorldCorners();
    ExpectNear(q[0], Vector2(0, 0));
    ExpectNear(q[2], Vector2(540, 60));
}

TEST(CanvasScaling, ExpandKeepsTheWholeLayoutAtOneSizeAcrossPortraitAndLandscape) {
    // A 1080x1920 layout: a centred panel and a badge in the top-left corner.
    World w;
    Canvas* canvas = w.MakeCanvas();
    canvas->GetComponent<CanvasScaler>()->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    auto* panel = World::Element("Panel", canvas, {0, 0}, {1000, 1800});
    auto* badge = World::Element("Badge", canvas, {100, -100}, {200, 200});
    badge->SetAnchors({0, 1}, {0, 1});
    // Expand takes the smaller of the two ratios so that nothing is cut off: 1920x1080 has 1.78
    // and 0.5625 and uses 0.5625, while 1080x2340 has 1 and 1.22 and uses 1.
    struct Case {
        int w, h;
        float scale;
    } cases[] = {{1080, 1920, 1}, {1920, 1080, 0.5625f}, {1080, 1080, 0.5625f}, {1080, 2340, 1}, {540, 960, 0.5f}};
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        w.Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        // The panel fits inside the screen, centred; the badge keeps its corner.
        auto p = panel->GetWorldCorners();
        EXPECT_GE(p[0].x, -1e-2f);
        EXPECT_GE(p[0].y, -1e-2f);
        EXPECT_LE(p[2].x, static_cast<float>(c.w) + 1e-2f);
        EXPECT_LE(p[2].y, static_cast<float>(c.h) + 1e-2f);
        // Opposite corners add up to twice the centre, so a centred panel gives exactly the screen
        // size.
        ExpectNear(p[0] + p[2], Vector2(static_cast<float>(c.w), static_cast<float>(c.h)), 1e-2f);
        ExpectNear(badge->GetWorldCorners()[1], Vector2(0, static_cast<float>(c.h)), 1e-2f);
    }
}

TEST(RectTransform, WorldPositionIsScreenPixelsAndWritesKeepTheAnchors) {
    World w(540, 960);  // scale 0.5
    Canvas* canvas = w.MakeCanvas();
    auto* holder = World::Element("Holder", canvas, {}, {1080, 1920});
    auto* circle = World::Element("Circle", holder, {}, {200, 200});
    w.Step();
    circle->SetPosition(Vector3(100, 700, 0));  // a touch position
    // The screen centre is (270, 480) at this size. The touch is 170 pixels left of it and 220
    // above, which at scale 0.5 makes -340 and 440.
    EXPECT_NEAR(circle->anchoredPosition().x, (100 - 270) / 0.5f, 1e-3f);
    EXPECT_NEAR(circle->anchoredPosition().y, (700 - 480) / 0.5f, 1e-3f);
    w.Step();
    ExpectNear(circle->position(), Vector2(100, 700));
    auto q = circle->GetWorldCorners();
    ExpectNear(q[0], Vector2(50, 650));  // 200 reference pixels are 100 screen pixels
    // Moving the parent carries the child; a resize keeps its place against the anchors.
    holder->SetAnchoredPosition({100, 0});
    // 100 reference pixels are 50 on the screen, so x goes from 100 to 150, without a step.
    ExpectNear(circle->position(), Vector2(150, 700));
}

// A stretched rect takes its size from the parent less the offsets: 600 - 10 - 30 = 560 wide and
// 400 - 20 - 40 = 340 high. The upper offset is negative because it points inwards.
TEST(RectTransform, StretchedRectsFollowTheirParentAndOffsets) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* panel = World::Element("Panel", canvas, {}, {600, 400});
    auto* inner = World::Element("Inner", panel, {}, {0, 0});
    inner->Stretch();
    inner->SetOffsetMin({10, 20});
    inner->SetOffsetMax({-30, -40});
    EXPECT_EQ(inner->size(), Vector2(560, 340));
    auto q = inner->GetWorldCorners();
    ExpectNear(q[0], Vector2(540 - 300 + 10, 960 - 200 + 20));
    ExpectNear(q[2], Vector2(540 + 300 - 30, 960 + 200 - 40));
    panel->SetSizeDelta({800, 400});
    EXPECT_EQ(inner->size(), Vector2(760, 340));
    ExpectNear(inner->GetWorldCorners()[0], Vector2(540 - 400 + 10, 960 - 200 + 20));
}

TEST(RectTransform, ReparentingKeepsTheWorldPlaceOrTheAnchoredPosition) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* a = World::Element("A", canvas, {-200, 0}, {300, 300});
    auto* b = World::Element("B", canvas, {200, 0}, {300, 300});
    auto* item = World::Element("Item", a, {50, 0}, {10, 10});
    ExpectNear(item->position(), Vector2(390, 960));
    item->SetParent(b, true);
    ExpectNear(item->position(), Vector2(390, 960));
    // Item stays at x = 390 while its new parent's centre is at 740, hence -350.
    EXPECT_NEAR(item->anchoredPosition().x, -350, 1e-3f);
    item->SetParent(a, false);
    // Reparenting without keeping the world place leaves the offset at -350, so it is set back to
    // 50 before the next move. Under B that gives 740 + 50 = 790.
    item->SetAnchoredPosition({50, 0});
    item->SetParent(b, false);
    ExpectNear(item->position(), Vector2(790, 960));
}

TEST(UIPrefab, CopiesGetARectTransformPlacedUnderTheirParent) {
    World w;
    Canvas* canvas = w.MakeCanvas();
    auto* holder = World::Element("RankHolder", canvas, {0, 500}, {600, 300});
    Prefab row = UIPrefab("RankItem", [](GameObject& root) {
        // The cast is unchecked: it relies on the root already having a RectTransform when this
        // callback runs.
        auto* rt = static_cast<RectTransform*>(root.transform());
        rt->SetSizeDelta({600, 100});
        rt->SetAnchors({0.5f, 1}, {0.5f, 1});
        rt->SetAnchoredPosition({0, -50});
        root.AddComponent<Image>();
    });
    GameObject* copy = Instantiate(row, holder);
    auto* rt = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(copy->name, "RankItem");
    // The row hangs from the top centre of the holder, its centre 50 below the edge and its height
    // 100, so both top edges meet at 960 + 500 + 150.
    ExpectNear(rt->GetWorldCorners()[1], Vector2(240, 960 + 500 + 150));
    w.Step();
    EXPECT_EQ(w.events->RaycastAll(Vector2(540, 960 + 500 + 100)).front().gameObject, copy);
}

// Guards the division by the scale factor: a screen of size zero must not produce infinities, hits
// or anything visible.
TEST(CanvasScaling, AZeroSizedScreenDrawsAndCatchesNothing) {
    World w(0, 0);
    Canvas* canvas = w.MakeCanvas();
    auto* badge = World::MakeImage("Badge", canvas, {0, 0}, {100, 100});
    badge->rectTransform()->SetAnchors({1, 1}, {1, 1});
    World::Element("Label", canvas, {}, {300, 100})->gameObject()->AddComponent<Text>()->text = "HI";
    w.Step();
    EXPECT_TRUE(std::isfinite(canvas->scaleFactor()));
    EXPECT_TRUE(w.events->RaycastAll(Vector2(0, 0)).empty());
    // Items may still be listed, as long as none of them has an area.
    for (auto& item : w.LastDrawList().items())
        EXPECT_TRUE(item.bounds.width <= 0 || item.bounds.height <= 0) << item.tag;
}
