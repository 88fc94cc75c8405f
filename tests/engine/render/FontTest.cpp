/*
 * Checks how text is measured, wrapped, decoded from UTF-8 and turned into quads in a 2D draw
 * list. The tests share the default font and compare sizes with each other or with loose ranges,
 * so few of them depend on exact glyph metrics. Placement and outline tests add text to a draw
 * list, then read back its vertices, commands and items.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"

using namespace engine;

TEST(Font, MeasuresLinesAndWraps) {
    const Font& f = *Font::Default();
    const Vector2 one = f.Measure("Hello", 40);
    EXPECT_GT(one.x, 60);
    EXPECT_LT(one.x, 160);
    EXPECT_NEAR(one.y, f.LineHeight(40), 1e-3f);
    // Width grows in proportion to font size, so going from 40 to 80 must double it.
    EXPECT_NEAR(f.Measure("Hello", 80).x, one.x * 2, 1e-2f);

    const Vector2 two = f.Measure("Hello\nHello", 40);
    EXPECT_NEAR(two.x, one.x, 1e-3f);
    EXPECT_NEAR(two.y, 2 * one.y, 1e-3f);

    // The limit is taken from the measured width of "Hello" rather than a fixed number. The first
    // line must come out as "one two", without the space at which it was broken.
    TextLayout wrapped = f.Layout("one two three four", 40, one.x * 1.6f);
    ASSERT_GE(wrapped.lines.size(), 2u);
    for (auto& l : wrapped.lines) EXPECT_LE(l.width, one.x * 1.6f + 1e-3f);
    EXPECT_EQ(wrapped.lines[0].text, U"one two");

    // A word longer than the line breaks between letters rather than running out.
    TextLayout longWord = f.Layout("abcdefghijklmnop", 40, 100);
    EXPECT_GT(longWord.lines.size(), 2u);
    for (auto& l : longWord.lines) EXPECT_LE(l.width, 100.0f);

    EXPECT_EQ(f.Measure("", 40).x, 0.0f);
}

TEST(Font, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    // The last input is written as two literals because b is a hex digit and would otherwise be
    // read as part of the \xFF escape.
    const Case cases[] = {
        {"A\xC3\xA9", U"A\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xC3", U"\uFFFD"},              // truncated
        {"\xC0\xAF", U"\uFFFD"},          // overlong
        {"\xED\xA0\x80", U"\uFFFD"},      // surrogate
        {"\xFF" "b", U"\uFFFDb"},
    };
    for (const Case& c : cases) {
        std::u32string got;
        // The loop has no increment of its own: NextCodePoint moves i forward. It must do so on
        // malformed bytes too, or this would never end.
        for (std::size_t i = 0; i < c.bytes.size();) got += Font::NextCodePoint(c.bytes, i);
        EXPECT_EQ(got, c.expected);
    }
    // Glyphs outside the pre-baked ASCII set are baked on first use.
    const Font::Glyph& e = Font::Default()->GetGlyph(U'\u00E9');
    EXPECT_GE(e.page, 0);
    EXPECT_GT(e.advance, 0);
}

TEST(Font, TextIsPlacedByAlignment) {
    const Font& f = *Font::Default();
    const Rect r(100, 100, 600, 300);
    struct Case {
        TextAnchor anchor;
        float expectLeft, expectRight;  // NaN: not checked
    };
    // Bounding box of every vertex in the list. The start values are inverted so that the first
    // vertex replaces them all, which means the list must not be empty.
    auto glyphSpan = [](const DrawList2D& l) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& v : l.vertices()) {
            x0 = std::min(x0, v.position.x); x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y); y1 = std::max(y1, v.position.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    };
    const float pad = Font::kSpread * 60 / Font::kBaseSize + 4;  // glyph quads carry the field's margin
    DrawList2D list;
    list.AddText(f, "Wobbet", r, 60, Color::white(), TextAnchor::UpperLeft);
    Rect s = glyphSpan(list);
    EXPECT_NEAR(s.xMin(), r.xMin(), pad);
    // Letter tops sit somewhat below the ascent line, so the text may fall short of the top edge
    // by more than it may pass it. The next check holds the upper side to the plain margin.
    EXPECT_NEAR(s.yMax(), r.yMax(), pad + f.Ascent(60) * 0.3f);
    EXPECT_LT(s.yMax(), r.yMax() + pad);

    // Without clearing, the span would also cover the text placed before.
    list.Clear();
    list.AddText(f, "Wobbet", r, 60, Color::white(), TextAnchor::LowerRight);
    s = glyphSpan(list);
    EXPECT_NEAR(s.xMax(), r.xMax(), pad);
    EXPECT_GT(s.yMin(), r.yMin() - pad);
    EXPECT_LT(s.yMin(), r.yMin() + pad);

    list.Clear();
    list.AddText(f, "Wobbet", r, 60, Color::white(), TextAnchor::MiddleCenter);
    s = glyphSpan(list);
    EXPECT_NEAR(s.center().x, r.center().x, 3.0f);
    EXPECT_NEAR(s.center().y, r.center().y, 60 * 0.15f);
    ASSERT_NE(list.FindText("Wobbet"), nullptr);
    EXPECT_EQ(list.FindText("Wobbet")->size, 60);
    EXPECT_EQ(list.commands().back().mode, DrawMode2D::DistanceField);
}

TEST(Font, OutlineDrawsBehindTheGlyphs) {
    DrawList2D list;
    TextOptions o;
    o.outlineWidth = 3;
    o.outlineColor = Color::black();
    list.AddText(*Font::Default(), "Hi", Rect(0, 0, 400, 100), 50, Color::white(), TextAnchor::MiddleCenter, o);
    // Commands are drawn in order, so the outline has to come first. Its lower threshold takes in
    // more of the distance field around each letter, which makes the shape wider.
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_LT(list.commands()[0].threshold, Font::kEdge);
    EXPECT_EQ(list.vertices()[0].color, Color32(0, 0, 0, 255));
    EXPECT_FLOAT_EQ(list.commands()[1].threshold, Font::kEdge);
    // Outline and glyphs count as a single item, whose index range spans both commands.
    EXPECT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].indexCount, list.indices().size());
}

TEST(Font, MissingFileIsAClearError) {
    try {
        Font::Load("/nonexistent/font.ttf");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
    }
}
