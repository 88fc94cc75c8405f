/*
 * Forwards timing questions to the current engine; the only state handled here is the global time
 * scale, which is kept finite and never negative.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"

namespace engine {

TimeScale& TimeScale::operator=(float v) {
    if (!std::isfinite(v) || v < 0.0f) v = 0.0f;
    // Compared after clamping, so assigning -2 while the scale is already 0 traces nothing.
    if (v != value_) {
        value_ = v;
        Trace::Emit("timescale", Json{{"value", v}});
    }
    return *this;
}

float Time::deltaTime() { return Engine::current().deltaTime(); }
float Time::unscaledDeltaTime() { return Engine::current().unscaledDeltaTime(); }
float Time::time() { return static_cast<float>(Engine::current().scaledTime()); }
double Time::timeAsDouble() { return Engine::current().scaledTime(); }
float Time::unscaledTime() { return static_cast<float>(Engine::current().realtime()); }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::current().realtime()); }
double Time::realtimeSinceStartupAsDouble() { return Engine::current().realtime(); }
float Time::fixedDeltaTime() { return Engine::current().settings().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float dt) {
    // Zero, negative and NaN steps all fail this test and leave the setting as it was.
    if (dt > 0) Engine::current().settings().fixedDeltaTime = dt;
}
long Time::frameCount() { return Engine::current().frameCount(); }

}  // namespace engine
