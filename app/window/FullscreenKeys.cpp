/*
 * Picks out the SDL key events of the fullscreen chords, and among them the one press that
 * toggles.
 */
#include "app/window/FullscreenKeys.h"

#include <SDL.h>

namespace app {

bool IsFullscreenKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    if (k == SDLK_F11) return true;
    // KMOD_ALT matches either Alt key.
    return (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
}

bool IsFullscreenToggle(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && e.key.repeat == 0 && IsFullscreenKey(e);
}

}  // namespace app
