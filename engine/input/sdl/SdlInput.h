#pragma once
#include <SDL_events.h>

#include <map>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/sdl/ScreenMapping.h"

namespace engine {

/// Feeds SDL events into the input layer (the window driver calls Feed for every event).
///
/// - The left mouse button is a finger: down, drag and up become a touch (the first touch drives
///   the pointer, as on a phone).
/// - Touch-screen fingers become touches; SDL's (touch, finger) ids map to small finger ids in
///   the input layer, lowest free first. Mouse events SDL makes up from touches, and touches it
///   makes up from the mouse, are skipped so nothing counts twice.
/// - Held fingers, for the finger chooser on a desktop: a right click pins a finger where it is;
///   a right click on (near) a pinned finger lifts it.
/// - Keys: letters, digits, Space, Escape, Return, the arrows, F1-F3, Tab, Backspace.
/// - Losing the window focus cancels the mouse finger and releases held keys (their up events
///   would go to another window); pinned fingers stay.
///
/// Presses outside the shown screen (the bars around it) are ignored.
class SdlInput {
public:
    /// A right click within this many screen pixels of a pinned finger lifts it (default 60).
    float liftRadius = 60.0f;

    void Feed(const SDL_Event& event, InputSystem& input, const ScreenMapping& mapping);

    struct HeldFinger {
        long platformId;
        Vector2 position;  ///< screen pixels
    };
    /// The pinned fingers, oldest first.
    const std::vector<HeldFinger>& heldFingers() const { return held_; }
    bool mouseDown() const { return mouseDown_; }
    /// Ends every finger this feeder holds (mouse, pins, screen touches) and releases held keys.
    void ReleaseAll(InputSystem& input);

    /// The input layer's key for an SDL key symbol (KeyCode::None when it has none).
    static KeyCode MapKey(SDL_Keycode sym);

private:
    static constexpr long kMouseId = -2;
    long NextPinId() { return nextPinId_--; }
    void PushKey(InputSystem& input, KeyCode k, bool down);

    bool mouseDown_ = false;
    Vector2 mousePos_;
    std::vector<HeldFinger> held_;
    long nextPinId_ = -10;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::pair<long, Vector2>> fingers_;
    long nextFingerId_ = 1;
    std::vector<KeyCode> keysDown_;
};

}  // namespace engine
