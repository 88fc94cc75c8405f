/*
 * Collects frame times in windows and moves the tier by each window's medians, so a single hitch
 * does not count. OnFrame skips the warm-up, fills a window, then checks for slowness before room
 * to spare. Tier moves go through Change, which restarts the warm-up.
 */
#include "engine/render/QualityGovernor.h"

#include <algorithm>

namespace engine {

QualityGovernor::QualityGovernor(QualityTier start, QualityGovernorSettings settings)
    : settings_(settings), tier_(start) {}

// Blocked tiers and the time of the last step up survive a restart.
void QualityGovernor::Restart(double now) {
    judgeFrom_ = now + settings_.warmup;
    windowStart_ = -1;
    roomSince_ = -1;
    intervals_.clear();
    work_.clear();
    started_ = true;
}

double QualityGovernor::Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    // Reorders v, which the caller clears afterwards; an even count yields the upper middle value.
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

void QualityGovernor::Change(QualityTier to, double now) {
    const bool up = static_cast<int>(to) > static_cast<int>(tier_);
    if (!up && steppedUpAt_ >= 0 && now - steppedUpAt_ < settings_.trialTime) {
        // Stepping up to High at 20 s and leaving it at 26 s, within a trialTime of 10, blocks
        // High, even if the fall is two tiers.
        blocked_[static_cast<int>(tier_)] = true;  // it could not hold the rate: stay below it
    }
    steppedUpAt_ = up ? now : -1;
    tier_ = to;
    ++changes_;
    Restart(now);
}

bool QualityGovernor::OnFrame(double now, double interval, double work) {
    if (!started_) Restart(now);
    if (now < judgeFrom_) return false;
    if (windowStart_ < 0) windowStart_ = now;
    intervals_.push_back(interval);
    work_.push_back(work);
    if (now - windowStart_ < settings_.window) return false;

    const double budget = 1.0 / std::max(1.0, settings_.targetFps);
    const double medInterval = Median(intervals_);
    const double medWork = Median(work_);
    intervals_.clear();
    work_.clear();
    windowStart_ = now;

    const int t = static_cast<int>(tier_);
    // At 60 frames a second with the default factors, that is a median interval above 18.7 ms or
    // work above 15.8 ms.
    const bool slow = medInterval > budget * settings_.slowFactor || medWork > budget * settings_.busyFactor;
    if (slow && t > static_cast<int>(QualityTier::Lowest)) {
        const int steps = medInterval > budget * settings_.farTooSlow ? 2 : 1;
        Change(static_cast<QualityTier>(std::max(static_cast<int>(QualityTier::Lowest), t - steps)), now);
        return true;
    }
    const bool room = medWork < budget * settings_.headroom;
    if (!room || t >= static_cast<int>(QualityTier::High) || blocked_[t + 1]) {
        roomSince_ = -1;
        return false;
    }
    // The window just judged counts towards the hold, so with the defaults the step up comes after
    // about four roomy windows in a row.
    if (roomSince_ < 0) roomSince_ = now - settings_.window;
    if (now - roomSince_ >= settings_.upHold) {
        Change(static_cast<QualityTier>(t + 1), now);
        return true;
    }
    return false;
}

}  // namespace engine
