#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Button;
class Component;
class InputSystem;
class Joystick;

/// Turns the input layer's touches into UI pointer events and answers "is this point over UI".
///
/// Every touch (not only the pointer) takes part: when it goes down, the top-most raycast target
/// under it is found and the nearest PointerHandler on that object or above it gets
/// OnPointerDown; when the touch comes up (or is cancelled) the same handler gets OnPointerUp, and
/// then OnPointerClick if the touch was released over that same handler (not after a cancel).
/// Events go out in the UI dispatch phase of the frame (after the physics steps, before Update).
///
/// It also finds buttons for the input script's `button` taps, and feeds the on-screen joysticks
/// at the start of the frame. Created on first use (a canvas, a button or a joystick creates it).
class EventSystem : public EngineSystem {
public:
    EventSystem();
    ~EventSystem() override;

    /// The current engine's event system (created on first use).
    static EventSystem* current();

    /// Right after the input system (-100): joysticks read this frame's touches and keys.
    int priority() const override { return -40; }
    void OnInput() override;
    void OnUIDispatch() override;
    void OnSceneLoaded(Scene& scene) override;

    /// The UI elements under a screen point (pixels, origin bottom-left), top first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    /// Whether any UI element is under the point.
    bool IsPointerOverUI(Vector2 screenPoint) const { return !RaycastAll(screenPoint).empty(); }
    /// Whether any UI element is under the pointer.
    bool IsPointerOverUI() const { return IsPointerOverUI(pointerPosition()); }
    /// The pointer position in screen pixels.
    Vector2 pointerPosition() const;

    /// The screen centre of the first active object called `name` for a scripted tap. Sets
    /// `warning` when the tap will not click it (not a button, not interactable, covered);
    /// returns nothing (with a warning) when no active object has that name.
    std::optional<Vector2> LocateButton(const std::string& name, std::string& warning) const;

    /// The object that took the press of finger `fingerId`, while it is down (null otherwise).
    GameObject* pressedObject(int fingerId) const;

    // Joystick registration (joysticks do this themselves).
    void RegisterJoystick(Joystick* j);
    void UnregisterJoystick(Joystick* j);
    const std::vector<Joystick*>& joysticks() const { return joysticks_; }

    /// The keyboard and pad focus (see FocusNavigator).
    FocusNavigator& focus() { return focus_; }
    const FocusNavigator& focus() const { return focus_; }

    /// The nearest pointer handler of the top-most UI element at a screen point (null when none);
    /// `hitObject` gets that element.
    Component* HandlerAt(Vector2 screenPoint, GameObject** hitObject) const;

private:
    struct Press {
        int fingerId = -1;
        Ref<Component> handler;
        Ref<GameObject> object;
    };
    InputSystem* input_ = nullptr;
    FocusNavigator focus_;
    std::vector<Press> presses_;
    std::vector<Joystick*> joysticks_;
};

/// The handler that would take a press on `go`: the nearest active PointerHandler on it or above.
Component* FindPointerHandler(GameObject* go);

}  // namespace engine
