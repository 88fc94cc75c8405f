/*
 * Draws the shell's pictures from signed distance formulas and assembles them into canvas
 * elements. An icon is a function of a point in the unit square: DrawIcon picks the function,
 * FromField turns its distance into alpha, and Named wraps the texture in a sprite. Background,
 * Rounded, Disc and Icon keep their sprites in function statics, so later calls share them. The
 * layout helpers build on each other: Element places a rect, Picture and Label put a graphic on
 * it, and the two button builders stack those before adding the Button.
 */
#include "game/App/ShellArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::Vector2;

namespace {

// ---- signed distances in unit coordinates (0..1, y up); negative inside.
float Circle(Vector2 p, Vector2 c, float r) {
    return (p - c).magnitude() - r;
}
// Distance to a thick line with round ends. h is how far from a to b the nearest point lies,
// clamped so it never leaves the line: with a = (0,0), b = (1,0) and p = (2,0), h is 1 and the
// result 1 - r. The two ends must differ, or the division is zero by zero.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = engine::Mathf::Clamp01(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba));
    return (pa - ba * h).magnitude() - r;
}
// Measures from the circle's line rather than its centre, so the band reaches halfWidth to either
// side: r 0.15 with halfWidth 0.035 covers radii 0.115 to 0.185.
float Ring(Vector2 p, Vector2 c, float r, float halfWidth) {
    return std::fabs((p - c).magnitude() - r) - halfWidth;
}
/// Exact distance to a simple polygon.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    // d stays a squared distance until the return, which needs a single square root. The list must
    // hold at least one point.
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * engine::Mathf::Clamp01(Vector2::Dot(w, e) / Vector2::Dot(e, e));
        d = std::min(d, Vector2::Dot(b, b));
        // Each edge that crosses the point's height on one side of it flips the sign, so an odd
        // number of crossings leaves s at -1, inside. The mix of >= and < counts a corner shared
        // by two edges once; either winding works.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
float Union(float a, float b) {
    return std::min(a, b);
}
// Takes b out of a: -b is negative only outside b, so the larger value is negative only for points
// in a and not in b.
float Cut(float a, float b) {
    return std::max(a, -b);
}

/// A white picture from a distance field (alpha from the distance, anti-aliased over a texel).
std::shared_ptr<engine::Texture2D> FromField(int size, const std::function<float(Vector2)>& field,
                                             const std::function<float(Vector2)>& shade = {}) {
    // The generator runs after this function has returned, so it holds copies of the texel size
    // and both functions. The fields passed in must not refer to locals of their caller.
    const float texel = 1.0f / static_cast<float>(size);
    // Drawn when a frame first needs it: a headless run never does.
    return engine::Texture2D::GenerateWhenNeeded(size, size, [texel, field, shade](int x, int y) {
        const Vector2 p((static_cast<float>(x) + 0.5f) * texel, (static_cast<float>(y) + 0.5f) * texel);
        // Dividing by the texel size measures the distance in texels: the edge itself gives alpha
        // 0.5, half a texel inside gives 1 and half a texel outside gives 0.
        float a = engine::Mathf::Clamp01(0.5f - field(p) / texel);
        // Shading lowers alpha alone; the colour stays white so that an image's tint still decides
        // it.
        if (shade) a *= shade(p);
        return Color(1, 1, 1, a);
    });
}

// Body and cone overlap between x 0.28 and 0.30, which leaves no seam. Taking 0.015 off the
// distance grows the outline by that much and rounds its corners.
float Speaker(Vector2 p) {
    const float body = Polygon(p, {{0.14f, 0.38f}, {0.30f, 0.38f}, {0.30f, 0.62f}, {0.14f, 0.62f}});
    const float cone = Polygon(p, {{0.28f, 0.38f}, {0.50f, 0.18f}, {0.50f, 0.82f}, {0.28f, 0.62f}});
    return Union(body, cone) - 0.015f;
}
float Waves(Vector2 p) {
    const Vector2 c(0.50f, 0.50f);
    // An angle in radians, zero pointing right and negative inside the sector, not a length like
    // the other fields.
    const float inSector = std::fabs(std::atan2(p.y - c.y, p.x - c.x)) - 0.85f;  // about +-49 degrees
    const float arcs = Union(Ring(p, c, 0.15f, 0.035f), Ring(p, c, 0.29f, 0.035f));
    // The larger of the two keeps only the parts of the rings inside the sector. Scaling by 0.3,
    // close to the outer ring's radius of 0.29, turns the angle into roughly a length, so the cut
    // ends get an edge about as soft as the rest.
    return std::max(arcs, inSector * 0.3f);
}
// Two heads, two stems and a slanted beam. The beam's right side at 0.817 is the right stem's
// centre 0.785 plus its half width 0.032, so a stem that moves needs the beam's corners moved with
// it.
float Note(Vector2 p) {
    float d = Union(Circle(p, {0.30f, 0.27f}, 0.11f), Circle(p, {0.70f, 0.35f}, 0.11f));
    d = Union(d, Segment(p, {0.385f, 0.29f}, {0.385f, 0.78f}, 0.032f));
    d = Union(d, Segment(p, {0.785f, 0.37f}, {0.785f, 0.86f}, 0.032f));
    d = Union(d, Polygon(p, {{0.355f, 0.70f}, {0.817f, 0.78f}, {0.817f, 0.90f}, {0.355f, 0.82f}}));
    return d;
}
// Both lines follow the same diagonal. The gap is cut first with radius 0.085 and the bar of
// radius 0.04 laid in it, leaving 0.045 clear on each side; without it the bar would melt into the
// picture.
float Slashed(float d, Vector2 p) {
    const float gap = Segment(p, {0.12f, 0.88f}, {0.88f, 0.12f}, 0.085f);
    return Union(Cut(d, gap), Segment(p, {0.14f, 0.86f}, {0.86f, 0.14f}, 0.04f));
}

// Ten corners 36 degrees apart, outer and inner in turn, starting with an outer one straight up: i
// = 0 is at 90 degrees, i = 1 an inner corner at 126.
std::vector<Vector2> Star(Vector2 c, float outer, float inner) {
    std::vector<Vector2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = std::numbers::pi_v<float> * 0.5f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        const float r = i % 2 ? inner : outer;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

std::shared_ptr<engine::Texture2D> DrawIcon(ShellIcon icon) {
    constexpr int n = 192;
    switch (icon) {
        case ShellIcon::Fighter:
            return FromField(n, [](Vector2 p) {
                float d = Circle(p, {0.50f, 0.79f}, 0.115f);
                // The arms start on the torso's line and the legs at its lower end, so the union
                // has no gaps between limbs.
                d = Union(d, Segment(p, {0.50f, 0.62f}, {0.50f, 0.40f}, 0.085f));
                d = Union(d, Segment(p, {0.50f, 0.57f}, {0.26f, 0.70f}, 0.05f));
                d = Union(d, Segment(p, {0.50f, 0.57f}, {0.76f, 0.49f}, 0.05f));
                d = Union(d, Circle(p, {0.24f, 0.71f}, 0.085f));
                d = Union(d, Circle(p, {0.79f, 0.48f}, 0.085f));
                d = Union(d, Segment(p, {0.50f, 0.40f}, {0.34f, 0.12f}, 0.06f));
                d = Union(d, Segment(p, {0.50f, 0.40f}, {0.67f, 0.13f}, 0.06f));
                return d;
            });
        case ShellIcon::Fingers:
            return FromField(n, [](Vector2 p) {
                const Vector2 c[] = {{0.29f, 0.64f}, {0.68f, 0.72f}, {0.52f, 0.30f}};
                // 1 is larger than any distance these dots give inside the unit square, so the
                // first union replaces it. Each dot ends at 0.105 and its ring starts at 0.153,
                // leaving a clear band.
                float d = 1;
                for (Vector2 q : c) d = Union(d, Union(Circle(p, q, 0.105f), Ring(p, q, 0.175f, 0.022f)));
                return d;
            });
        case ShellIcon::Spinner:
            return FromField(
                n,
                [](Vector2 p) {
                    // The shading function below repeats this centre; the two must agree or the
                    // wedges and hub slip off the disc.
                    const Vector2 c(0.5f, 0.45f);
                    float d = Circle(p, c, 0.37f);
                    // The pointer's tip at 0.80 dips below the disc's top at 0.45 + 0.37 = 0.82,
                    // so the two join.
                    d = Union(d, Polygon(p, {{0.40f, 0.98f}, {0.60f, 0.98f}, {0.50f, 0.80f}}));
                    return d;
                },
                [](Vector2 p) {
                    const Vector2 c(0.5f, 0.45f);
                    // The pointer and the hub stay fully opaque, as does the rim tested next; only
                    // the wedges between them alternate.
                    if (p.y > 0.80f || (p - c).magnitude() < 0.07f) return 1.0f;
                    if (std::fabs((p - c).magnitude() - 0.35f) < 0.03f) return 1.0f;
                    // Adding pi moves the angle to 0..2 pi, so the wedge number is never negative.
                    // Straight down gives 0.5 pi, 1.5 wedges, hence wedge 1 at alpha 0.45;
                    // straight up gives 4.5, hence wedge 4, opaque.
                    const float a = std::atan2(p.y - c.y, p.x - c.x) + std::numbers::pi_v<float>;
                    const int wedge = static_cast<int>(a / (std::numbers::pi_v<float> / 3.0f));
                    return wedge % 2 ? 0.45f : 1.0f;
                });
        case ShellIcon::Coin:
            return FromField(n, [](Vector2 p) {
                const Vector2 c(0.5f, 0.5f);
                float d = Circle(p, c, 0.40f);
                // The groove and the star are holes, so whatever lies behind the icon shows
                // through them.
                d = Cut(d, Ring(p, c, 0.31f, 0.022f));
                d = Cut(d, Polygon(p, Star(c, 0.20f, 0.085f)));
                return d;
            });
        case ShellIcon::SoundOn:
            return FromField(n, [](Vector2 p) { return Union(Speaker(p), Waves(p)); });
        case ShellIcon::SoundOff:
            return FromField(n, [](Vector2 p) {
                float d = Speaker(p);
                d = Union(d, Segment(p, {0.62f, 0.36f}, {0.86f, 0.64f}, 0.04f));
                d = Union(d, Segment(p, {0.62f, 0.64f}, {0.86f, 0.36f}, 0.04f));
                return d;
            });
        case ShellIcon::MusicOn:
            return FromField(n, [](Vector2 p) { return Note(p); });
        case ShellIcon::MusicOff:
            return FromField(n, [](Vector2 p) { return Slashed(Note(p), p); });
        case ShellIcon::Back:
            return FromField(n, [](Vector2 p) {
                return Union(Segment(p, {0.62f, 0.20f}, {0.34f, 0.50f}, 0.075f),
                             Segment(p, {0.34f, 0.50f}, {0.62f, 0.80f}, 0.075f));
            });
        case ShellIcon::Shield:
            return FromField(n, [](Vector2 p) {
                float d = Polygon(
                    p,
                    {{0.50f, 0.94f}, {0.84f, 0.80f}, {0.80f, 0.42f}, {0.50f, 0.06f}, {0.20f, 0.42f}, {0.16f, 0.80f}});
                // Rounds the shield before the tick is cut. Done afterwards, it would also shrink
                // the tick's radius from 0.05 to 0.03.
                d -= 0.02f;
                d = Cut(d, Union(Segment(p, {0.33f, 0.52f}, {0.45f, 0.38f}, 0.05f),
                                 Segment(p, {0.45f, 0.38f}, {0.68f, 0.68f}, 0.05f)));
                return d;
            });
        case ShellIcon::Play:
            return FromField(n, [](Vector2 p) {
                return Polygon(p, {{0.30f, 0.18f}, {0.84f, 0.50f}, {0.30f, 0.82f}}) - 0.05f;
            });
    }
    // Every enumerator returns above, so only a value outside the enum gets here.
    return engine::Texture2D::White();
}

// The texture is named before it is moved into the sprite, because t is empty after the move.
std::shared_ptr<engine::Sprite> Named(std::shared_ptr<engine::Texture2D> t, const std::string& name) {
    t->name = name;
    return engine::Sprite::Create(std::move(t), engine::Rect(), {0.5f, 0.5f}, 100.0f, name);
}

}  // namespace

std::shared_ptr<engine::Sprite> ShellArt::Background() {
    static const auto sprite = [] {
        constexpr int w = 270, h = 480;
        const Color top(0.36f, 0.78f, 1.00f), bottom(0.58f, 0.40f, 0.98f);
        struct Bubble {
            float x, y, r, a;
        };
        const Bubble bubbles[] = {{40, 430, 60, 0.10f}, {240, 380, 40, 0.08f}, {210, 90, 70, 0.09f},
                                  {30, 150, 34, 0.08f}, {140, 250, 22, 0.06f}, {250, 230, 18, 0.07f},
                                  {90, 40, 26, 0.07f},  {180, 455, 24, 0.08f}};
        auto t = engine::Texture2D::GenerateWhenNeeded(w, h, [=](int x, int y) {
            // Dividing by h - 1 makes the ends exact: row 0 is the bottom colour and row 479 the
            // top one.
            Color c = Color::Lerp(bottom, top, static_cast<float>(y) / static_cast<float>(h - 1));
            for (const Bubble& b : bubbles) {
                // Bubbles are measured in texels, not unit coordinates, so the edge below needs no
                // division.
                const float d = Vector2(static_cast<float>(x) - b.x, static_cast<float>(y) - b.y).magnitude() - b.r;
                // b.a is the bubble's full strength: inside the first one the colour moves 10 % of
                // the way to white. Overlapping bubbles add up, each blending over the last.
                const float cover = engine::Mathf::Clamp01(0.5f - d) * b.a;
                c = Color::Lerp(c, Color::white(), cover);
            }
            return c;
        });
        return Named(std::move(t), "ShellBackground");
    }();
    return sprite;
}

std::shared_ptr<engine::Sprite> ShellArt::Rounded() {
    static const auto sprite = [] {
        auto s = Named(engine::ProceduralTextures::RoundedRect(128, 128, 44), "ShellRounded");
        // The border is 2 texels wider than the corner radius of 44, which keeps the whole curve
        // out of the stretched middle, 36 texels across. Picture also relies on it to choose
        // slicing.
        s->border = engine::Vector4(46, 46, 46, 46);
        return s;
    }();
    return sprite;
}

std::shared_ptr<engine::Sprite> ShellArt::Disc() {
    static const auto sprite = Named(engine::ProceduralTextures::Circle(192), "ShellDisc");
    return sprite;
}

// A radius of half the height makes the ends half circles. Each call makes a new sprite, unlike
// the getters around it, so callers should keep the result.
std::shared_ptr<engine::Sprite> ShellArt::Bar(int width, int height) {
    return Named(engine::ProceduralTextures::RoundedRect(width, height, static_cast<float>(height) * 0.5f), "ShellBar");
}

std::shared_ptr<engine::Sprite> ShellArt::Icon(ShellIcon icon) {
    static std::map<ShellIcon, std::shared_ptr<engine::Sprite>> cache;
    // The first request inserts an empty pointer, and the reference lets the next line fill that
    // same slot. Coin, for example, is stored as ShellIcon3.
    auto& s = cache[icon];
    if (!s) s = Named(DrawIcon(icon), "ShellIcon" + std::to_string(static_cast<int>(icon)));
    return s;
}

engine::GameObject* ShellArt::Canvas(const std::string& name, int sortingOrder, bool backdrop) {
    auto* go = engine::GameObject::Create<engine::RectTransform>(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // The whole reference screen stays visible: match the height on screens wider than it, the
    // width on narrower ones (the extra room goes to the margins), following a resized window.
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    if (backdrop) {
        auto* bg = engine::GameObject::Create<engine::RectTransform>("Background", go->transform());
        static_cast<engine::RectTransform*>(bg->transform())->Stretch();
        auto* img = bg->AddComponent<engine::Image>();
        img->sprite = Background();
        // The backdrop covers the whole canvas, so it must not take pointer events.
        img->raycastTarget = false;
    }
    return go;
}

engine::RectTransform* ShellArt::Element(const std::string& name, engine::Transform* parent, Vector2 anchor,
                                         Vector2 pos, Vector2 size) {
    auto* go = engine::GameObject::Create<engine::RectTransform>(name, parent);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    // With both anchors on one point, the size delta is the element's size itself and does not
    // depend on the parent's.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

engine::Image* ShellArt::Picture(const std::string& name, engine::Transform* parent,
                                 std::shared_ptr<engine::Sprite> sprite, Color color, Vector2 anchor, Vector2 pos,
                                 Vector2 size) {
    auto* rt = Element(name, parent, anchor, pos, size);
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    // Slicing follows the sprite: Rounded keeps its corners at any size, while a sprite without a
    // border, or none at all, leaves the image's default type.
    if (img->sprite && img->sprite->hasBorder()) img->type = engine::Image::Type::Sliced;
    return img;
}

engine::Text* ShellArt::Label(const std::string& name, engine::Transform* parent, const std::string& text,
                              float fontSize, Color color, Vector2 anchor, Vector2 pos, Vector2 size, bool bold) {
    auto* rt = Element(name, parent, anchor, pos, size);
    auto* label = rt->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->fontStyle = bold ? engine::Text::FontStyle::Bold : engine::Text::FontStyle::Normal;
    label->raycastTarget = false;
    return label;
}

engine::Button* ShellArt::BigButton(const std::string& name, engine::Transform* parent, const std::string& label,
                                    ShellIcon icon, Color color, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* root = Element(name, parent, anchor, pos, size);
    // Green is cut a little more than red and blue. kAccept (0.16, 0.80, 0.49) becomes about
    // (0.10, 0.44, 0.30).
    const Color shade(color.r * 0.62f, color.g * 0.55f, color.b * 0.62f, 1);
    // Made before the face so that the face covers it, leaving a 14 unit lip below. Shadow, icon
    // and label opt out of raycasts, so presses are left to the face.
    auto* shadow = Picture("Shadow", root, Rounded(), shade, {0.5f, 0.5f}, {0, -14}, size);
    shadow->raycastTarget = false;
    auto* face = Picture("Face", root, Rounded(), color, {0.5f, 0.5f}, {0, 0}, size);
    const float iconSize = std::min(size.y * 0.66f, 190.0f);
    if (label.empty()) {
        Picture("Icon", face->transform(), Icon(icon), Color::white(), {0.5f, 0.5f}, {0, 0}, {iconSize, iconSize})
            ->raycastTarget = false;
    } else {
        // The icon's centre from the left edge. A button 200 high gives 110 with an icon 132 wide,
        // which spans 44 to 176.
        const float left = size.y * 0.55f;
        Picture("Icon", face->transform(), Icon(icon), Color::white(), {0, 0.5f}, {left, 0}, {iconSize, iconSize})
            ->raycastTarget = false;
        // The offset and width together make the label's rect run from left + 30 to 10 short of
        // the right edge: at 800 x 200 it is 650 wide and spans 140 to 790. The button must be
        // wider than left + 40.
        auto* text = Label("Label", face->transform(), label, std::min(size.y * 0.34f, 84.0f), Color::white(),
                           {0.5f, 0.5f}, {left * 0.5f + 10, 0}, {size.x - left - 40, size.y});
        auto* outline = text->gameObject()->AddComponent<engine::Outline>();
        outline->effectColor = Color(shade.r, shade.g, shade.b, 0.85f);
        outline->effectDistance = {3, -3};
    }
    auto* button = root->gameObject()->AddComponent<engine::Button>();
    // The root has no graphic of its own, so the button has to be told which one to tint.
    button->targetGraphic = face;
    return button;
}

engine::Button* ShellArt::RoundButton(const std::string& name, engine::Transform* parent, ShellIcon icon,
                                      Vector2 anchor, Vector2 pos, float diameter) {
    auto* root = Element(name, parent, anchor, pos, {diameter, diameter});
    Picture("Shadow", root, Disc(), Color(0.16f, 0.13f, 0.35f, 0.25f), {0.5f, 0.5f}, {0, -10}, {diameter, diameter})
        ->raycastTarget = false;
    auto* face = Picture("Face", root, Disc(), Color::white(), {0.5f, 0.5f}, {0, 0}, {diameter, diameter});
    // The icon is a child of the face, not of the root, so it follows the face. At 0.62 of the
    // diameter its square fits wholly inside the disc, whose inscribed square is about 0.71.
    Picture("Icon", face->transform(), Icon(icon), kInk, {0.5f, 0.5f}, {0, 0}, {diameter * 0.62f, diameter * 0.62f})
        ->raycastTarget = false;
    auto* button = root->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = face;
    return button;
}
