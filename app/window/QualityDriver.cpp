/*
 * Applies the quality tier in force to the render backend. Each OnFrame first compares the render
 * system's mode with the one last seen, and only in auto mode passes the frame's timing to the
 * governor.
 */
#include "app/window/QualityDriver.h"

#include "engine/render/RenderSystem.h"

namespace app {

namespace {
engine::QualityGovernorSettings Settings(double fps) {
    engine::QualityGovernorSettings s;
    s.targetFps = fps;
    return s;
}
}  // namespace

QualityDriver::QualityDriver(engine::RenderSystem& rs, std::optional<engine::QualityMode> forced,
                             engine::QualityTier autoStart, double targetFps)
    : rs_(rs),
      forced_(forced),
      mode_(forced.value_or(rs.qualityMode())),
      governor_(autoStart, Settings(targetFps)),
      targetFps_(targetFps) {
    // OnFrame follows the render system's mode, so a forced one must be written there or the first
    // frame would drop it.
    if (forced_) rs_.SetQualityMode(*forced_);
    Apply(tier());
}

engine::QualityTier QualityDriver::tier() const {
    return mode_ == engine::QualityMode::Auto ? governor_.tier() : engine::TierOf(mode_);
}

void QualityDriver::Apply(engine::QualityTier t) {
    const engine::RenderQuality q = engine::RenderQuality::ForTier(t);
    if (!(rs_.backend().quality() == q)) rs_.backend().SetQuality(q);
}

void QualityDriver::Restart(double now) {
    governor_.Restart(now);
}

void QualityDriver::OnFrame(double now, double interval, double work) {
    const engine::QualityMode wanted = rs_.qualityMode();
    if (wanted != mode_) {
        // The settings screen changed the choice.
        mode_ = wanted;
        // Returning to auto resumes from the tier the governor last held, not from the fixed tier
        // just left.
        if (mode_ == engine::QualityMode::Auto)
            governor_ = engine::QualityGovernor(governor_.tier(), Settings(targetFps_));
        Restart(now);
        Apply(tier());
        ++changes_;
        // This frame ran under the old choice, so the governor does not judge it.
        return;
    }
    if (mode_ != engine::QualityMode::Auto) return;
    if (governor_.OnFrame(now, interval, work)) {
        ++changes_;
        Apply(governor_.tier());
        if (onAutoTier) onAutoTier(governor_.tier());
    }
}

}  // namespace app
