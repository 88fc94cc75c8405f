/*
 * Counts and traces pulses; the count is a process-wide static, so a registered reset hook puts it
 * back to zero.
 */
#include "engine/services/Haptics.h"

#include "engine/core/StaticReset.h"
#include "engine/core/Trace.h"

namespace engine {

namespace {
int g_pulses = 0;
const bool kResetRegistered = [] {
    RegisterStaticReset([] { g_pulses = 0; });
    return true;
}();
}  // namespace

void Haptics::LightImpact() {
    (void)kResetRegistered;
    ++g_pulses;
    Trace::Emit("haptic");
}

int Haptics::pulseCount() { return g_pulses; }

}  // namespace engine
