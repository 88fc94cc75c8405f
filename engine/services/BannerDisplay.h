#pragma once
#include <vector>

#include "engine/services/BannerStrip.h"

namespace engine {

class AdOverlay;

/// The banners on the screen, from both networks, in the order they appeared. Strips at the same
/// edge stack inwards from it.
class BannerDisplay {
public:
    explicit BannerDisplay(AdOverlay& overlay) : overlay_(overlay) {}

    /// Puts up the owner's strip, or replaces it.
    void Show(BannerStrip strip);
    /// Takes the owner's strip down (nothing when it has none).
    void Hide(const void* owner);
    bool IsShown(const void* owner) const;
    const std::vector<BannerStrip>& strips() const { return strips_; }

private:
    AdOverlay& overlay_;
    std::vector<BannerStrip> strips_;
};

}  // namespace engine
