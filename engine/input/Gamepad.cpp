/*
 * Maps controller buttons and axes to their text names and back, and turns the left stick or D-pad
 * into one movement vector. The name tables are indexed directly by enum value.
 */
#include "engine/input/Gamepad.h"

#include <cmath>

namespace engine {

namespace {
// The order must follow PadButton exactly; the static_asserts below catch a wrong count but not
// two swapped names.
const char* kButtonNames[] = {"a",
                              "b",
                              "x",
                              "y",
                              "back",
                              "guide",
                              "start",
                              "leftstick",
                              "rightstick",
                              "leftshoulder",
                              "rightshoulder",
                              "dpup",
                              "dpdown",
                              "dpleft",
                              "dpright"};
const char* kAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
static_assert(sizeof(kButtonNames) / sizeof(kButtonNames[0]) == Gamepad::kButtons);
static_assert(sizeof(kAxisNames) / sizeof(kAxisNames[0]) == Gamepad::kAxes);
}  // namespace

PadButton PadButtonFromName(const std::string& name) {
    // The match is exact, including case.
    for (int i = 0; i < Gamepad::kButtons; ++i)
        if (name == kButtonNames[i]) return static_cast<PadButton>(i);
    return PadButton::Count;
}
const char* PadButtonName(PadButton b) {
    const int i = static_cast<int>(b);
    // Count is itself a value callers can hold, returned for unknown names, and would index one
    // past the table without this check.
    return i >= 0 && i < Gamepad::kButtons ? kButtonNames[i] : "none";
}
PadAxis PadAxisFromName(const std::string& name) {
    for (int i = 0; i < Gamepad::kAxes; ++i)
        if (name == kAxisNames[i]) return static_cast<PadAxis>(i);
    return PadAxis::Count;
}
const char* PadAxisName(PadAxis a) {
    const int i = static_cast<int>(a);
    return i >= 0 && i < Gamepad::kAxes ? kAxisNames[i] : "none";
}

Vector2 Gamepad::move() const {
    constexpr float kDeadZone = 0.2f;
    Vector2 stick(axis(PadAxis::LeftX), axis(PadAxis::LeftY));
    // The dead zone is measured on the length rather than per axis, so it is round and leaves the
    // direction unchanged.
    const float len = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    if (len > kDeadZone) {
        // Rescaled past the dead zone, so a slight push walks slowly rather than jumping to 0.2.
        const float scaled = std::fmin(1.0f, (len - kDeadZone) / (1.0f - kDeadZone));
        // A stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5. A corner reading of (1, 1) has length
        // 1.41, is capped at 1 and comes out near (0.71, 0.71).
        return Vector2(stick.x / len * scaled, stick.y / len * scaled);
    }
    // Opposite directions held together cancel to 0.
    Vector2 pad((button(PadButton::DpadRight) ? 1.0f : 0.0f) - (button(PadButton::DpadLeft) ? 1.0f : 0.0f),
                (button(PadButton::DpadUp) ? 1.0f : 0.0f) - (button(PadButton::DpadDown) ? 1.0f : 0.0f));
    const float pl = std::sqrt(pad.x * pad.x + pad.y * pad.y);
    // Right and up together give about (0.71, 0.71), so diagonals are no faster; the test avoids
    // dividing by zero when nothing is pressed.
    return pl > 0 ? Vector2(pad.x / pl, pad.y / pl) : Vector2(0, 0);
}

}  // namespace engine
