/*
 * Draws the party tools' pictures in code, texel by texel, and hands them out as shared sprites.
 * Most shapes are signed distance fields: a distance becomes an anti-aliased coverage, and
 * coloured layers are blended from back to front into a texture, which is then named and wrapped.
 * Each picture is drawn on first request and kept for the life of the program, in a static, a map
 * or a small array. The maps and the array are filled without a lock, so requests should come from
 * one thread. Coordinates have y pointing up, and wheel angles run clockwise from the top. The
 * wheel's drawing and its hit test share one angle formula and must change together.
 */
#include "content/prefabs/PartyArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string_view>

#include "engine/math/Mathf.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/PartyTools/PartyColors.h"

namespace content {

namespace {
using engine::Color;
using engine::Mathf;
using engine::Vector2;

constexpr float kPi = std::numbers::pi_v<float>;

// ---- signed distances (negative inside) in whatever unit the caller uses.
float Circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }
// The band covers r ± halfWidth: a radius of 113 with a half width of 13 fills the distances from
// 100 to 126.
float RingField(Vector2 p, Vector2 c, float r, float halfWidth) { return std::fabs((p - c).magnitude() - r) - halfWidth; }
// A line with round ends of radius r. The projection of p on the line is clamped to 0..1, so
// beyond an end the distance is measured to that end point. The points a and b must differ, or the
// division is by zero.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
    return (pa - ba * h).magnitude() - r;
}
/// Exact distance to a simple polygon.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    // Holds the smallest squared distance so far, so a single square root is needed at the end.
    // The list must not be empty, and neighbouring points must differ, since each edge's squared
    // length is a divisor.
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
        d = std::min(d, Vector2::Dot(b, b));
        // Even-odd test: the sign flips for each edge that crosses p's height to the right of p,
        // so either winding works. Taking >= at one end and < at the other counts a corner lying
        // exactly at p's height once rather than twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Corners alternate between the outer and inner radius, anticlockwise from straight up. Five
// points give ten corners 36 degrees apart. `turn` is in radians, and a positive value tilts the
// star anticlockwise.
std::vector<Vector2> StarPoints(Vector2 c, float outer, float inner, int points, float turn = 0) {
    std::vector<Vector2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi * 0.5f + turn + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 ? inner : outer;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}
/// Coverage of a shape whose distance is `d` texels (anti-aliased over one texel).
float Cover(float d) { return Mathf::Clamp01(0.5f - d); }

/// `src` over `dst` with `cover` (straight alpha).
Color Over(Color dst, Color src, float cover) {
    const float a = src.a * Mathf::Clamp01(cover);
    const float outA = a + dst.a * (1 - a);
    // Both layers are fully transparent here, and the mix below would divide by zero.
    if (outA <= 0) return Color(0, 0, 0, 0);
    // Straight alpha needs each colour weighted by its share of the result. A half-opaque source
    // over a half-opaque destination gives an alpha of 0.75, made of two thirds source and one
    // third destination.
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    return Color(mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA);
}

Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// The name is set while the texture is still held here, as the next step moves it into the sprite.
// `pixelsPerUnit` fixes the world size: 256 texels at 64 per unit are 4 units wide.
std::shared_ptr<engine::Sprite> Named(std::shared_ptr<engine::Texture2D> t, const std::string& name,
                                      float pixelsPerUnit = 100.0f) {
    t->name = name;
    return engine::Sprite::Create(std::move(t), engine::Rect(), {0.5f, 0.5f}, pixelsPerUnit, name);
}

/// A white picture of `size` texels square from a distance field in texels, centre at the middle.
std::shared_ptr<engine::Texture2D> WhiteShape(int size, const std::function<float(Vector2)>& field,
                                              const std::function<Color(Vector2)>& tint = {}) {
    const float h = static_cast<float>(size) * 0.5f;
    return engine::Texture2D::Generate(size, size, [&](int x, int y) {
        // Adding a half samples the centre of the texel, which keeps the picture symmetrical about
        // the origin for an even size.
        const Vector2 p(static_cast<float>(x) + 0.5f - h, static_cast<float>(y) + 0.5f - h);
        Color c = tint ? tint(p) : Color::white();
        // The coverage multiplies the tint's own alpha, so a translucent tint stays translucent
        // inside the shape.
        c.a *= Cover(field(p));
        return c;
    });
}

/// Writes `text` into `tex`, centred at `centre` (texels), its baseline turned `angle` degrees
/// clockwise from horizontal, `sizePx` texels tall, with an outline of `outlinePx`.
void StampText(engine::Texture2D& tex, const engine::Font& font, std::string_view text, Vector2 centre, float angle,
               float sizePx, Color fill, Color outline, float outlinePx) {
    // Glyph boxes, kerning and advances are stored for the font's base size, and this factor
    // brings them to texels.
    const float scale = sizePx / engine::Font::kBaseSize;
    const float rad = angle * Mathf::Deg2Rad;
    const Vector2 along(std::cos(rad), -std::sin(rad));  // baseline direction
    // The two axes are perpendicular unit vectors. At 90 degrees `along` is (0, -1), so the text
    // runs downwards, and `up` is (1, 0).
    const Vector2 up(std::sin(rad), std::cos(rad));      // glyph up
    const float width = font.Measure(text, sizePx).x;
    // The pen starts so that the line's box is centred at `centre`.
    const float baselineDrop = (font.Ascent(sizePx) - font.Descent(sizePx)) * 0.5f;
    // From the centre the pen goes back half the width and down to the baseline. With an ascent of
    // 80 and a descent of 20, the baseline lies 30 below the middle of the line.
    const Vector2 pen0 = centre - along * (width * 0.5f) - up * baselineDrop;
    const float fillAt = engine::Font::kEdge;
    const float outlineAt = engine::Font::OutlineThreshold(outlinePx, sizePx);
    // Half the width of the soft edge, in field units. Larger text spreads the field over more
    // texels, so the range shrinks with scale; the floor of 0.004 keeps it from collapsing to
    // nothing.
    const float w = std::max(0.7f * (16.0f / 255.0f) / scale, 0.004f);  // SDF alpha per texel
    const auto& pages = font.pages();

    float x = 0;
    char32_t prev = 0;
    // There is no increment because NextCodePoint moves `i` past the bytes it reads, so text is
    // walked by code point and not by byte.
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = engine::Font::NextCodePoint(text, i);
        if (prev) x += font.Kerning(prev, cp) * scale;
        const engine::Font::Glyph& g = font.GetGlyph(cp);
        prev = cp;
        // A glyph without a valid atlas page draws nothing, but the pen still moves on by its
        // advance below.
        if (g.page >= 0 && static_cast<std::size_t>(g.page) < font.pages().size()) {
            const engine::Texture2D& atlas = *pages[static_cast<std::size_t>(g.page)];
            const float gx0 = x + g.x0 * scale, gx1 = x + g.x1 * scale, gy0 = g.y0 * scale, gy1 = g.y1 * scale;
            // Bounds of the turned glyph box in the texture.
            float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
            for (float gx : {gx0, gx1})
                for (float gy : {gy0, gy1}) {
                    const Vector2 q = pen0 + along * gx + up * gy;
                    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
                    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
                }
            // The scanned box is widened by one texel for rounding and clamped to the texture, so
            // text that crosses the border is cut off instead of written outside it.
            for (int ty = std::max(0, static_cast<int>(minY) - 1); ty <= std::min(tex.height() - 1, static_cast<int>(maxY) + 1); ++ty)
                for (int tx = std::max(0, static_cast<int>(minX) - 1); tx <= std::min(tex.width() - 1, static_cast<int>(maxX) + 1); ++tx) {
                    const Vector2 d = Vector2(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f) - pen0;
                    // Projecting on the two axes undoes the turn and gives the texel's place in
                    // the upright line. The turned box does not fill its bounds, so texels outside
                    // the glyph's own box are skipped next.
                    const float lx = Vector2::Dot(d, along), ly = Vector2::Dot(d, up);
                    if (lx < gx0 || lx > gx1 || ly < gy0 || ly > gy1) continue;
                    const float u = g.uv.x + (lx - gx0) / (gx1 - gx0) * g.uv.width;
                    const float v = g.uv.y + (ly - gy0) / (gy1 - gy0) * g.uv.height;
                    const float sdf = atlas.GetPixelBilinear(u, v).a;
                    const float edge = Mathf::SmoothStep(0, 1, Mathf::InverseLerp(outlineAt - w, outlineAt + w, sdf));
                    const float body = Mathf::SmoothStep(0, 1, Mathf::InverseLerp(fillAt - w, fillAt + w, sdf));
                    if (edge <= 0 && body <= 0) continue;
                    // Blending with what is already there, rather than replacing it, keeps the
                    // wheel beneath and any neighbouring glyph whose box overlaps. The outline
                    // goes first, so the fill covers it inside the letter.
                    Color c = tex.GetPixel(tx, ty);
                    c = Over(c, outline, edge);
                    c = Over(c, fill, body);
                    // Changes the texture's pixels without calling Apply; the caller does that
                    // once after its last text.
                    tex.SetPixel(tx, ty, c);
                }
        }
        x += g.advance * scale;
    }
}

/// A white 256 × 256 picture whose alpha is `alpha(r)`, r the distance from the centre (1 at the edge).
template <class Alpha>
std::shared_ptr<engine::Texture2D> RadialAlpha(Alpha alpha) {
    return engine::Texture2D::Generate(256, 256, [&](int x, int y) {
        // Maps texel centres to about -0.996..0.996. In the corners r reaches about 1.41, so
        // `alpha` must also give a sensible value beyond 1.
        const float dx = (static_cast<float>(x) + 0.5f) / 128 - 1;
        const float dy = (static_cast<float>(y) + 0.5f) / 128 - 1;
        return Color(1, 1, 1, alpha(std::sqrt(dx * dx + dy * dy)));
    });
}

// The wheel's geometry in texels of a 1024 picture (scaled for other sizes).
constexpr float kRimOuter = 508, kRimInner = 470, kRimLine = 462, kHub = 74, kHubCore = 42, kStud = 489;

}  // namespace

std::shared_ptr<engine::Sprite> PartyArt::Glow() {
    static const auto s = Named(RadialAlpha([](float r) {
                                    // The reversed bounds make the ramp fall outwards: full
                                    // strength up to r = 0.45, nothing from 1.0. Halfway, at r =
                                    // 0.725, the alpha is 0.55 × 0.5 = 0.275.
                                    return 0.55f * Mathf::SmoothStep(0, 1, Mathf::InverseLerp(1.0f, 0.45f, r));
                                }),
                                "PartyGlow");
    return s;
}

std::shared_ptr<engine::Sprite> PartyArt::Aura() {
    static const auto s = Named(RadialAlpha([](float r) {
                                    // Two ramps multiplied give a soft ring: empty inside 0.30, at
                                    // its full 0.7 between 0.45 and 0.5, then fading to nothing at
                                    // 1.0.
                                    const float out = Mathf::SmoothStep(0, 1, Mathf::InverseLerp(1.0f, 0.5f, r));
                                    const float in = Mathf::SmoothStep(0, 1, Mathf::InverseLerp(0.30f, 0.45f, r));
                                    return 0.7f * out * in;
                                }),
                                "PartyAura");
    return s;
}

std::shared_ptr<engine::Sprite> PartyArt::Disc() {
    // A radius of 126 in a half width of 128 leaves two clear texels, so the soft edge is not cut.
    // Both rings end at 126 too and line up with the disc at equal size.
    static const auto s = Named(WhiteShape(256, [](Vector2 p) { return Circle(p, {0, 0}, 126); }), "PartyDisc");
    return s;
}

std::shared_ptr<engine::Sprite> PartyArt::Ring() {
    static const auto s = Named(WhiteShape(256, [](Vector2 p) { return RingField(p, {0, 0}, 113, 13); }), "PartyRing");
    return s;
}

std::shared_ptr<engine::Sprite> PartyArt::ThinRing() {
    static const auto s = Named(WhiteShape(256, [](Vector2 p) { return RingField(p, {0, 0}, 121, 5); }), "PartyThinRing");
    return s;
}

std::shared_ptr<engine::Sprite> PartyArt::OutDisc() {
    static const auto s = Named(WhiteShape(256, [](Vector2 p) { return Circle(p, {0, 0}, 126); },
                                           [](Vector2 p) {
                                               // The smaller of two distances is the union of the
                                               // shapes, here two crossing strokes. Their coverage
                                               // picks between mid grey and the darker cross. These
                                               // colours are part of the picture, unlike the white
                                               // shapes meant for tinting.
                                               const float cross = std::min(Segment(p, {-48, -48}, {48, 48}, 13),
                                                                            Segment(p, {-48, 48}, {48, -48}, 13));
                                               const float k = Mathf::Lerp(0.42f, 0.16f, Cover(cross));
                                               return Color(k, k, k, 0.92f);
                                           }),
                                "PartyOutDisc");
    return s;
}

std::shared_ptr<engine::Sprite> PartyArt::Star() {
    // Subtracting 4 from the distance grows the star by 4 texels and rounds its tips. The centre
    // sits 6 low because a five-pointed star reaches further up than down: it spans about -107 to
    // 118 instead of -101 to 124.
    static const auto s =
        Named(WhiteShape(256, [](Vector2 p) { return Polygon(p, StarPoints({0, -6}, 120, 50, 5)) - 4; }), "PartyStar");
    return s;
}

std::shared_ptr<engine::Sprite> PartyArt::Backdrop(Color bottom, Color top, const std::string& name, float bubbles) {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    // The name alone is the key. A later call with the same name but other colours or another
    // `bubbles` gets the first picture back, so each look needs its own name.
    auto& s = cache[name];
    if (s) return s;
    // A small 9:16 picture, enough for a soft gradient that is stretched over the screen.
    constexpr int w = 270, h = 480;
    struct Bubble {
        float x, y, r, a;
    };
    // Centre x and y, radius and opacity, in texels. Several circles cross the border on purpose
    // of their positions and show as partial discs.
    const Bubble spots[] = {{30, 420, 70, 0.07f}, {250, 350, 46, 0.06f}, {220, 70, 80, 0.06f}, {20, 170, 38, 0.05f},
                              {150, 240, 20, 0.04f}, {245, 205, 16, 0.05f}, {95, 30, 28, 0.05f}, {170, 465, 26, 0.06f}};
    auto t = engine::Texture2D::Generate(w, h, [&](int x, int y) {
        // Dividing by h - 1 lets the last row reach exactly `top`.
        Color c = Color::Lerp(bottom, top, static_cast<float>(y) / static_cast<float>(h - 1));
        for (const Bubble& b : spots) {
            const float d = Vector2(static_cast<float>(x) - b.x, static_cast<float>(y) - b.y).magnitude() - b.r;
            // `bubbles` scales every spot's opacity, so 0 leaves the plain gradient.
            c = Color::Lerp(c, Color::white(), Cover(d) * b.a * bubbles);
        }
        return c;
    });
    s = Named(std::move(t), name);
    return s;
}

// Takes a point in picture coordinates from 0 to 1 with the centre at 0.5. Points on the hub or
// outside the sectors give -1, which callers must handle before using the result as an index.
int PartyArt::WheelSectorAt(Vector2 uv, int sectors) {
    sectors = std::max(1, sectors);
    const Vector2 d(uv.x - 0.5f, uv.y - 0.5f);
    const float r = d.magnitude();
    if (r >= kSectorRadius || r <= kHub / 1024.0f) return -1;
    // Clockwise from the top, in degrees.
    float a = std::atan2(d.x, d.y) * Mathf::Rad2Deg;
    if (a < 0) a += 360;
    const float sector = 360.0f / static_cast<float>(sectors);
    // Sector 0 is centred on the top, hence the half sector added. With eight sectors of 45
    // degrees, 30 gives 1.17 and so sector 1, while 350 gives 8.28, which the remainder wraps back
    // to sector 0.
    return static_cast<int>(std::floor((a + sector * 0.5f) / sector)) % sectors;
}

std::vector<Color> PartyArt::WheelColors(const std::vector<Color>& base, int n) {
    // The given palette is used when the count is exactly kWheelSectors and there are enough
    // colours; otherwise `base` is ignored.
    if (n == kWheelSectors && static_cast<int>(base.size()) >= n) return {base.begin(), base.begin() + n};
    std::vector<Color> out;
    for (int i = 0; i < n; ++i) {
        const float hue = static_cast<float>(i) / static_cast<float>(std::max(1, n));
        // Neighbours differ in brightness and saturation as well as hue, which keeps them apart
        // when many sectors bring the hues close together.
        const float v = (i % 2 == 0) ? 0.97f : 0.80f, sat = (i % 2 == 0) ? 0.68f : 0.78f;
        out.push_back(PartyColors::Hsv(hue, sat, v));
    }
    return out;
}

std::shared_ptr<engine::Sprite> PartyArt::Wheel(const std::vector<std::string>& labels, const std::vector<Color>& colors,
                                                int size, int sectors, bool numbered) {
    // Both limits are applied before the key is built, so out-of-range requests share the entry of
    // the value they are clamped to. At least one sector also keeps the angle division valid.
    size = std::max(64, size);
    sectors = std::clamp(sectors, 1, 360);
    // Drawing takes a good tenth of a second: each set of labels and colours is drawn once.
    std::string key = std::to_string(size) + '/' + std::to_string(sectors) + (numbered ? "#" : "");
    // The control characters mark where each entry starts. Without them the labels "ab", "c" and
    // "a", "bc" would make the same key and share one picture.
    for (const std::string& label : labels) key += '\x1f' + label;
    for (const Color& c : colors)
        key += '\x1e' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + ',' + std::to_string(c.a);
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const float k = static_cast<float>(size) / 1024.0f;
    const float h = static_cast<float>(size) * 0.5f;
    const float sector = 360.0f / static_cast<float>(sectors);
    // Counts the entries that have both a label and a colour. Sectors past it repeat entry 0: with
    // three pairs on eight sectors, sectors 3 to 7 look like the first. Without labels it is still
    // 1, so the whole wheel takes the first colour.
    const int shown = std::max(1, static_cast<int>(std::min(labels.size(), colors.size())));
    auto colorOf = [&](int s) {
        if (colors.empty()) return Color(0.8f, 0.8f, 0.8f, 1);
        return colors[static_cast<size_t>(s < shown ? s : 0)];
    };
    const Color rim(0.22f, 0.15f, 0.44f, 1), rimLight(0.36f, 0.27f, 0.66f, 1), gold(1.0f, 0.80f, 0.26f, 1);

    auto tex = engine::Texture2D::Generate(size, size, [&](int x, int y) {
        const Vector2 p(static_cast<float>(x) + 0.5f - h, static_cast<float>(y) + 0.5f - h);
        const float r = p.magnitude();
        float a = std::atan2(p.x, p.y) * Mathf::Rad2Deg;  // clockwise from the top
        if (a < 0) a += 360;
        // The same rounding as in WheelSectorAt, so the sector reported for a point is the one
        // painted there.
        const int s = static_cast<int>(std::floor((a + sector * 0.5f) / sector)) % sectors;

        Color c(0, 0, 0, 0);
        // Rim with a light upper edge.
        const float lit = 0.5f + 0.5f * (p.y / std::max(r, 1.0f));
        // The layers rely on their order: each smaller disc covers the middle of the one before,
        // leaving just a ring of it visible.
        c = Over(c, Color::Lerp(rim, rimLight, lit * 0.6f), Cover(r - kRimOuter * k));
        // Studs on the sector boundaries.
        const float boundary = std::round((a - sector * 0.5f) / sector) * sector + sector * 0.5f;
        // `boundary` is the sector edge nearest to this texel. With eight sectors, 30 degrees
        // gives 22.5 and 350 gives 337.5. Testing that one stud is enough, whatever the number of
        // sectors.
        const float br = boundary * Mathf::Deg2Rad;
        const Vector2 stud(std::sin(br) * kStud * k, std::cos(br) * kStud * k);
        c = Over(c, gold, Cover(Circle(p, stud, 9.5f * k)));
        c = Over(c, Color(1, 0.95f, 0.75f, 1), Cover(Circle(p, stud + Vector2(-2.5f, 2.5f) * k, 3.5f * k)));
        // White line inside the rim, then the sectors.
        c = Over(c, Color::white(), Cover(r - kRimInner * k));
        Color face = colorOf(s);
        // A little lighter towards the hub.
        face = Color::Lerp(face, Color::white(), 0.18f * Mathf::Clamp01(1 - r / (kRimLine * k)));
        c = Over(c, face, Cover(r - kRimLine * k));
        // Separators along the sector boundaries.
        const float off = std::fabs(Mathf::DeltaAngle(a, boundary)) * Mathf::Deg2Rad;
        // r × sin(angle) is the distance to the boundary line, so the separator keeps one width
        // from hub to rim instead of widening like a wedge. The angle stops at 90 degrees because
        // the sine falls again after that: a wheel with one sector would otherwise get a second
        // line opposite its boundary.
        const float line = r * std::sin(std::min(off, kPi * 0.5f)) - 2.2f * k;
        if (r < kRimLine * k) c = Over(c, Color(1, 1, 1, 0.9f), Cover(line));
        // The hub.
        c = Over(c, Color(0.16f, 0.13f, 0.35f, 0.25f), Cover(r - (kHub + 6) * k));
        c = Over(c, Color::white(), Cover(r - kHub * k));
        c = Over(c, gold, Cover(r - kHubCore * k));
        c = Over(c, Color(1, 0.93f, 0.66f, 1), Cover(Circle(p, Vector2(-10, 12) * k, 12 * k)));
        return c;
    });

    // Labels across their sectors, upright when the sector is at the top.
    const engine::Font& font = *engine::Font::DefaultBold();
    const float textRadius = 338.0f * k, maxWidth = 170.0f * k, maxSize = 62.0f * k;
    const Color outline(0.12f, 0.08f, 0.28f, 0.75f);
    for (int s = 0; s < sectors; ++s) {
        const int from = s < shown ? s : 0;
        const float a = static_cast<float>(s) * sector;
        const Vector2 dir(std::sin(a * Mathf::Deg2Rad), std::cos(a * Mathf::Deg2Rad));
        if (numbered) {
            // The sector's number just inside the rim, upright when the sector is at the top.
            const float numSize = std::min(44.0f, 0.55f * kRimLine * sector * Mathf::Deg2Rad) * k;
            // The size is limited to 55% of the sector's width at the rim. Sixty sectors of 6
            // degrees give about 26.6 instead of 44, so neighbouring numbers stay apart.
            StampText(*tex, font, std::to_string(s + 1), Vector2(h, h) + dir * (kRimLine - 34.0f) * k, a, numSize,
                      Color::white(), outline, 3.0f * k);
        }
        // True when there are no labels at all; the number above has still been drawn.
        if (static_cast<size_t>(from) >= labels.size()) continue;
        const std::string& label = labels[static_cast<size_t>(from)];
        // Width per texel of text size, measured once and scaled below, so fitting a label needs
        // no further measuring.
        const float width1 = font.Measure(label, 100.0f).x / 100.0f;
        if (sectors <= kWheelSectors) {
            // Long labels shrink to the allowed width: at a width of 5 per unit of size, 170 / 5 =
            // 34 replaces the usual 62. An empty label has no width and skips the division.
            const float sizePx = width1 > 0 ? std::min(maxSize, maxWidth / width1) : maxSize;
            const Vector2 centre(h + dir.x * textRadius, h + dir.y * textRadius);
            StampText(*tex, font, label, centre, a, sizePx, Color::white(), outline, 4.0f * k);
            continue;
        }
        // Many narrow sectors: the label runs along the radius, its outer end near the rim (or
        // the numbers), as big as the sector is wide where the label's inner end sits.
        const float outer = (numbered ? kRimLine - 70.0f : kRimLine - 22.0f) * k, inner = (kHub + 26.0f) * k;
        float sizePx = maxSize;
        // A longer label reaches further in, where the sector is narrower, so size and room depend
        // on each other and are settled by stepping down. In a 1024 picture without numbers, 15
        // degree sectors and a width of 3 stop at 55: the inner end is at 275, where 56.2 is
        // allowed. At 12 the search ends even if the label does not fit.
        for (; sizePx > 12.0f * k; sizePx -= 1.0f * k) {
            const float length = width1 * sizePx;
            const float innerEnd = outer - length;
            if (innerEnd >= inner && sizePx <= 0.78f * innerEnd * sector * Mathf::Deg2Rad) break;
        }
        const float length = width1 * sizePx;
        const Vector2 centre = Vector2(h, h) + dir * (outer - length * 0.5f);
        // Turning by a - 90 points the baseline along `dir`, so the label reads from the hub
        // outwards.
        StampText(*tex, font, label, centre, a - 90.0f, sizePx, Color::white(), outline, 3.0f * k);
    }
    // Needed after the last StampText, which changes pixels without applying them.
    tex->Apply();
    return cache[key] = Named(std::move(tex), "PartyWheel");
}

std::shared_ptr<engine::Sprite> PartyArt::Marker() {
    static const auto s = [] {
        constexpr int w = 160, hgt = 200;
        // Subtracting 2 rounds the corners. The result is a distance, so the layers below can
        // reuse it shifted or shrunk.
        auto pointer = [](Vector2 p) {
            // A rounded drop pointing down: a disc on top and a triangle to the tip.
            return std::min(Circle(p, {80, 140}, 52), Polygon(p, {{36, 118}, {124, 118}, {80, 14}})) - 2;
        };
        auto t = engine::Texture2D::Generate(w, hgt, [&](int x, int y) {
            const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            Color c(0, 0, 0, 0);
            // Sampling 7 texels higher draws the shape 7 lower, as a shadow. Its tip ends near y =
            // 5, still inside the picture; a larger offset would cut it.
            c = Over(c, Color(0.16f, 0.13f, 0.35f, 0.35f), Cover(pointer(p + Vector2(0, 7))));
            c = Over(c, Color(0.16f, 0.13f, 0.35f, 1), Cover(pointer(p)));
            // Adding 9 to the distance shrinks the shape, which leaves a dark border about 9
            // texels wide around the white.
            c = Over(c, Color::white(), Cover(pointer(p) + 9));
            c = Over(c, Color(0.95f, 0.36f, 0.68f, 1), Cover(Circle(p, {80, 140}, 22)));
            return c;
        });
        return Named(std::move(t), "PartyMarker");
    }();
    return s;
}

std::shared_ptr<engine::Sprite> PartyArt::CoinFace(int face) {
    static std::shared_ptr<engine::Sprite> faces[2];
    // Anything other than 1 counts as face 0, so the index stays within the two-entry array.
    face = face == 1 ? 1 : 0;
    if (faces[face]) return faces[face];
    constexpr int n = 512;
    constexpr float h = n * 0.5f;
    // Face 0 silver, face 1 gold.
    const Color base = face ? Color(1.00f, 0.76f, 0.20f, 1) : Color(0.80f, 0.84f, 0.92f, 1);
    const Color deep = face ? Color(0.78f, 0.47f, 0.06f, 1) : Color(0.46f, 0.50f, 0.62f, 1);
    const Color shine = face ? Color(1.00f, 0.95f, 0.66f, 1) : Color(0.97f, 0.98f, 1.00f, 1);
    auto emblem = [face](Vector2 p) {
        if (face == 1) {
            // A sun: a disc with twelve rays.
            float d = Circle(p, {0, 0}, 62);
            for (int i = 0; i < 12; ++i) {
                const float a = static_cast<float>(i) * kPi / 6.0f;
                const Vector2 dir(std::cos(a), std::sin(a));
                const Vector2 side(-dir.y, dir.x);
                // Each ray is a triangle from radius 78 to 128 with a base 28 wide, every 30
                // degrees. It starts clear of the disc of radius 62, so a gap remains between
                // them.
                d = std::min(d, Polygon(p, {dir * 78 + side * 14, dir * 128, dir * 78 - side * 14}) - 2);
            }
            return d;
        }
        // A crescent moon with two small stars.
        float d = std::max(Circle(p, {-8, 0}, 112), -Circle(p, {40, 26}, 96));
        // The crescent above is one circle with another cut out: the larger of a distance and a
        // negated distance removes the second shape. Taking the minimum then adds the stars.
        d = std::min(d, Polygon(p, StarPoints({70, -58}, 30, 12, 5)) - 1);
        d = std::min(d, Polygon(p, StarPoints({104, 40}, 18, 7, 5, 0.3f)) - 1);
        return d;
    };
    auto t = engine::Texture2D::Generate(n, n, [&](int x, int y) {
        const Vector2 p(static_cast<float>(x) + 0.5f - h, static_cast<float>(y) + 0.5f - h);
        const float r = p.magnitude();
        // The direction (-0.6, 0.8) has length 1, so the light runs from 1 at the upper left to 0
        // at the lower right. The lower limit on r avoids a division by a tiny length at the
        // centre.
        const float light = Mathf::Clamp01(0.5f + 0.5f * Vector2::Dot(p / std::max(r, 1.0f), Vector2(-0.6f, 0.8f)));
        Color c(0, 0, 0, 0);
        // Milled edge: fine radial grooves on the outer band.
        const float groove = 0.5f + 0.5f * std::cos(std::atan2(p.y, p.x) * 90.0f);
        c = Over(c, Color::Lerp(deep, Color::Lerp(deep, base, 0.55f), groove * (0.4f + 0.6f * light)), Cover(r - 250));
        // Raised face.
        c = Over(c, Color::Lerp(Shade(base, 0.86f), shine, light * 0.7f), Cover(r - 222));
        // Inner ring line.
        c = Over(c, Color::Lerp(deep, base, 0.3f), Cover(RingField(p, {0, 0}, 196, 5)));
        // The emblem, embossed: a dark lower-right edge, a light upper-left one, the body.
        const float e = emblem(p);
        // Adding an offset to p moves the shape the other way: (-4, 4) shifts it right and down,
        // and (3, -3) on the next line shifts it left and up.
        c = Over(c, Shade(deep, 0.9f), Cover(emblem(p + Vector2(-4, 4))));
        c = Over(c, shine, Cover(emblem(p + Vector2(3, -3))) * 0.9f);
        // Shrunk by 2 texels so that the dark and light copies stay visible around the body.
        c = Over(c, Color::Lerp(base, deep, 0.35f + 0.25f * (1 - light)), Cover(e + 2));
        // A soft gleam across the upper left.
        const float gleam = Mathf::Clamp01(1 - Circle(p, {-90, 110}, 40) / 120);
        // Full within 40 texels of the gleam's centre and gone at 160, with half left at 100.
        // Multiplying by the face's coverage keeps it off the milled edge.
        c = Over(c, Color(1, 1, 1, 0.22f), gleam * Cover(r - 222));
        return c;
    });
    // This scale makes the coin's picture 4.2 world units wide, whatever its resolution; change
    // the 512 together with `n`.
    faces[face] = Named(std::move(t), face ? "PartyCoinFace1" : "PartyCoinFace0", 512.0f / 4.2f);
    return faces[face];
}

std::shared_ptr<engine::Sprite> PartyArt::Shadow() {
    static const auto s = Named(engine::Texture2D::Generate(256, 96,
                                                            [](int x, int y) {
                                                                // Each axis is divided by its own half size, so r =
                                                                // 1 traces an ellipse that touches all four borders.
                                                                // The alpha fades to nothing there, so no straight
                                                                // edge shows.
                                                                const float dx = (static_cast<float>(x) + 0.5f) / 128 - 1;
                                                                const float dy = (static_cast<float>(y) + 0.5f) / 48 - 1;
                                                                const float r = std::sqrt(dx * dx + dy * dy);
                                                                const float a = Mathf::SmoothStep(0, 1, Mathf::InverseLerp(1.0f, 0.2f, r));
                                                                return Color(0.10f, 0.05f, 0.20f, 0.45f * a);
                                                            }),
                                "PartyShadow", 256.0f / 4.0f);
    return s;
}

}  // namespace content
