#pragma once

namespace engine {

/// The global time scale: assigning it traces a `timescale` event when the value changes.
class TimeScale {
public:
    operator float() const { return value_; }
    TimeScale& operator=(float v);
    float value() const { return value_; }

private:
    float value_ = 1.0f;
};

/// Frame timing, read from the engine's one clock.
class Time {
public:
    /// Scaled seconds of this frame; inside physics-step hooks, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since start-up.
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    /// Real seconds since start-up; runs on while the time scale is 0.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    /// Fixed physics step in seconds (default 0.02).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float dt);
    /// Frames counted from 0.
    static long frameCount();
    static inline TimeScale timeScale;
};

}  // namespace engine
