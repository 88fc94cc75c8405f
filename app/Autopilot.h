#pragma once
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include "engine/core/Object.h"

namespace engine {
class InputSystem;
}
namespace Wobbet {
class RagdollController;
}

namespace app {

/// The `--autopilot` bot: plays the user's fighter through the same inputs a person uses. Each
/// frame it sets the joystick "Player" towards the live fighter nearest along the navigation mesh
/// (coming at it from the island's inside, so blows push outwards) along a path round obstacles
/// and up the ramps, turns away from any heading whose ground ahead is missing or a kill zone,
/// keeps clear of the roaming hazards (out of the lane a rolling prop is seen rolling along,
/// which comes before a swing), steps aside when it has been stuck for a while, and taps the
/// screen to swing once a fighter stands in reach in front at about its own height. When no
/// path reaches any fighter it walks to the mesh nearest the closest one and waits there for it.
/// Outside the arena (no user's fighter) it leaves the input alone. It draws no random numbers
/// from the game's stream, so it changes no match's dice.
class Autopilot {
public:
    struct Settings {
        /// Horizontal distance between roots at which it swings (units).
        float reach = 1.6f;
        /// Seconds from a tap to the blow landing (the tap, the 0.1 s delay, the clip to its impact):
        /// a target walking in is swung at this much earlier.
        float swingDelay = 0.45f;
        /// Widest angle between its facing and the target at which it swings (degrees).
        float swingAngle = 35.0f;
        /// Shortest real time between two taps (seconds).
        float tapInterval = 0.3f;
        /// How far ahead it looks for ground (units); it checks this and half of it.
        float lookAhead = 1.8f;
        /// Real seconds between path updates.
        float repath = 0.25f;
        /// Moving less than this (units) over `stuckTime` seconds while it wants to walk is stuck.
        float stuckDistance = 0.3f;
        float stuckTime = 1.5f;
        /// It keeps about this far (units) from the roaming hazards.
        float propBerth = 3.0f;
        /// How far ahead (units, at most) along the way a rolling prop is moving it keeps out of
        /// the prop's lane: as far as the prop rolls in a second.
        float propLane = 3.0f;
    };

    Autopilot();
    explicit Autopilot(Settings s) : settings_(s) {}

    /// Adds the bot as a feeder of the input system (runs first thing every frame).
    static void Install(engine::InputSystem& input);
    static void Install(engine::InputSystem& input, Settings s);
    /// Adds a bot for couch person 1..3: it joins with A on a pad of its own (the id a script's
    /// events for that person use) while joining is open, then plays that person's fighter with
    /// the pad's stick and A.
    static void InstallPerson(engine::InputSystem& input, int person);

    /// One frame of decisions (the feeder).
    void Feed(engine::InputSystem& input);

    /// The stick that walks along the world direction `dir` (y ignored) as the user's fighter
    /// reads it through a camera of orientation `camRight`/`camUp` (the camera's right and up
    /// vectors); length 1, or zero for a zero direction.
    static engine::Vector2 StickFor(engine::Vector3 dir, engine::Vector3 camRight, engine::Vector3 camUp);
    /// Whether the ground straight below `p` is solid floor (layers 0 and 1, not "Finish").
    static bool GroundAt(engine::Vector3 p);

private:
    /// The heading to walk towards `goal`: the next corner of a path to it (straight at it when
    /// there is no path; zero at the end of a path that stops short of an unreachable goal).
    engine::Vector3 Towards(engine::Vector3 pos, engine::Vector3 goal, double now);
    /// The fighter to go for: the nearest by path among those a path reaches, else the nearest
    /// in a straight line (chosen again every `repath` seconds).
    Wobbet::RagdollController* PickTarget(engine::Vector3 pos, double now);

    /// The fighter it plays: the user's, or its person's.
    Wobbet::RagdollController* Me() const;
    void Stick(engine::InputSystem& input, engine::Vector2 v);
    void Swing(engine::InputSystem& input);

    Settings settings_;
    int person_ = 0;
    bool padHeld_ = false;
    double lastTap_ = -1e9;
    bool holding_ = false;
    // Path following.
    double lastPath_ = -1e9;
    engine::Vector3 pathGoal_;
    std::vector<engine::Vector3> corners_;
    bool pathPartial_ = false;
    // Target choice.
    double lastPick_ = -1e9;
    engine::Ref<Wobbet::RagdollController> target_;
    bool targetReachable_ = true;
    // Stuck detection and the detour taken then.
    double stuckSince_ = -1;
    engine::Vector3 stuckFrom_;
    double detourUntil_ = -1;
    engine::Vector3 detour_;
    int detours_ = 0;
};

}  // namespace app
