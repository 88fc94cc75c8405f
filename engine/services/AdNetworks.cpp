/*
 * Registers the loader of the advert settings at start-up and checks loaded values before they are
 * used. OnLoaded stops at the first bad value with a DataError that names the file and the field.
 */
#include "engine/services/AdNetworks.h"

#include <cmath>
#include <set>

namespace engine {

namespace {
// The initializer runs the registration during static initialisation; the bool's value carries no
// information.
const bool kRegistered = [] {
    Resources::RegisterAsset("AdNetworks", [] { (void)AdNetworks::Load(); });
    return true;
}();

// Range tests alone would let NaN through, since its comparisons are false, hence isfinite first.
// `field` prefixes the reported name, as in "adUnitBanner.latency".
void CheckSupply(const AdNetworks::Supply& s, const std::string& field) {
    const std::string file = (Resources::folder() / "AdNetworks.json").string();
    if (!std::isfinite(s.latency) || s.latency < 0) throw DataError(file, field + ".latency", "must be 0 or more seconds");
    if (!std::isfinite(s.fillRate) || s.fillRate < 0 || s.fillRate > 1)
        throw DataError(file, field + ".fillRate", "must lie in 0..1");
}
}  // namespace

void AdNetworks::OnLoaded() {
    (void)kRegistered;
    const std::string file = (Resources::folder() / "AdNetworks.json").string();
    if (!std::isfinite(houseAdvertDuration) || houseAdvertDuration <= 0)
        throw DataError(file, "houseAdvertDuration", "must be more than 0 seconds");
    // No range check here, because a negative value is legal and means never.
    if (!std::isfinite(headlessAutoClose)) throw DataError(file, "headlessAutoClose", "must be a number");
    if (!std::isfinite(videoRetryDelay) || videoRetryDelay <= 0)
        throw DataError(file, "videoRetryDelay", "must be more than 0 seconds");
    if (!std::isfinite(rewardAmount)) throw DataError(file, "rewardAmount", "must be a number");
    std::set<std::string> seen;
    for (size_t i = 0; i < videoPlacements.size(); ++i) {
        const auto& p = videoPlacements[i];
        const std::string field = "videoPlacements[" + std::to_string(i) + "]";
        if (p.placement.empty()) throw DataError(file, field + ".placement", "must not be empty");
        // insert reports false for a name already in the set, so the later entry is blamed: a
        // repeat of the first entry at index 2 is reported as videoPlacements[2].placement.
        if (!seen.insert(p.placement).second) throw DataError(file, field + ".placement", "'" + p.placement + "' is listed twice");
        CheckSupply(p.supply(), field);
    }
    CheckSupply(adUnitBanner, "adUnitBanner");
    CheckSupply(adUnitInterstitial, "adUnitInterstitial");
    CheckSupply(adUnitRewarded, "adUnitRewarded");
    CheckSupply(headless, "headless");
}

AdNetworks* AdNetworks::Load() { return Resources::Load<AdNetworks>("AdNetworks"); }

}  // namespace engine
