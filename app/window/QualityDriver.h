#pragma once
#include <functional>
#include <optional>

#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderQuality.h"

namespace engine {
class RenderSystem;
}

namespace app {

/// Keeps the renderer's quality where the player's choice says: a fixed tier for high and low,
/// and for auto a governor that steps between tiers to hold the frame rate, starting from the
/// tier a previous run settled on. Follows changes of the choice from the next frame on.
class QualityDriver {
public:
    /// `forced`: a mode given on the command line, which wins over the stored choice.
    QualityDriver(engine::RenderSystem& rs, std::optional<engine::QualityMode> forced, engine::QualityTier autoStart,
                  double targetFps);

    /// A frame ended at real time `now`; see QualityGovernor::OnFrame.
    void OnFrame(double now, double interval, double work);
    /// A new scene or window size: auto judges afresh after its warm-up.
    void Restart(double now);

    engine::QualityMode mode() const { return mode_; }
    engine::QualityTier tier() const;
    int tierChanges() const { return changes_; }
    /// Raised when auto settles on another tier (to remember it for the next run).
    std::function<void(engine::QualityTier)> onAutoTier;

private:
    void Apply(engine::QualityTier tier);

    engine::RenderSystem& rs_;
    std::optional<engine::QualityMode> forced_;
    engine::QualityMode mode_;
    engine::QualityGovernor governor_;
    double targetFps_;
    int changes_ = 0;
};

}  // namespace app
