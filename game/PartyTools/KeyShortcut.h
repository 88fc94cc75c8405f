#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"

/// Clicks the button on its object when one of `keys` goes down, as a tap on it would, while the
/// button is shown and interactable (the party tools' keyboard controls: Return or Space starts
/// and spins, R resets, Escape goes back). A key press is not a touch: it never counts as a
/// finger nor moves the pointer. `pads` are buttons of any game controller that do the same
/// (Start or X starts, A spins, B goes back). While the keyboard and pad focus ring shows, Return,
/// Space and A belong to the focused control instead.
class KeyShortcut : public engine::Behaviour {
public:
    std::vector<engine::KeyCode> keys;
    std::vector<engine::PadButton> pads;

protected:
    void Update() override;
};
