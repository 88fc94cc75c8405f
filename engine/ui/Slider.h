#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

/// A horizontal slider from 0 to 1: a finger or the mouse drags it (a press jumps to the point),
/// and while it has the keyboard or pad focus, left and right move it by `step`. Its fill and
/// handle (optional children) follow the value: the fill's right anchor and the handle's anchors
/// sit at the value.
class Slider : public Behaviour, public PointerHandler, public Focusable {
public:
    /// Raised with the new value whenever it changes (not for SetValueWithoutNotify).
    Event<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    /// What one left or right press moves (default 0.1).
    float step = 0.1f;
    bool interactable = true;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnPointerDown() override;
    void OnPointerUp() override;

    bool CanFocus() const override { return interactable && isActiveAndEnabled(); }
    void OnSubmit() override {}
    bool OnFocusMove(InputAction direction) override;

protected:
    void Update() override;
    void OnDisable() override { dragging_ = false; }

private:
    void Show();
    void FollowPointer();

    float value_ = 0;
    bool dragging_ = false;
};

}  // namespace engine
