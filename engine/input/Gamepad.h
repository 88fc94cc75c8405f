#pragma once
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

/// The buttons of a standard game controller (the layout with A at the bottom of the face).
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};
/// The axes of a standard game controller: sticks -1..1 with y up positive, triggers 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

/// "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder",
/// "rightshoulder", "dpup", "dpdown", "dpleft", "dpright"; Count when unknown.
PadButton PadButtonFromName(const std::string& name);
const char* PadButtonName(PadButton b);
/// "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"; Count when unknown.
PadAxis PadAxisFromName(const std::string& name);
const char* PadAxisName(PadAxis a);

/// One connected game controller as the input layer sees it this frame. `id` is the platform's
/// instance id: it stays the same while the pad is plugged in, and a pad plugged in again gets a
/// new one.
struct Gamepad {
    static constexpr int kButtons = static_cast<int>(PadButton::Count);
    static constexpr int kAxes = static_cast<int>(PadAxis::Count);

    int id = 0;
    std::string name;
    /// Whether it can rumble.
    bool rumble = false;
    bool held[kButtons] = {};
    bool down[kButtons] = {};  ///< went down this frame
    bool up[kButtons] = {};    ///< came up this frame
    float axes[kAxes] = {};

    bool button(PadButton b) const { return held[static_cast<int>(b)]; }
    bool buttonDown(PadButton b) const { return down[static_cast<int>(b)]; }
    bool buttonUp(PadButton b) const { return up[static_cast<int>(b)]; }
    float axis(PadAxis a) const { return axes[static_cast<int>(a)]; }
    /// The left stick with a dead zone (0.2), or the D-pad when the stick rests; length ≤ 1.
    Vector2 move() const;
};

}  // namespace engine
