#pragma once
#include <vector>

#include "engine/render/RenderQuality.h"

namespace engine {

/// Tuning of the automatic quality choice. Times in seconds of real time.
struct QualityGovernorSettings {
    /// The frame rate to hold.
    double targetFps = 60;
    /// Frames right after a start or a change are not judged (new targets, shader warm-up).
    double warmup = 0.5;
    /// Frames are judged in windows this long.
    double window = 1.0;
    /// A window whose median frame interval is above the frame budget times this steps down.
    double slowFactor = 1.12;
    /// ...two tiers at once when it is above the budget times this (far too slow to wait a step).
    double farTooSlow = 2.5;
    /// A window whose median work is above the budget times this steps down as well: frames that
    /// only just make the rate (or just miss it, inside `slowFactor`) leave no room for a busy
    /// moment. Work, not the interval, so that waiting for the display never counts.
    double busyFactor = 0.95;
    /// Frames whose median work is below the budget times this leave room for the tier above...
    double headroom = 0.5;
    /// ...once they have done so for this long.
    double upHold = 4.0;
    /// A tier that had to be left within this long of stepping up to it is not tried again.
    double trialTime = 10.0;
};

/// Chooses the render quality tier from measured frame times: steps down one tier when frames
/// come too slowly, and back up, one tier at a time, when the work of a frame leaves plenty of
/// room. A tier stepped up to and then left again within its trial time is never tried again in
/// this run, so the choice settles instead of swinging between two tiers.
class QualityGovernor {
public:
    explicit QualityGovernor(QualityTier start = QualityTier::High, QualityGovernorSettings settings = {});

    /// One drawn frame at real time `now`: `interval` since the previous frame, `work` the time
    /// the frame kept the machine busy (without waiting for the display; the interval where it
    /// cannot be told apart). Returns true when the tier changed.
    bool OnFrame(double now, double interval, double work);
    /// A new scene or a new window size: judge afresh after the warm-up.
    void Restart(double now);

    QualityTier tier() const { return tier_; }
    /// Tier changes so far.
    int changes() const { return changes_; }
    const QualityGovernorSettings& settings() const { return settings_; }

private:
    void Change(QualityTier to, double now);
    static double Median(std::vector<double>& v);

    QualityGovernorSettings settings_;
    QualityTier tier_;
    int changes_ = 0;
    bool blocked_[4] = {};
    double judgeFrom_ = 0;
    double windowStart_ = -1;
    double roomSince_ = -1;
    double steppedUpAt_ = -1;
    bool started_ = false;
    std::vector<double> intervals_, work_;
};

}  // namespace engine
