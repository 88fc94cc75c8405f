#pragma once
#include "game/Tamsel/Ads/AdsInitiator.h"

namespace Tamsel {

/// Starts the ad-unit network's adverts: initialises `AdUnitAds` once per run.
class AdUnitAdsInitiator : public AdsInitiator<AdUnitAdsInitiator> {
protected:
    void Init() override;
};

}  // namespace Tamsel
