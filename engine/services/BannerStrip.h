#pragma once
#include <functional>
#include <string>

#include "engine/services/AdPosition.h"
#include "engine/services/AdUnitSize.h"

namespace engine {

/// One banner on the screen: a coloured strip with "AD" at the top or bottom edge.
struct BannerStrip {
    /// Whose banner it is (one strip per owner).
    const void* owner = nullptr;
    AdPosition position = AdPosition::Bottom;
    AdUnitSize size = AdUnitSize::SmartBanner();
    /// Shown on the strip beside "AD" (the network and the ad-unit id or placement).
    std::string caption;
    /// Called when the strip is tapped (may be empty).
    std::function<void()> onTap;
};

}  // namespace engine
