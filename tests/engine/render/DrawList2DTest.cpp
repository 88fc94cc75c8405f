/*
 * Checks the geometry and batching of DrawList2D on the processor alone, without drawing anything.
 * Each Add call records an item with its index range, while commands join neighbouring items that
 * share texture and clip. The tests read vertices, items and commands back, and use CoverageOf
 * where the exact triangles do not matter, only the area they cover.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList2D.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {
// Signed area and centroid of the triangles of one item.
struct Coverage {
    // Sum of absolute triangle areas: winding plays no part, and overlapping triangles count
    // twice.
    float area = 0;
    Vector2 centroid;
};
Coverage CoverageOf(const DrawList2D& list, const DrawItem2D& item) {
    Coverage c;
    Vector2 weighted;
    // Three indices make a triangle, and the item's range keeps other items of the list out of the
    // sum.
    for (std::uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; i += 3) {
        Vector2 a = list.vertices()[list.indices()[i]].position;
        Vector2 b = list.vertices()[list.indices()[i + 1]].position;
        Vector2 d = list.vertices()[list.indices()[i + 2]].position;
        float area = 0.5f * std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
        c.area += area;
        // A triangle's centroid is the mean of its corners; weighting it by area makes the sum
        // divide to the centroid of the whole shape.
        weighted += (a + b + d) * (area / 3.0f);
    }
    // An item without triangles keeps the default centroid instead of dividing by zero.
    if (c.area > 0) c.centroid = weighted / c.area;
    return c;
}
}  // namespace

TEST(DrawList2D, QuadRotatesAboutPivotAndKeepsItsUvs) {
    DrawList2D list;
    list.AddQuad(Rect(100, 100, 200, 100), Color::red(), nullptr, Rect(0, 0, 1, 1), 90.0f, Vector2(0, 0));
    ASSERT_EQ(list.items().size(), 1u);
    ASSERT_EQ(list.vertices().size(), 4u);
    // Bottom-right corner (300,100) turned 90 degrees counter-clockwise about (100,100) -> (100,300).
    EXPECT_NEAR(list.vertices()[3].position.x, 100.0f, 1e-3f);
    EXPECT_NEAR(list.vertices()[3].position.y, 300.0f, 1e-3f);
    EXPECT_EQ(list.vertices()[3].uv, Vector2(1, 0));
    // The turned quad spans x 0 to 100 and y 100 to 300, so the bounds follow the rotated corners
    // and not the rect passed in.
    const Rect b = list.items()[0].bounds;
    EXPECT_NEAR(b.x, 0.0f, 1e-3f);
    EXPECT_NEAR(b.height, 200.0f, 1e-3f);
}

TEST(DrawList2D, RadialFillCoversItsShareOfTheRect) {
    // The sweep is linear in angle; at multiples of an eighth the covered area share equals the amount.
    struct Case {
        float amount;
        FillOrigin360 origin;
        bool clockwise;
        Vector2 centroidSide;  // sign of the centroid offset from the centre (0 = on the axis)
    };
    const Case cases[] = {
        {0.25f, FillOrigin360::Bottom, true, {-1, -1}},   // down, then round to the left
        {0.25f, FillOrigin360::Bottom, false, {1, -1}},   // down, then round to the right
        {0.5f, FillOrigin360::Top, true, {1, 0}},         // the right half
        {0.5f, FillOrigin360::Left, false, {0, -1}},      // the lower half
        {0.125f, FillOrigin360::Right, false, {1, 1}},
        {0.875f, FillOrigin360::Bottom, true, {0, 0}},  // angles sweep the normalised square
    };
    const Rect r(0, 0, 200, 100);
    for (const Case& k : cases) {
        DrawList2D list;
        list.AddRadialFill(r, Color::white(), nullptr, Rect(0, 0, 1, 1), k.amount, k.origin, k.clockwise);
        Coverage c = CoverageOf(list, list.items()[0]);
        // A quarter of 200 * 100 is 5000 square units, whichever origin and direction are used.
        EXPECT_NEAR(c.area, k.amount * r.width * r.height, 1.0f) << k.amount;
        Vector2 off = c.centroid - r.center();
        for (int axis = 0; axis < 2; ++axis) {
            if (k.centroidSide[axis] == 0) continue;
            // Multiplying by the expected sign turns both directions into one test: the centroid
            // must lie more than one unit to that side.
            EXPECT_GT(off[axis] * k.centroidSide[axis], 1.0f) << "amount " << k.amount << " axis " << axis;
        }
    }
    DrawList2D list;
    // The two limits: amount 0 still records an item but with no indices, and amount 1 fills the
    // whole rect.
    list.AddRadialFill(r, Color::white(), nullptr, Rect(0, 0, 1, 1), 0.0f);
    list.AddRadialFill(r, Color::white(), nullptr, Rect(0, 0, 1, 1), 1.0f);
    EXPECT_EQ(list.items()[0].indexCount, 0u);
    EXPECT_NEAR(CoverageOf(list, list.items()[1]).area, r.width * r.height, 1e-2f);
}

TEST(DrawList2D, ClipRectsNestAndSplitBatches) {
    auto tex = Texture2D::Create(4, 4);
    DrawList2D list;
    list.AddQuad(Rect(0, 0, 10, 10), Color::white(), tex.get());
    list.AddQuad(Rect(20, 0, 10, 10), Color::white(), tex.get());  // same texture, same batch
    list.PushClipRect(Rect(0, 0, 100, 100));
    list.PushClipRect(Rect(50, 50, 100, 100));
    list.AddQuad(Rect(60, 60, 10, 10), Color::white(), tex.get());
    list.AddQuad(Rect(0, 0, 10, 10), Color::white(), tex.get());  // outside the clip: no triangles
    list.PopClipRect();
    list.AddQuad(Rect(0, 0, 10, 10), Color::white());
    list.PopClipRect();
    list.PopClipRect();  // extra pops are harmless

    // The first two quads share a command of 2 * 6 = 12 indices. The quad at 60,60 makes the
    // second, and the untextured one, drawn after a single pop, the third.
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
    EXPECT_TRUE(list.commands()[1].clipped);
    const Rect clip = list.commands()[1].clip;
    EXPECT_FLOAT_EQ(clip.x, 50);
    // The inner rect reaches to 150, but nested clips intersect, so the outer edge at 100 wins.
    EXPECT_FLOAT_EQ(clip.xMax(), 100);
    EXPECT_EQ(list.commands()[2].texture, nullptr);
    EXPECT_FLOAT_EQ(list.commands()[2].clip.width, 100);
    // The quad outside the clip keeps its place in the item list, so item numbers still match the
    // Add calls.
    EXPECT_EQ(list.items()[3].indexCount, 0u);
    EXPECT_FALSE(list.clipping());

    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.vertices().empty());
}

TEST(DrawList2D, SlicedKeepsCornerSizes) {
    auto tex = Texture2D::Create(32, 32);
    DrawList2D list;
    list.AddSliced(Rect(0, 0, 300, 100), Color::white(), tex.get(), Rect(0, 0, 1, 1), Vector4(8, 8, 8, 8), 2.0f);
    // Four columns by four rows of shared corners, row by row: vertices 0 to 3 form the first row.
    ASSERT_EQ(list.vertices().size(), 16u);
    // A border of 8 texels at scale 2 is 16 units wide on screen and 8 / 32 = 0.25 in the texture;
    // on the right it begins at 300 - 16 = 284.
    EXPECT_FLOAT_EQ(list.vertices()[1].position.x, 16.0f);
    EXPECT_FLOAT_EQ(list.vertices()[1].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices()[2].position.x, 284.0f);
    EXPECT_NEAR(CoverageOf(list, list.items()[0]).area, 300.0f * 100.0f, 1e-1f);
    // Too small for the corners: they shrink to fit instead of folding over.
    list.Clear();
    // The corners ask for 2 * 16 = 32 units in a width of 20. Unshrunk columns at 0, 16, 4 and 20
    // would add up to 16 + 12 + 16 = 44 in CoverageOf, so the area check reveals folding.
    list.AddSliced(Rect(0, 0, 20, 100), Color::white(), tex.get(), Rect(0, 0, 1, 1), Vector4(8, 8, 8, 8), 2.0f);
    EXPECT_NEAR(CoverageOf(list, list.items()[0]).area, 20.0f * 100.0f, 1e-1f);
}
