/*
 * Binds the shared start-up hook to the initialisation of the AdUnitAds asset.
 */
#include "game/Tamsel/Ads/AdUnitAdsInitiator.h"

#include "game/Tamsel/Ads/AdUnitAds.h"

namespace Tamsel {

void AdUnitAdsInitiator::Init() { AdUnitAds::Init(); }

}  // namespace Tamsel
