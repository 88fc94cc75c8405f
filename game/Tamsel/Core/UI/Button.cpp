#include "game/Tamsel/Core/UI/Button.h"

namespace Tamsel::UI {

void Button::OnPointerDown() {
    isPointerDown = true;
    onPointerDown.Invoke();
}

void Button::OnPointerUp() {
    isPointerDown = false;
    onPointerUp.Invoke();
}

void Button::Update() {
    if (isPointerDown) onPointerHover.Invoke();
}

}  // namespace Tamsel::UI
