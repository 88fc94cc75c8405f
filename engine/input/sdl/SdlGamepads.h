#pragma once
#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <map>

#include "engine/input/Input.h"

namespace engine {

/// Feeds SDL game controllers into the input layer, with hot-plug: a controller plugged in (or
/// present at start) is opened and announced as a pad named by its SDL instance id; its buttons
/// and axes become the pad's (sticks -1..1 with y up, triggers 0..1); unplugged, it is closed
/// and its pad removed. It also installs the input system's rumble (SDL_GameControllerRumble).
///
/// The window driver creates one after the window opened and calls Feed for every SDL event.
class SdlGamepads {
public:
    /// Starts SDL's game controller subsystem (and opens the controllers already present on the
    /// next Feed); `input` gets the rumble handler.
    explicit SdlGamepads(InputSystem& input);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    void Feed(const SDL_Event& event, InputSystem& input);
    /// Whether the controller subsystem started.
    bool ready() const { return ready_; }

    static PadButton MapButton(int sdlButton);
    static PadAxis MapAxis(int sdlAxis);
    /// An SDL axis reading as the input layer's value: sticks -1..1 with y up, triggers 0..1.
    static float AxisValue(PadAxis axis, int raw);

private:
    void Open(int deviceIndex, InputSystem& input);
    void Close(SDL_JoystickID id, InputSystem& input);

    bool ready_ = false;
    InputSystem* input_ = nullptr;
    std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace engine
