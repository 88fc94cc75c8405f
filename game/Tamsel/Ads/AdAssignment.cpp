/*
 * Picks at most one advert per call by trying four sources in a fixed order, and logs a line when
 * none is ready. The two video placements share the time window through lastAdsTime, while the
 * interstitial and the rewarded ad-unit video come from AdUnitAds and leave it unchanged.
 */
#include "game/Tamsel/Ads/AdAssignment.h"

#include "engine/core/Debug.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardBasedVideoAd.h"
#include "engine/services/VideoAdNetwork.h"
#include "game/Tamsel/Ads/AdUnitAds.h"
#include "game/Tamsel/Ads/VideoAds.h"
#include "game/Tamsel/Core/String.h"

namespace Tamsel {

namespace {
const bool kResetRegistered = [] {
    // The clock starts again with a new run, so a time kept from an earlier one could block
    // adverts for too long.
    engine::RegisterStaticReset([] { AdAssignment::lastAdsTime = 0.0f; });
    return true;
}();
}  // namespace

void AdAssignment::ShowAds() { TryShowAds(); }

void AdAssignment::TryShowAds() {
    (void)kResetRegistered;
    const float now = engine::Time::realtimeSinceStartup();
    // After a video advert at 45 s, calls return here until 75 s.
    if (now < lastAdsTime + adsFreq) return;

    if (engine::VideoAdNetwork::IsReady(VideoAds::videoPlacementId)) {
        engine::VideoAdNetwork::Show(VideoAds::videoPlacementId);
        lastAdsTime = engine::Time::realtimeSinceStartup();
        return;
    }
    if (engine::VideoAdNetwork::IsReady(VideoAds::rewardPlacementId)) {
        engine::VideoAdNetwork::Show(VideoAds::rewardPlacementId);
        lastAdsTime = engine::Time::realtimeSinceStartup();
        return;
    }
    if (AdUnitAds::interstitialAd && AdUnitAds::interstitialAd->IsLoaded()) {
        AdUnitAds::interstitialAd->Show();
        return;
    }
    if (AdUnitAds::rewardVideoAds && AdUnitAds::rewardVideoAds->IsLoaded()) {
        AdUnitAds::ShowRewardVideo(nullptr, nullptr, nullptr);
        return;
    }
    engine::Debug::Log(String::color("No ads available!", engine::Color::red()));
}

}  // namespace Tamsel
