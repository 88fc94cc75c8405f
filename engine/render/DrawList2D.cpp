/*
 * Turns 2D shapes and text into one vertex and index stream, cut into commands by texture, mode
 * and clip, with a parallel list of items for inspection. An Add call opens an item, tests
 * visibility, has Reserve continue or open a command, pushes vertices and triangles, then closes
 * the item with its index count. Reserve must run before the vertices are pushed, because it
 * returns their base index and PushTriangle counts into the last command. The clip stack is read
 * at the time of the call, so later clip changes leave earlier items and commands alone.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
bool Overlaps(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
Rect Bounds(std::span<const Vector2> pts) {
    if (pts.empty()) return {};
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (auto p : pts) {
        x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect IntersectRects(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The item is added even if the caller then draws nothing, so invisible shapes can still be found
// and still use up the pending tag. The returned reference points into items_ and holds only until
// another item is added.
DrawItem2D& DrawList2D::BeginItem(DrawItem2D::Kind kind, const Rect& bounds, Color color, const Texture2D* texture) {
    DrawItem2D& item = items_.emplace_back();
    item.kind = kind;
    item.bounds = bounds;
    item.color = color;
    item.texture = texture;
    if (!clipStack_.empty()) {
        item.clipped = true;
        item.clip = clipStack_.back();
    }
    item.tag = std::move(nextTag_);
    // A moved-from string has an unspecified value, so it is cleared to keep this tag off the next
    // item.
    nextTag_.clear();
    item.firstIndex = static_cast<std::uint32_t>(indices_.size());
    return item;
}

void DrawList2D::EndItem(DrawItem2D& item) {
    item.indexCount = static_cast<std::uint32_t>(indices_.size()) - item.firstIndex;
}

// Only the last command is considered for reuse, since adding to an earlier one would move these
// triangles back in draw order. The threshold counts only for distance fields, so a text outline
// and its fill get separate commands when their thresholds differ.
std::uint32_t DrawList2D::Reserve(const Texture2D* texture, DrawMode2D mode, float threshold) {
    const bool clipped = !clipStack_.empty();
    const Rect clip = clipped ? clipStack_.back() : Rect();
    bool reuse = false;
    if (!commands_.empty()) {
        const DrawCommand2D& last = commands_.back();
        reuse = last.texture == texture && last.mode == mode && last.clipped == clipped &&
                (!clipped || SameRect(last.clip, clip)) &&
                (mode != DrawMode2D::DistanceField || last.threshold == threshold);
    }
    if (!reuse) {
        DrawCommand2D cmd;
        cmd.texture = texture;
        cmd.mode = mode;
        cmd.threshold = threshold;
        cmd.clipped = clipped;
        cmd.clip = clip;
        // Starting at the current end of the indices makes the commands cover consecutive ranges
        // without gaps.
        cmd.firstIndex = static_cast<std::uint32_t>(indices_.size());
        commands_.push_back(cmd);
    }
    return static_cast<std::uint32_t>(vertices_.size());
}

// Needs an existing command, so Reserve has to come first. The indices are absolute positions in
// vertices_, not relative to the command.
void DrawList2D::PushTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    commands_.back().indexCount += 3;
}

void DrawList2D::PushQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, Color32 color,
                          const Texture2D* texture, DrawMode2D mode, float threshold) {
    const std::uint32_t base = Reserve(texture, mode, threshold);
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], color});
    // With base 8 the triangles are 8, 9, 10 and 8, 10, 11, sharing the diagonal from the first
    // corner to the third.
    PushTriangle(base, base + 1, base + 2);
    PushTriangle(base, base + 2, base + 3);
}

void DrawList2D::AddQuad(const Rect& rect, Color color, const Texture2D* texture, const Rect& uv,
                         float rotationDegrees, Vector2 pivot) {
    std::array<Vector2, 4> corners = {Vector2(rect.xMin(), rect.yMin()), Vector2(rect.xMin(), rect.yMax()),
                                      Vector2(rect.xMax(), rect.yMax()), Vector2(rect.xMax(), rect.yMin())};
    if (rotationDegrees != 0) {
        // The pivot is a fraction of the rect: (0.5, 0.5) on a rect at x 100 with width 40 turns
        // about x 120.
        const Vector2 p(rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y);
        const float a = rotationDegrees * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
        for (auto& v : corners) {
            Vector2 d = v - p;
            v = p + Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
    }
    const std::array<Vector2, 4> uvs = {Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMin(), uv.yMax()),
                                        Vector2(uv.xMax(), uv.yMax()), Vector2(uv.xMax(), uv.yMin())};
    // A turned quad can reach outside its rect, so its bounds are taken from the rotated corners;
    // the clip test and ItemsAt both rely on them.
    DrawItem2D& item = BeginItem(DrawItem2D::Kind::Quad, rotationDegrees != 0 ? Bounds(corners) : rect, color, texture);
    if (rect.width != 0 && rect.height != 0 && color.a > 0 &&
        (clipStack_.empty() || Overlaps(item.bounds, clipStack_.back()))) {
        PushQuad(corners, uvs, color, texture);
    }
    EndItem(item);
}

void DrawList2D::AddQuadCorners(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                                Color color, const Texture2D* texture) {
    DrawItem2D& item = BeginItem(DrawItem2D::Kind::Quad, Bounds(corners), color, texture);
    if (color.a > 0 && (clipStack_.empty() || Overlaps(item.bounds, clipStack_.back()))) {
        PushQuad(corners, uvs, color, texture);
    }
    EndItem(item);
}

void DrawList2D::AddPolygon(std::span<const Vector2> points, std::span<const Vector2> uvs, Color color,
                            const Texture2D* texture) {
    DrawItem2D& item = BeginItem(DrawItem2D::Kind::Polygon, Bounds(points), color, texture);
    // With fewer than three points, no alpha, or bounds outside the clip, the item stays in the
    // list with an index count of zero.
    if (points.size() >= 3 && color.a > 0 && (clipStack_.empty() || Overlaps(item.bounds, clipStack_.back()))) {
        const std::uint32_t base = Reserve(texture, DrawMode2D::Textured, 0.5f);
        const Color32 c32 = color;
        for (std::size_t i = 0; i < points.size(); ++i) {
            vertices_.push_back({points[i], i < uvs.size() ? uvs[i] : Vector2(), c32});
        }
        // Five points give the fans 0-1-2, 0-2-3 and 0-3-4, each offset by base.
        for (std::uint32_t i = 1; i + 1 < points.size(); ++i) PushTriangle(base, base + i, base + i + 1);
    }
    EndItem(item);
}

void DrawList2D::AddRadialFill(const Rect& rect, Color color, const Texture2D* texture, const Rect& uv,
                               float amount, FillOrigin360 origin, bool clockwise) {
    amount = Mathf::Clamp01(amount);
    if (amount >= 1.0f) {
        AddQuad(rect, color, texture, uv);
        // AddQuad has just appended exactly one item, so the last one is this fill. Its kind is
        // changed so that full and partial fills are recorded alike.
        items_.back().kind = DrawItem2D::Kind::Polygon;
        return;
    }
    DrawItem2D& item = BeginItem(DrawItem2D::Kind::Polygon, rect, color, texture);
    const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    if (amount > 0 && hw > 0 && hh > 0 && color.a > 0 &&
        (clipStack_.empty() || Overlaps(rect, clipStack_.back()))) {
        const Vector2 c = rect.center();
        static constexpr float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        // The table follows the order of FillOrigin360: bottom, right, top, left. Reordering the
        // enum means reordering the angles.
        const float start = startAngles[static_cast<int>(origin)] * Mathf::Deg2Rad;
        const float sweep = amount * 2.0f * Mathf::PI * (clockwise ? -1.0f : 1.0f);
        // The sweep runs in the rect's normalised square (as a filled image does), so the covered
        // share of the area equals the amount. Corners sit at odd multiples of 45 degrees.
        std::vector<float> angles{0.0f};
        const float q = Mathf::PI * 0.25f;
        const float cornerAngles[4] = {q, 3 * q, -3 * q, -q};
        // Each corner becomes a distance from the start in the direction of the sweep, wrapped to
        // 0..360 degrees, and is kept if it lies strictly inside the sweep. Half a fill clockwise
        // from the bottom keeps 45 and 135, so the rim is 0, 45, 135, 180. Without these points
        // the outline would cut straight across the rect's corners.
        for (float ca : cornerAngles) {
            float d = ca - start;
            if (clockwise) d = -d;
            d = std::fmod(d, 2.0f * Mathf::PI);
            if (d < 0) d += 2.0f * Mathf::PI;
            if (d > 0 && d < std::fabs(sweep)) angles.push_back(d);
        }
        angles.push_back(std::fabs(sweep));
        // The corners were collected in a fixed order, not in sweep order, and the fan needs
        // neighbouring rim points next to each other.
        std::sort(angles.begin(), angles.end());
        auto edgePoint = [&](float a) {
            const float t = start + (clockwise ? -a : a);
            const float dx = std::cos(t), dy = std::sin(t);
            // Stretches the direction until its larger component is 1, which puts it on the edge
            // of the square. At 45 degrees both are about 0.707, k is about 1.414, and the point
            // lands on the corner.
            const float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
            return Vector2(c.x + dx * k * hw, c.y + dy * k * hh);
        };
        auto uvOf = [&](Vector2 p) {
            return Vector2(uv.x + (p.x - rect.x) / rect.width * uv.width, uv.y + (p.y - rect.y) / rect.height * uv.height);
        };
        const std::uint32_t base = Reserve(texture, DrawMode2D::Textured, 0.5f);
        const Color32 c32 = color;
        // The centre takes the base index, so rim point i, counted from 1, sits at base + i.
        vertices_.push_back({c, uvOf(c), c32});
        for (float a : angles) {
            Vector2 p = edgePoint(a);
            vertices_.push_back({p, uvOf(p), c32});
        }
        const auto rim = static_cast<std::uint32_t>(angles.size());
        for (std::uint32_t i = 1; i < rim; ++i) PushTriangle(base, base + i, base + i + 1);
    }
    EndItem(item);
}

void DrawList2D::AddSliced(const Rect& rect, Color color, const Texture2D* texture, const Rect& uv,
                           Vector4 border, float borderScale) {
    // Without a texture the size counts as 1, so the uv divisions below stay defined.
    const float tw = texture ? static_cast<float>(texture->width()) : 1.0f;
    const float th = texture ? static_cast<float>(texture->height()) : 1.0f;
    // Border in screen pixels (x left, y bottom, z right, w top) and in uv units.
    float l = border.x * borderScale, b = border.y * borderScale, r = border.z * borderScale, t = border.w * borderScale;
    if (l + r > rect.width || b + t > rect.height || (l <= 0 && b <= 0 && r <= 0 && t <= 0)) {
        // Corners do not fit: shrink them evenly so the shape still reads.
        const float fx = l + r > 0 ? std::min(1.0f, rect.width / (l + r)) : 1.0f;
        const float fy = b + t > 0 ? std::min(1.0f, rect.height / (b + t)) : 1.0f;
        // One factor for both axes keeps the corners' proportions. Borders of 30 on every side in
        // a 40 by 100 rect give 40 / 60 across and 1 down, so all four shrink to 20. If nothing is
        // left, a plain quad is drawn.
        const float f = std::min(fx, fy);
        l *= f; r *= f; b *= f; t *= f;
        if (l <= 0 && b <= 0 && r <= 0 && t <= 0) {
            AddQuad(rect, color, texture, uv);
            return;
        }
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + b, rect.yMax() - t, rect.yMax()};
    // The uv cuts use the unscaled border, so shrinking or scaling the corners changes their size
    // on screen but not which texels they show. A border of 16 on a 64-texel texture cuts at 0.25.
    const float us[4] = {uv.xMin(), uv.xMin() + border.x / tw, uv.xMax() - border.z / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + border.y / th, uv.yMax() - border.w / th, uv.yMax()};
    DrawItem2D& item = BeginItem(DrawItem2D::Kind::Quad, rect, color, texture);
    if (color.a > 0 && rect.width > 0 && rect.height > 0 &&
        (clipStack_.empty() || Overlaps(rect, clipStack_.back()))) {
        const std::uint32_t base = Reserve(texture, DrawMode2D::Textured, 0.5f);
        const Color32 c32 = color;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) vertices_.push_back({Vector2(xs[x], ys[y]), Vector2(us[x], vs[y]), c32});
        }
        for (std::uint32_t y = 0; y < 3; ++y) {
            for (std::uint32_t x = 0; x < 3; ++x) {
                // Vertices lie in rows of four from the bottom up, so i + 4 is directly above i.
                // The middle cell starts at base + 5 and uses 5, 9, 10 and 5, 10, 6.
                const std::uint32_t i = base + y * 4 + x;
                PushTriangle(i, i + 4, i + 5);
                PushTriangle(i, i + 5, i + 1);
            }
        }
    }
    EndItem(item);
}

void DrawList2D::AddText(const Font& font, std::string_view utf8, const Rect& rect, float sizePx, Color color,
                         TextAnchor alignment, const TextOptions& options) {
    DrawItem2D& itemRef = BeginItem(DrawItem2D::Kind::Text, rect, color, nullptr);
    itemRef.text = std::string(utf8);
    itemRef.size = sizePx;
    itemRef.alignment = alignment;
    // The index finds the item again after the glyphs are pushed, without depending on the
    // reference.
    const std::size_t itemIndex = items_.size() - 1;
    if (sizePx <= 0 || utf8.empty() || color.a <= 0 ||
        (!clipStack_.empty() && !Overlaps(rect, clipStack_.back()) && !options.clipToRect)) {
        EndItem(items_[itemIndex]);
        return;
    }
    // The clip goes on before any glyph is pushed, because Reserve copies the current clip into
    // the commands.
    if (options.clipToRect) PushClipRect(rect);
    const TextLayout layout = font.Layout(utf8, sizePx, options.wrap ? rect.width : 0, options.lineSpacing);
    const float scale = sizePx / Font::kBaseSize;
    const float blockH = layout.size.y;
    float top = rect.yMax();
    // For a rect from y 0 to 100 and a block 40 high, the top is 100 for the upper band, 70 for
    // the middle and 40 for the lower.
    switch (VerticalBand(alignment)) {
        case 1: top = rect.center().y + blockH * 0.5f; break;
        case 2: top = rect.yMin() + blockH; break;
        default: break;
    }
    const float glyphBox = font.Ascent(sizePx) + font.Descent(sizePx);
    // Extra line height is split evenly above and below the glyphs: ascent 30, descent 10 and
    // advance 50 put the baseline 35 below the top of the line.
    const float baselineDrop = font.Ascent(sizePx) + (layout.lineAdvance - glyphBox) * 0.5f;

    auto emit = [&](Color c, float threshold) {
        const Color32 c32 = c;
        for (std::size_t li = 0; li < layout.lines.size(); ++li) {
            const TextLine& line = layout.lines[li];
            float x = rect.xMin();
            if (HorizontalBand(alignment) == 1) x = rect.center().x - line.width * 0.5f;
            else if (HorizontalBand(alignment) == 2) x = rect.xMax() - line.width;
            const float baseline = top - static_cast<float>(li) * layout.lineAdvance - baselineDrop;
            // Starting each line at zero prevents kerning against the last character of the line
            // before.
            char32_t prev = 0;
            for (char32_t cp : line.text) {
                if (prev) x += font.Kerning(prev, cp) * scale;
                const Font::Glyph& g = font.GetGlyph(cp);
                // A glyph without an atlas page draws nothing but still advances the pen, so
                // following characters keep their place.
                if (g.page >= 0) {
                    const Texture2D* page = font.pages()[static_cast<std::size_t>(g.page)].get();
                    const float x0 = x + g.x0 * scale, x1 = x + g.x1 * scale;
                    const float y0 = baseline + g.y0 * scale, y1 = baseline + g.y1 * scale;
                    PushQuad({Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)},
                             {Vector2(g.uv.xMin(), g.uv.yMin()), Vector2(g.uv.xMin(), g.uv.yMax()),
                              Vector2(g.uv.xMax(), g.uv.yMax()), Vector2(g.uv.xMax(), g.uv.yMin())},
                             c32, page, DrawMode2D::DistanceField, threshold);
                }
                x += g.advance * scale;
                prev = cp;
            }
        }
    };
    // The outline goes first because later triangles cover earlier ones.
    if (options.outlineWidth > 0 && options.outlineColor.a > 0) {
        emit(options.outlineColor, Font::OutlineThreshold(options.outlineWidth, sizePx));
    }
    emit(color, Font::kEdge);
    // Popping must come before the item's clip is set, so that the top of the stack is the outer
    // clip again.
    if (options.clipToRect) PopClipRect();
    DrawItem2D& item = items_[itemIndex];
    if (options.clipToRect) {
        item.clipped = true;
        item.clip = clipStack_.empty() ? rect : IntersectRects(rect, clipStack_.back());
    }
    EndItem(item);
}

void DrawList2D::PushClipRect(const Rect& rect) {
    // The top of the stack is already the intersection of all the clips around it, so one more
    // intersection is enough.
    clipStack_.push_back(clipStack_.empty() ? rect : IntersectRects(rect, clipStack_.back()));
}

void DrawList2D::PopClipRect() {
    // A pop without a matching push has no effect.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

// Also drops open clips and a pending tag, so neither carries over into the next list. Item
// pointers obtained earlier become invalid.
void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    items_.clear();
    clipStack_.clear();
    nextTag_.clear();
}

const DrawItem2D* DrawList2D::FindText(std::string_view text) const {
    for (const auto& item : items_) {
        if (item.kind == DrawItem2D::Kind::Text && item.text == text) return &item;
    }
    return nullptr;
}

// The pointers refer to items_ itself, so use them before the list is added to or cleared.
std::vector<const DrawItem2D*> DrawList2D::ItemsAt(Vector2 point) const {
    std::vector<const DrawItem2D*> out;
    for (const auto& item : items_) {
        if (item.bounds.Contains(point)) out.push_back(&item);
    }
    return out;
}

}  // namespace engine
