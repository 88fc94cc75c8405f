#pragma once

namespace Tamsel {

/// The adverts of the ad-unit network that the facade shows and hides by kind.
enum class AdType : int { BANNER_TOP = 0, BANNER_BOTTOM = 1, INTERSTITIAL = 2 };

}  // namespace Tamsel
