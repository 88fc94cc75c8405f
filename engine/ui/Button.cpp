/*
 * Keeps a count of the touches holding a button and turns it, together with the interactable
 * state, into clicks and a tint. The canvas system calls UpdateTint, so a changed flag or group
 * shows without an event from here.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    const CanvasSystem* cs = CanvasSystem::Find();
    // Starts at the button's own object. A group's own lock is tested before its
    // ignoreParentGroups, so that flag shields only from groups further up.
    for (Transform* t = transform(); t && cs; t = t->parent()) {
        const CanvasSystem::Node* n = cs->NodeOf(t->gameObject());
        CanvasGroup* g = n ? n->group : nullptr;
        if (!g || !g->alive() || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Button::OnPointerDown() { ++presses_; }

void Button::OnPointerUp() {
    // An up can arrive after OnDisable has cleared the count; the guard keeps it from going
    // negative.
    if (presses_ > 0) --presses_;
}

void Button::OnPointerClick() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnSubmit() {
    OnPointerDown();
    OnPointerUp();
    OnPointerClick();
}

void Button::UpdateTint() {
    if (!targetGraphic.assigned()) targetGraphic = GetComponent<Graphic>();
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // Disabled wins over pressed.
    Color c = !IsInteractable() ? colors.disabledColor : (presses_ > 0 ? colors.pressedColor : colors.normalColor);
    g->SetTint(c * colors.colorMultiplier);
}

void Button::Awake() {
    if (!targetGraphic.assigned()) targetGraphic = GetComponent<Graphic>();
}

void Button::OnDisable() {
    presses_ = 0;
    if (Graphic* g = targetGraphic.get()) g->SetTint(colors.normalColor * colors.colorMultiplier);
}

void Button::OnAttached() { CanvasSystem::Get().RegisterButton(this); }
void Button::OnDetached() {
    if (auto* cs = CanvasSystem::Find()) cs->UnregisterButton(this);
}

}  // namespace engine
