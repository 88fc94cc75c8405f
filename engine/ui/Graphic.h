#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class DrawList2D;
class Outline;
class RectTransform;

/// What a graphic needs to draw itself: the list, its canvas and the state gathered on the
/// way down the tree.
struct UIDrawContext {
    DrawList2D& list;
    const Canvas& canvas;
    /// Product of the CanvasGroup alphas above (0..1).
    float groupAlpha = 1.0f;
    /// The enabled Outline on the graphic's object, if any.
    const Outline* outline = nullptr;
};

/// Something a canvas draws: an image, a text, the joystick. Lives on an object with a
/// RectTransform below a Canvas.
class Graphic : public Behaviour {
public:
    /// Base colour (default opaque white); the selectable tint and group alpha multiply it.
    Color color = Color::white();
    /// Whether pointer events and ray casts hit this graphic (default true).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// The canvas that draws this graphic (the nearest enabled one above), or null.
    Canvas* canvas() const;

    /// State tint set by a Button for its target graphic (normal, pressed, disabled colours).
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    /// color * tint, with the group alpha applied.
    Color DrawColor(float groupAlpha) const;

    /// The screen quad of this graphic (lower-left, upper-left, upper-right, lower-right).
    std::array<Vector2, 4> ScreenCorners(bool* visible = nullptr) const;
    /// The same for a graphic drawn by the root canvas `canvas`.
    std::array<Vector2, 4> ScreenCorners(const Canvas& canvas, bool* visible) const;
    /// Whether a screen point falls inside the graphic (the default is its rect).
    bool HitTest(Vector2 screenPoint) const;
    /// The same on the root canvas `canvas` (subclasses may hit only part of the rect).
    virtual bool HitTest(Vector2 screenPoint, const Canvas& canvas) const;

    /// Adds this graphic's quads or text to the list. Called by the canvas in hierarchy order.
    virtual void Draw(UIDrawContext& ctx) = 0;

protected:
    void OnAttached() override;
    void OnDetached() override;
    /// Axis-aligned bounds of the screen quad, and whether it is unrotated.
    static Rect Bounds(const std::array<Vector2, 4>& q, bool* axisAligned = nullptr);
    /// Screen pixels per local unit of this element, vertically (for font sizes and borders).
    float ScreenScale(const std::array<Vector2, 4>& q, const Canvas& canvas) const;

private:
    Color tint_ = Color::white();
    mutable RectTransform* rect_ = nullptr;
    mutable bool rectLooked_ = false;
};

}  // namespace engine
