/*
 * Holds a label's string, measures it and draws it on a canvas. Draw turns the rect into screen
 * corners and derives a scale from them, so font size and outline grow with the canvas. Changes to
 * the string pass through Value's assignment, which reports them to the trace.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Font.h"
#include "engine/ui/Outline.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Text::Value& Text::Value::operator=(std::string v) {
    // Reassigning the same text each frame therefore traces nothing.
    if (v == value_) return *this;
    value_ = std::move(v);
    // Texts set while a scene or template is being built are part of building it, not changes.
    Engine* e = Engine::currentOrNull();
    if (Trace::enabled() && !(e && e->constructing())) {
        GameObject* go = owner_ ? owner_->gameObject() : nullptr;
        Trace::Emit("text", Json{{"object", go ? go->name : std::string()}, {"value", value_}});
    }
    return *this;
}

const Font& Text::ResolvedFont() const {
    // A set font wins outright: fontStyle only picks between the defaults.
    if (font) return *font;
    return fontStyle == FontStyle::Bold ? *Font::DefaultBold() : *Font::Default();
}

Vector2 Text::preferredSize() const {
    RectTransform* rt = rectTransform();
    float maxWidth = (wrap && rt) ? rt->rect().width : 0;
    return ResolvedFont().Measure(text.str(), fontSize, maxWidth, lineSpacing);
}

void Text::Draw(UIDrawContext& ctx) {
    if (text.empty()) return;
    bool visible = true;
    auto q = ScreenCorners(ctx.canvas, &visible);
    if (!visible) return;
    Rect r = Bounds(q);
    const float scale = ScreenScale(q, ctx.canvas);
    const float size = fontSize * scale;
    // Font size 40 at scale 0.01 gives 0.4, so nothing is drawn.
    if (size <= 0.5f || !std::isfinite(size)) return;

    TextOptions opt;
    opt.wrap = wrap;
    opt.lineSpacing = lineSpacing;
    const Color c = DrawColor(ctx.groupAlpha);
    if (const Outline* o = ctx.outline) {
        float w = std::max(std::fabs(o->effectDistance.x), std::fabs(o->effectDistance.y)) * scale;
        // Distance (2, -3) at scale 2 gives 6, but size 30 caps it at 5.
        opt.outlineWidth = std::min(w, size / 6.0f);
        opt.outlineColor = o->DrawColor(c.a);
    }
    ctx.list.SetNextTag(gameObject()->name);
    ctx.list.AddText(ResolvedFont(), text.str(), r, size, c, alignment, opt);
}

}  // namespace engine
