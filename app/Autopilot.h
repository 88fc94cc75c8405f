#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class InputSystem;
}

namespace app {

/// The `--autopilot` bot: plays the user's fighter through the same inputs a person uses. Each
/// frame it sets the joystick "Player" towards the nearest live fighter (coming at it from the
/// island's inside, so blows push outwards), turns away from any heading whose ground ahead is
/// missing or a kill zone, and taps the screen to swing once a fighter stands in reach in front.
/// Outside the arena (no user's fighter) it leaves the input alone.
class Autopilot {
public:
    struct Settings {
        /// Horizontal distance between roots at which it swings (units).
        float reach = 1.6f;
        /// Widest angle between its facing and the target at which it swings (degrees).
        float swingAngle = 35.0f;
        /// Shortest real time between two taps (seconds).
        float tapInterval = 0.3f;
        /// How far ahead it looks for ground (units); it checks this and half of it.
        float lookAhead = 1.8f;
    };

    Autopilot();
    explicit Autopilot(Settings s) : settings_(s) {}

    /// Adds the bot as a feeder of the input system (runs first thing every frame).
    static void Install(engine::InputSystem& input);
    static void Install(engine::InputSystem& input, Settings s);

    /// One frame of decisions (the feeder).
    void Feed(engine::InputSystem& input);

    /// The stick that walks along the world direction `dir` (y ignored) as the user's fighter
    /// reads it through a camera of orientation `camRight`/`camUp` (the camera's right and up
    /// vectors); length 1, or zero for a zero direction.
    static engine::Vector2 StickFor(engine::Vector3 dir, engine::Vector3 camRight, engine::Vector3 camUp);
    /// Whether the ground straight below `p` is solid floor (layers 0 and 1, not "Finish").
    static bool GroundAt(engine::Vector3 p);

private:
    Settings settings_;
    double lastTap_ = -1e9;
    bool holding_ = false;
};

}  // namespace app
