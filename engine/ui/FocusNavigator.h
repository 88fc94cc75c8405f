#pragma once
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputActions.h"
#include "engine/math/Vector2.h"

namespace engine {

class Component;
class EventSystem;
class Focusable;
class GameObject;
class InputSystem;

/// Moves a focus between the controls on screen with keys and pads, and presses it.
///
/// - Next and Previous (Tab, Shift+Tab) walk the controls in reading order (rows top to bottom,
///   each left to right), round at the ends; the directions (arrows, D-pad, stick) go to the
///   nearest control that way (nothing happens at the edge).
/// - Press (Enter, Space, a pad's A) presses the focused control while the ring shows; else it
///   presses the screen's default control if there is one, and otherwise leaves the press to
///   the screen (a tool's own shortcut for Enter, Space or A).
/// - Back (Escape, a pad's B) presses the screen's way back (a control marked as cancel).
/// - A control takes part while it can be focused and is the top-most handler at its centre.
/// - The focus ring (a bright rounded frame around the focused control) shows only after a key
///   or pad press and hides at the next finger or mouse press; the first move after that only
///   shows it again where it was.
///
/// With no control that can take the focus (a running match) keys and pads do nothing here.
class FocusNavigator {
public:
    /// Reads this frame's actions (the event system calls it in the UI dispatch phase).
    void Process(InputSystem& input, EventSystem& events);

    /// The focused control (null when none, or when it went away).
    Focusable* focused() const;
    Component* focusedComponent() const { return focused_.get(); }
    /// Moves the focus to `f` (null clears it); the ring shows when keys are in use.
    void SetFocus(Focusable* f);
    /// Whether the ring is drawn now.
    bool ringVisible() const { return ringShown_; }

    /// Makes the ring's object for a new scene (hidden), so showing the ring later creates
    /// nothing: a pause menu's focus changes no object ids in the game under it.
    void Prepare();

    /// The controls that can take the focus now, in reading order.
    std::vector<Focusable*> Candidates(const EventSystem& events) const;
    /// The screen centre of a control (pixels), when it is on a canvas.
    static std::optional<Vector2> ScreenCentre(Component* c);

private:
    void ShowRing(bool show);
    GameObject* MakeRing();
    Focusable* Step(const std::vector<Focusable*>& list, Focusable* from, InputAction a) const;

    Ref<Component> focused_;
    Ref<GameObject> ring_;
    bool ringShown_ = false;
};

}  // namespace engine
