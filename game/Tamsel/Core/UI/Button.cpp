/*
 * Remembers a press until its release, so that the per-frame update knows whether to raise the
 * hold event.
 */
#include "game/Tamsel/Core/UI/Button.h"

namespace Tamsel::UI {

void Button::OnPointerDown() {
    isPointerDown = true;
    onPointerDown.Invoke();
    engine::Button::OnPointerDown();
}

void Button::OnPointerUp() {
    isPointerDown = false;
    onPointerUp.Invoke();
    engine::Button::OnPointerUp();
}

void Button::Update() {
    if (isPointerDown) onPointerHover.Invoke();
}

}  // namespace Tamsel::UI
