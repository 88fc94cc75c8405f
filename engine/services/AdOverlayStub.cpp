// Builds without the UI toolkit draw nothing: the house advert and the banners keep their state
// and events, and HouseAdvert::Close() stands in for the close button.
#include "engine/services/AdOverlay.h"

namespace engine {

struct AdOverlay::Impl {};

AdOverlay::AdOverlay() = default;
AdOverlay::~AdOverlay() = default;
void AdOverlay::SetCardPainter(CardPainter) {}
void AdOverlay::ShowAdvert(const std::string&, const std::string&) {}
void AdOverlay::ShowAdvert(const std::string&, const std::string&, const std::string&, const std::string&, int) {}
void AdOverlay::SetCountdown(int) {}
void AdOverlay::ShowCloseButton(std::function<void()>) {}
void AdOverlay::HideAdvert() {}
void AdOverlay::SetBanners(const std::vector<BannerStrip>&) {}

}  // namespace engine
