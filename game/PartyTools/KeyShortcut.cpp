#include "game/PartyTools/KeyShortcut.h"

#include "engine/ui/Button.h"

void KeyShortcut::Update() {
    for (engine::KeyCode key : keys) {
        if (!engine::Input::GetKeyDown(key)) continue;
        if (auto* button = GetComponent<engine::Button>(); button && button->IsInteractable()) button->onClick.Invoke();
        return;
    }
}
