/*
 * Polls the keys, then the pads, every frame and returns at the first match, so several inputs
 * going down together make one click.
 */
#include "game/PartyTools/KeyShortcut.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

void KeyShortcut::Update() {
    const engine::EventSystem* es = engine::EventSystem::current();
    const bool focusShown = es && es->focus().ringVisible();
    auto press = [this] {
        // The button is looked up at each press; if it is missing or not interactable the press
        // does nothing, yet still ends this frame's search.
        if (auto* button = GetComponent<engine::Button>(); button && button->IsInteractable()) button->onClick.Invoke();
    };
    for (engine::KeyCode key : keys) {
        if (!engine::Input::GetKeyDown(key)) continue;
        if (focusShown && (key == engine::KeyCode::Return || key == engine::KeyCode::Space)) continue;
        press();
        return;
    }
    if (pads.empty() || engine::Input::system().gameInputBlocked()) return;
    for (const engine::Gamepad& pad : engine::Input::system().pads())
        for (engine::PadButton b : pads) {
            if (!pad.buttonDown(b) || (focusShown && b == engine::PadButton::A)) continue;
            press();
            return;
        }
}
