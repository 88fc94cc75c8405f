#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

/// Tints of a button's target graphic per state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    /// Multiplies the state colour (default 1).
    float colorMultiplier = 1.0f;
};

/// A pressable control: raises `onClick` when a touch goes down and comes up on it while it is
/// interactable, and tints its target graphic while pressed or disabled.
///
/// Subclasses extend the pointer handlers by calling the base after their own steps
/// (`Tamsel::UI::Button` reports press, release and hold this way).
class Button : public Behaviour, public PointerHandler, public Focusable {
public:
    /// Raised on a click (down and up on this button while interactable).
    Event<> onClick;
    /// When false, the button ignores presses and shows the disabled tint (default true).
    bool interactable = true;
    /// The graphic that shows the state tints (default: the Graphic on this object).
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    /// Whether keys and pads may move the focus to it (default true; a running match's buttons
    /// are for fingers only).
    bool navigable = true;
    /// Escape and a pad's B press it (a screen's way back).
    bool cancel = false;
    /// Press with nothing focused presses it (the screen's main action).
    bool defaultAction = false;

    /// Interactable, enabled and active, and no CanvasGroup above forbids it.
    bool IsInteractable() const;
    /// Whether at least one touch holds it down now.
    bool isPressed() const { return presses_ > 0; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    void OnPointerClick() override;

    bool CanFocus() const override { return navigable && IsInteractable(); }
    /// A full press: down, up and click, as a tap on it.
    void OnSubmit() override;
    bool isCancel() const override { return cancel; }
    bool isDefault() const override { return defaultAction; }

    /// Applies the current state's tint to the target graphic (the canvas does so every frame).
    void UpdateTint();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnAttached() override;
    void OnDetached() override;

private:
    int presses_ = 0;
};

}  // namespace engine
