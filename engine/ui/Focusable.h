#pragma once
#include "engine/input/InputActions.h"

namespace engine {

class Component;

/// A control keys and pads can move the focus to (buttons, sliders). The focus navigator finds
/// the active ones; a control takes part while CanFocus() and while it is the top-most pointer
/// handler at its centre (so nothing under a popup takes the focus).
class Focusable {
public:
    virtual ~Focusable() = default;
    /// Interactable, active and open to keys and pads.
    virtual bool CanFocus() const = 0;
    /// Press or Enter on the focused control.
    virtual void OnSubmit() = 0;
    /// A direction while focused: returns true when the control used it (a slider takes left
    /// and right); otherwise the focus moves.
    virtual bool OnFocusMove(InputAction /*direction*/) { return false; }
    /// Escape and a pad's B press a focusable marked as the way back.
    virtual bool isCancel() const { return false; }
    /// Press with nothing focused presses this one (the main action of a screen).
    virtual bool isDefault() const { return false; }
};

}  // namespace engine
