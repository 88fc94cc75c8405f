#pragma once
#include "game/Tamsel/Ads/AdsInitiator.h"

namespace Tamsel {

/// Initialises `VideoAds` once per run. Also the persistent owner of the banner poll
/// (`VideoBannerAds`), so that it survives scene loads.
class VideoAdsInitiator : public AdsInitiator<VideoAdsInitiator> {
protected:
    void Init() override;
};

}  // namespace Tamsel
