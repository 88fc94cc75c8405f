/*
 * Creates the widgets that the arena screens are assembled from. Rect and Fill make the positioned
 * objects, Panel and Label add graphics to them, and the two button functions combine all of these
 * through MakeButton. Rounded and circular sprites are generated once and shared. The returned
 * pointers refer to components on the new objects, which belong to their parents in the scene.
 */
#include "content/prefabs/ArenaUi.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::arena_ui {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

engine::Canvas* ScreenCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create<RectTransform>(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // Weighs width and height equally. A 540 x 960 screen is half the reference both ways, so
    // everything is drawn at half size.
    scaler->matchWidthOrHeight = 0.5f;
    return canvas;
}

// With both anchors on one point, the size delta is the actual size. Since the pivot matches the
// anchor, the offset runs between like edges: anchor {0.5, 1} with offset {0, -40} puts the top
// edge 40 below the parent's top.
RectTransform* Rect(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    // The cast is valid because the object was created with a RectTransform as its transform.
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(offset);
    return rt;
}

RectTransform* Fill(const std::string& name, engine::Transform* parent) {
    GameObject* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->Stretch();
    return rt;
}

std::shared_ptr<engine::Sprite> RoundedSprite(int radius) {
    static std::map<int, std::shared_ptr<engine::Sprite>> cache;
    // The first request for a radius inserts an empty pointer, which the test below then fills.
    // Callers share the stored sprite, so altering it changes every panel of that radius.
    auto& s = cache[radius];
    if (!s) {
        // Radius 40 gives an 84 pixel texture: two 40 pixel corners and a 4 pixel middle, which
        // slicing stretches while the corners keep their shape.
        const int size = radius * 2 + 4;
        s = engine::Sprite::Create(engine::ProceduralTextures::RoundedRect(size, size, static_cast<float>(radius)));
        s->border = engine::Vector4(static_cast<float>(radius), static_cast<float>(radius), static_cast<float>(radius),
                                    static_cast<float>(radius));
    }
    return s;
}

std::shared_ptr<engine::Sprite> CircleSprite() {
    static std::shared_ptr<engine::Sprite> s = engine::Sprite::Create(engine::ProceduralTextures::Circle(128));
    return s;
}

engine::Image* Panel(RectTransform* rt, Color color, int radius) {
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->color = color;
    // Radius 0 leaves the image without a sprite, a plain rectangle.
    if (radius > 0) {
        img->sprite = RoundedSprite(radius);
        img->type = engine::Image::Type::Sliced;
    }
    return img;
}

engine::Text* Label(RectTransform* rt, const std::string& text, float size, Color color, engine::TextAnchor align,
                    bool bold, float outline, Color outlineColor) {
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->fontStyle = bold ? engine::Text::FontStyle::Bold : engine::Text::FontStyle::Normal;
    // Labels let clicks through to whatever lies behind them.
    t->raycastTarget = false;
    t->wrap = false;
    // Without a positive width no outline is added and outlineColor has no effect.
    if (outline > 0) {
        auto* o = rt->gameObject()->AddComponent<engine::Outline>();
        o->effectColor = outlineColor;
        o->effectDistance = {outline, -outline};
    }
    return t;
}

namespace {
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 offset,
                           Vector2 size, const std::string& text, float textSize, Color color, Color textColor,
                           std::shared_ptr<engine::Sprite> sprite, bool sliced) {
    RectTransform* rt = Rect(name, parent, anchor, offset, size);
    // A soft drop shadow under the face.
    RectTransform* shadow = Rect("Shadow", rt, {0.5f, 0.5f}, {0, -10}, size);
    auto* sh = shadow->gameObject()->AddComponent<engine::Image>();
    sh->sprite = sprite;
    if (sliced) sh->type = engine::Image::Type::Sliced;
    sh->color = Color(0, 0, 0, 0.28f);
    sh->raycastTarget = false;
    RectTransform* faceRt = Fill("Face", rt);
    auto* face = faceRt->gameObject()->AddComponent<engine::Image>();
    face->sprite = sprite;
    if (sliced) face->type = engine::Image::Type::Sliced;
    face->color = color;
    face->raycastTarget = false;
    // This transparent image on the button's own object takes the clicks, as shadow, face and
    // label all decline them.
    auto* hit = rt->gameObject()->AddComponent<engine::Image>();
    hit->color = Color(1, 1, 1, 0);  // the click area
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    // Points the button's visual feedback at the visible face, since tinting the transparent click
    // area would show nothing.
    button->targetGraphic = face;
    Label(Fill("Label", rt), text, textSize, textColor, engine::TextAnchor::MiddleCenter, true, 2.0f,
          Color(0, 0, 0, 0.35f));
    return button;
}
}  // namespace

engine::Button* TextButton(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 offset,
                           Vector2 size, const std::string& text, float textSize, Color color, Color textColor) {
    return MakeButton(name, parent, anchor, offset, size, text, textSize, color, textColor, RoundedSprite(40), true);
}

engine::Button* RoundButton(const std::string& name, engine::Transform* parent, Vector2 anchor, Vector2 offset,
                            float diameter, const std::string& text, float textSize, Color color, Color textColor) {
    // The circle has no slicing border and is scaled whole, so equal sides are needed to keep it
    // round.
    return MakeButton(name, parent, anchor, offset, {diameter, diameter}, text, textSize, color, textColor,
                      CircleSprite(), false);
}

}  // namespace content::arena_ui
