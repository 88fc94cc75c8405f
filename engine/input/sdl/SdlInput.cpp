/*
 * Translates SDL mouse, touch, keyboard, text and focus events into touches, text and keys for an
 * InputSystem. Each touch that begins is remembered in the mouse state, the pinned fingers or the
 * finger map, so later events can move or end it under the same id. The ids come from separate
 * ranges: the mouse has a fixed one, pins count down from -10 and screen fingers count up from 1.
 * Feed handles single events, and ReleaseAll empties all of this state at once.
 */
#include "engine/input/sdl/SdlInput.h"

#include <algorithm>

#include <SDL_clipboard.h>

namespace engine {

KeyCode SdlInput::MapKey(SDL_Keycode sym) {
    // SDL's letter symbols are consecutive, so SDLK_c lands two places after KeyCode::A. This
    // relies on KeyCode keeping its letters, and below its digits, in the same unbroken order.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    switch (sym) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE:
        // Android's back button arrives as this symbol and acts as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_F1: return KeyCode::F1;
        case SDLK_F2: return KeyCode::F2;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        default: return KeyCode::None;
    }
}

// Passes on changes only: a down for a key already in keysDown_ and an up for one not in it are
// dropped. Return and keypad Enter share one KeyCode, so pressing the second while the first is
// held sends nothing.
void SdlInput::PushKey(InputSystem& input, KeyCode k, bool down) {
    if (k == KeyCode::None) return;
    auto it = std::find(keysDown_.begin(), keysDown_.end(), k);
    if (down) {
        if (it != keysDown_.end()) return;
        keysDown_.push_back(k);
    } else {
        if (it == keysDown_.end()) return;
        keysDown_.erase(it);
    }
    input.PushKey(k, down);
}

void SdlInput::ReleaseAll(InputSystem& input) {
    if (mouseDown_) {
        input.PushTouch(kMouseId, TouchPhase::Canceled, mousePos_);
        mouseDown_ = false;
    }
    for (auto& h : held_) input.PushTouch(h.platformId, TouchPhase::Ended, h.position);
    held_.clear();
    for (auto& f : fingers_) input.PushTouch(f.second.first, TouchPhase::Canceled, f.second.second);
    fingers_.clear();
    // Iterates over a copy because PushKey erases from keysDown_.
    for (KeyCode k : std::vector<KeyCode>(keysDown_)) PushKey(input, k, false);
}

void SdlInput::Feed(const SDL_Event& e, InputSystem& input, const ScreenMapping& m) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            bool inside = false;
            Vector2 p = m.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), &inside);
            // A press must start on the screen. Moves and releases skip this test, so a drag that
            // leaves the screen continues along its edge and still ends.
            if (!inside) return;
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (mouseDown_) return;
                mouseDown_ = true;
                mousePos_ = p;
                input.PushTouch(kMouseId, TouchPhase::Began, p);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                // Lift the nearest pinned finger within reach, or pin a new one here.
                auto best = held_.end();
                // Starting at the radius makes it the limit, and each closer pin lowers it. With
                // pins 50 and 30 pixels away and the default radius of 60, bestD goes to 50, then
                // 30, and the second pin is lifted.
                float bestD = liftRadius;
                for (auto it = held_.begin(); it != held_.end(); ++it) {
                    float d = Vector2::Distance(it->position, p);
                    if (d <= bestD) {
                        bestD = d;
                        best = it;
                    }
                }
                if (best != held_.end()) {
                    // The touch ends where it was pinned, not where the click landed, so lifting
                    // adds no movement.
                    input.PushTouch(best->platformId, TouchPhase::Ended, best->position);
                    held_.erase(best);
                } else {
                    HeldFinger h{NextPinId(), p};
                    held_.push_back(h);
                    input.PushTouch(h.platformId, TouchPhase::Began, p);
                }
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            Vector2 p = m.ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Points beyond the screen clamp to its edge, so moving further out can give the same
            // position and needs no event.
            if (p == mousePos_) return;
            mousePos_ = p;
            input.PushTouch(kMouseId, TouchPhase::Moved, p);
            return;
        }
        case SDL_MOUSEBUTTONUP: {
            // Only the left button ends a touch on release; a pin stays down after the right
            // button comes up.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return;
            mousePos_ = m.ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            mouseDown_ = false;
            input.PushTouch(kMouseId, TouchPhase::Ended, mousePos_);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            bool inside = false;
            // SDL gives finger positions as fractions of the window, so they are scaled to window
            // units first: 0.5 in a 540 wide window is 270.
            Vector2 p = m.ToScreen(e.tfinger.x * m.windowWidth, e.tfinger.y * m.windowHeight, &inside);
            // The device id is part of the key so that equal finger ids on two touch devices stay
            // apart.
            auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            auto it = fingers_.find(key);
            // A second down for a finger already in the map falls through and is sent as a move.
            if (e.type == SDL_FINGERDOWN && it == fingers_.end()) {
                if (!inside) return;
                long id = nextFingerId_++;
                fingers_[key] = {id, p};
                input.PushTouch(id, TouchPhase::Began, p);
                return;
            }
            if (it == fingers_.end()) return;  // a finger that went down outside the screen
            it->second.second = p;
            if (e.type == SDL_FINGERUP) {
                input.PushTouch(it->second.first, TouchPhase::Ended, p);
                fingers_.erase(it);
            } else {
                input.PushTouch(it->second.first, TouchPhase::Moved, p);
            }
            return;
        }
        case SDL_TEXTINPUT:
            input.PushText(e.text.text);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Runs before the repeat check, so holding Ctrl+V pastes again on each key repeat. The
            // V key itself is still reported below.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
                if (char* clip = SDL_GetClipboardText()) {
                    input.PushText(clip);
                    // SDL allocates the clipboard text, and the caller must free it with SDL_free.
                    SDL_free(clip);
                }
            }
            if (e.key.repeat) return;
            PushKey(input, MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            return;
        }
        case SDL_WINDOWEVENT: {
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            if (mouseDown_) {
                input.PushTouch(kMouseId, TouchPhase::Canceled, mousePos_);
                mouseDown_ = false;
            }
            for (KeyCode k : std::vector<KeyCode>(keysDown_)) PushKey(input, k, false);
            return;
        }
        default: return;
    }
}

}  // namespace engine
