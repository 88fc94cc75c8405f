/*
 * Keeps at most one strip per owner and passes the overlay the whole list after each change, since
 * SetBanners replaces the previous set.
 */
#include "engine/services/BannerDisplay.h"

#include <algorithm>

#include "engine/services/AdOverlay.h"

namespace engine {

void BannerDisplay::Show(BannerStrip strip) {
    auto it = std::find_if(strips_.begin(), strips_.end(), [&](const BannerStrip& s) { return s.owner == strip.owner; });
    // Assigning in place keeps the strip's position in the list, so a replaced banner does not
    // move in the stack.
    if (it != strips_.end()) *it = std::move(strip);
    else strips_.push_back(std::move(strip));
    overlay_.SetBanners(strips_);
}

void BannerDisplay::Hide(const void* owner) {
    auto it = std::find_if(strips_.begin(), strips_.end(), [&](const BannerStrip& s) { return s.owner == owner; });
    if (it == strips_.end()) return;
    strips_.erase(it);
    overlay_.SetBanners(strips_);
}

bool BannerDisplay::IsShown(const void* owner) const {
    return std::any_of(strips_.begin(), strips_.end(), [&](const BannerStrip& s) { return s.owner == owner; });
}

}  // namespace engine
