#pragma once

union SDL_Event;

namespace app {

/// Whether the event belongs to the desktop fullscreen chords: F11, or Enter with Alt held (the
/// key going down or up). Such events toggle fullscreen (on the first press, not on repeats) and
/// never reach the game, so Alt+Enter cannot also press a focused button.
bool IsFullscreenKey(const SDL_Event& event);
/// Whether the event is the press that toggles (a fullscreen key going down, not a repeat).
bool IsFullscreenToggle(const SDL_Event& event);

}  // namespace app
