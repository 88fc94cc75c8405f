/*
 * Turns SDL controller events into pad events for an InputSystem. Feed is the entry point: a
 * device-added event leads to Open, a device-removed event to Close, and button and axis events go
 * through the static mapping functions. The map of open controllers ties these together, because
 * its key, SDL's instance id, is also the pad id handed to the input system. The rumble handler
 * set in the constructor looks pads up in the same map, so it must be gone before this object is.
 */
#include "engine/input/sdl/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"

namespace engine {

SdlGamepads::SdlGamepads(InputSystem& input) : input_(&input) {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) {
        Debug::LogWarning(std::string("gamepads: SDL's game controller support did not start (") + SDL_GetError() +
                          ")");
        return;
    }
    // The lambda captures this, which is why the destructor clears the handler. An id that is not
    // in the map, such as a pad made by a script, returns false.
    input.SetRumbleHandler([this](int id, float strength, float seconds) {
        auto it = open_.find(static_cast<SDL_JoystickID>(id));
        if (it == open_.end()) return false;
        // Strength 1 becomes 65535 and 0.5 becomes 32768. Both motors get the same level.
        const auto level = static_cast<Uint16>(std::lround(strength * 0xFFFF));
        const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0f));
        return SDL_GameControllerRumble(it->second, level, level, ms) == 0;
    });
    // Controllers already plugged in get their SDL_CONTROLLERDEVICEADDED events on the first pump.
}

SdlGamepads::~SdlGamepads() {
    // The order matters: the handler goes first so that no rumble reaches a closed controller, and
    // the controllers are closed before their subsystem shuts down.
    if (input_) input_->SetRumbleHandler(nullptr);
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    open_.clear();
    // SDL counts subsystem starts, so a quit without a successful start could take away someone
    // else's.
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PadButton SdlGamepads::MapButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return PadButton::Count;
    }
}

PadAxis SdlGamepads::MapAxis(int a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return PadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return PadAxis::TriggerRight;
        default:
            // Count means that there is no matching axis; Feed drops such events.
            return PadAxis::Count;
    }
}

float SdlGamepads::AxisValue(PadAxis axis, int raw) {
    // SDL's range is -32768..32767, so full negative deflection divides to slightly below -1 and
    // needs the clamp.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (axis == PadAxis::TriggerLeft || axis == PadAxis::TriggerRight) return std::max(0.0f, v);
    // SDL's sticks point y down; the input layer's point y up, like the on-screen stick.
    if (axis == PadAxis::LeftY || axis == PadAxis::RightY) return -v;
    return v;
}

void SdlGamepads::Open(int deviceIndex, InputSystem& input) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Debug::LogWarning(std::string("gamepads: cannot open a controller (") + SDL_GetError() + ")");
        return;
    }
    // The device index passed in can shift as controllers come and go. Later events carry the
    // instance id instead, so the map is keyed by that.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // Opening an already open controller only adds a reference in SDL; closing it here gives that
    // reference back and keeps the pad from being announced twice.
    if (open_.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    open_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    input.PushPadConnected(static_cast<int>(id), name ? name : "Controller",
                           SDL_GameControllerHasRumble(pad) == SDL_TRUE);
}

void SdlGamepads::Close(SDL_JoystickID id, InputSystem& input) {
    auto it = open_.find(id);
    if (it == open_.end()) return;
    SDL_GameControllerClose(it->second);
    open_.erase(it);
    // The map entry is already gone at this point, so a rumble request for this id finds no closed
    // controller.
    input.PushPadRemoved(static_cast<int>(id));
}

void SdlGamepads::Feed(const SDL_Event& e, InputSystem& input) {
    if (!ready_) return;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while in the removed event below it is an instance
            // id.
            Open(e.cdevice.which, input);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which, input);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Skips controllers that were never opened or are already closed, so the input system
            // gets no events for a pad it was not told about.
            if (open_.count(e.cbutton.which))
                input.PushPadButton(static_cast<int>(e.cbutton.which), MapButton(e.cbutton.button),
                                    e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (open_.count(e.caxis.which)) {
                const PadAxis a = MapAxis(e.caxis.axis);
                if (a != PadAxis::Count)
                    input.PushPadAxis(static_cast<int>(e.caxis.which), a, AxisValue(a, e.caxis.value));
            }
            break;
        default:
            break;
    }
}

}  // namespace engine
