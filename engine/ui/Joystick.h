#pragma once
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"

namespace engine {

class InputSystem;
class Texture2D;

/// The on-screen joystick: two axes in -1..1 read by name (the arena reads "Player").
///
/// A touch that goes down in the lower part of the screen (below `dragAreaTop`, not on another
/// UI element) grabs the stick: a base ring appears where it went down and the knob follows the
/// finger up to `baseRadius`; the axes are the knob's offset over that radius. Released, the
/// stick returns to its resting place (the centre of its rect) and the axes to 0. On a desktop
/// the arrow keys and W, A, S, D drive it while no finger holds it. A scripted value (input
/// script `joystick` events, the autopilot) overrides both while it is set.
///
/// Put it on a RectTransform below a screen-space canvas; its rect is where the idle stick is drawn.
class Joystick : public Graphic {
public:
    Joystick() { raycastTarget = false; }

    /// The name it is found by (default "Player").
    std::string joystickName = "Player";
    /// Radius of the base ring in canvas units; the knob travels this far (default 150).
    float baseRadius = 150.0f;
    /// Radius of the knob in canvas units (default 70).
    float knobRadius = 70.0f;
    /// Drags start below this fraction of the screen height (default 0.5, the lower half).
    float dragAreaTop = 0.5f;
    /// Offsets below this fraction of the radius read as 0 (default 0.05).
    float deadZone = 0.05f;
    /// Arrow keys and WASD drive it (default true).
    bool keyboard = true;
    /// With `keyboard`: the arrow keys drive it too, not only W, A, S, D (default true; a game
    /// turns it off while someone else plays on the arrows).
    bool arrows = true;
    /// Draw the stick when nobody holds it (default true).
    bool showWhenIdle = true;

    /// Horizontal axis, -1 (left) .. 1 (right); 0 while inactive.
    float Horizontal() const { return isActiveAndEnabled() ? value_.x : 0.0f; }
    /// Vertical axis, -1 (down) .. 1 (up); 0 while inactive.
    float Vertical() const { return isActiveAndEnabled() ? value_.y : 0.0f; }
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    /// Whether a finger holds the stick.
    bool dragging() const { return finger_ >= 0; }
    /// Where the held stick's base is, screen pixels.
    Vector2 dragOrigin() const { return origin_; }

    /// The joystick registered under `name` (an active one first), or null.
    static Joystick* Get(const std::string& name);

    /// Reads this frame's touches, keys and scripted value (the event system calls it each frame).
    void Process(InputSystem& input);

    void Draw(UIDrawContext& ctx) override;

protected:
    void OnAttached() override;
    void OnDetached() override;
    void OnDisable() override;

private:
    /// Screen pixels per canvas unit of this joystick.
    float PixelScale() const;
    Vector2 RestCentre() const;

    int finger_ = -1;
    Vector2 origin_;
    Vector2 knob_;  ///< knob offset from the base, screen pixels
    Vector2 value_;
    std::shared_ptr<Texture2D> ring_, knob_tex_;
};

}  // namespace engine
