/*
 * Binds the shared start-up hook to the initialisation of the VideoAds asset.
 */
#include "game/Tamsel/Ads/VideoAdsInitiator.h"

#include "game/Tamsel/Ads/VideoAds.h"

namespace Tamsel {

void VideoAdsInitiator::Init() { VideoAds::Init(); }

}  // namespace Tamsel
