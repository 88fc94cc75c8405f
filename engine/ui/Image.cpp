/*
 * Draws a sprite or plain rectangle into the frame's 2D draw list. Draw projects the rect to
 * screen corners, reduces them to bounds, optionally fits the sprite's aspect, and then takes one
 * of two paths. Rotated Simple pictures go out as true quads, while the rest go through a helper
 * that handles fills, slices and upright quads. On both paths the outline copies are emitted
 * before the picture, so it covers them.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Writes only the size delta, so the rect matches the sprite exactly when its anchors coincide;
// spread anchors add their share of the parent's size.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->SetSizeDelta(sprite->rect.size());
}

namespace {
// Returns the largest centred rect of the given width-to-height ratio inside r. A 200 x 100 rect
// with aspect 1 becomes 100 x 100, moved right by 50. Degenerate input returns r unchanged.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}
}  // namespace

void Image::Draw(UIDrawContext& ctx) {
    bool visible = true;
    auto q = ScreenCorners(ctx.canvas, &visible);
    if (!visible) return;
    bool aligned = true;
    Rect r = Bounds(q, &aligned);
    if (r.width <= 0 || r.height <= 0) return;

    const Texture2D* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
    if (preserveAspect && sprite && sprite->rect.height > 0 && type != Type::Sliced) {
        r = FitAspect(r, sprite->rect.width / sprite->rect.height);
        aligned = true;  // an aspect-fitted picture is drawn upright in its bounds
    }
    const Color c = DrawColor(ctx.groupAlpha);
    const std::string& tag = gameObject()->name;
    const float scale = ScreenScale(q, ctx.canvas);

    // Draws one copy in the current type's shape. Outline copies and the picture share it, so an
    // outline is cut to the same fill as the picture.
    auto emit = [&](Rect rr, Color cc) {
        ctx.list.SetNextTag(tag);
        if (type == Type::Filled) {
            float amount = std::clamp(fillAmount, 0.0f, 1.0f);
            if (amount <= 0) return;
            if (fillMethod == FillMethod::Radial360) {
                ctx.list.AddRadialFill(rr, cc, tex, uv, amount, static_cast<FillOrigin360>(fillOrigin), fillClockwise);
                return;
            }
            // Rect and uv are cut by the same fraction, so the sprite is cropped and not squeezed:
            // at 0.25 a 200 wide bar with uv 0..1 draws 50 wide with uv 0..0.25. For Right or Top
            // the start of both also moves, keeping the far edge fixed.
            Rect part = rr, puv = uv;
            if (fillMethod == FillMethod::Horizontal) {
                part.width = rr.width * amount;
                puv.width = uv.width * amount;
                if (fillOrigin == FillOrigin::Right) {
                    part.x = rr.xMax() - part.width;
                    puv.x = uv.xMax() - puv.width;
                }
            } else {
                part.height = rr.height * amount;
                puv.height = uv.height * amount;
                if (fillOrigin == FillOrigin::Top) {
                    part.y = rr.yMax() - part.height;
                    puv.y = uv.yMax() - puv.height;
                }
            }
            ctx.list.AddQuad(part, cc, tex, puv);
            return;
        }
        if (type == Type::Sliced && sprite && sprite->hasBorder()) {
            ctx.list.AddSliced(rr, cc, tex, uv, sprite->border, scale);
            return;
        }
        ctx.list.AddQuad(rr, cc, tex, uv);
    };

    // A rotated simple picture is drawn as its true quad.
    if (!aligned && type == Type::Simple) {
        auto corners = [&](Vector2 off) {
            std::array<Vector2, 4> p{q[0] + off, q[1] + off, q[2] + off, q[3] + off};
            return p;
        };
        // Listed in the order of RectTransform::GetLocalCorners; each entry pairs with the same
        // index in q, so the two must change together.
        const std::array<Vector2, 4> uvs{Vector2(uv.xMin(), uv.yMin()), Vector2(uv.xMin(), uv.yMax()),
                                         Vector2(uv.xMax(), uv.yMax()), Vector2(uv.xMax(), uv.yMin())};
        if (const Outline* o = ctx.outline) {
            for (Vector2 off : o->Offsets(scale)) {
                ctx.list.SetNextTag(tag);
                ctx.list.AddQuadCorners(corners(off), uvs, o->DrawColor(c.a), tex);
            }
        }
        ctx.list.SetNextTag(tag);
        ctx.list.AddQuadCorners(q, uvs, c, tex);
        return;
    }
    if (const Outline* o = ctx.outline)
        for (Vector2 off : o->Offsets(scale)) emit(Rect(r.x + off.x, r.y + off.y, r.width, r.height), o->DrawColor(c.a));
    emit(r, c);
}

}  // namespace engine
