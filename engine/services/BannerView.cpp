/*
 * Turns load answers and calls to show, hide or destroy a banner into a strip on the shared banner
 * display. These paths set flags, and Refresh compares the flags with what is displayed and makes
 * the change. Delayed work goes through the services system's timers and holds weak pointers, so a
 * waiting timer neither keeps a banner alive nor touches a dead one.
 */
#include "engine/services/BannerView.h"

#include "engine/core/Trace.h"
#include "engine/services/BannerDisplay.h"
#include "engine/services/ServicesSystem.h"

namespace engine {

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdUnitSize size, AdPosition position) {
    return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), std::move(size), position));
}

BannerView::BannerView(std::string adUnitId, AdUnitSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(std::move(size)), position_(position) {}

BannerView::~BannerView() {
    // The display knows the strip by this address, so it has to go before the address can be
    // reused. Find is used because Get would create a services system just to take a banner down.
    if (ServicesSystem* s = ServicesSystem::Find()) s->banners().Hide(this);
}

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    ServicesSystem& sys = ServicesSystem::Get();
    // An answer still pending for an earlier request no longer matches and is dropped. loaded_ is
    // left alone, so a banner already displayed stays up during a reload and after a "No fill".
    const int gen = ++generation_;
    const AdNetworks::Supply supply = sys.SupplyFor("adunit/banner", sys.settings().adUnitBanner);
    std::weak_ptr<BannerView> weak = weak_from_this();
    sys.After(supply.latency, [weak, gen, supply] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->generation_ != gen) return;
        if (!ServicesSystem::Get().DrawFill(supply)) {
            self->OnAdFailedToLoad.Invoke("No fill");
            return;
        }
        self->loaded_ = true;
        self->OnAdLoaded.Invoke();
        self->Refresh();
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    wanted_ = true;
    Refresh();
}

void BannerView::Hide() {
    if (destroyed_) return;
    wanted_ = false;
    Refresh();
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    ++generation_;
    Refresh();
}

void BannerView::Tap() {
    if (destroyed_ || !displayed_) return;
    std::weak_ptr<BannerView> weak = weak_from_this();
    ServicesSystem::Get().After(0, [weak] {
        auto self = weak.lock();
        if (self && !self->destroyed_) self->OnAdClosed.Invoke();
    });
}

void BannerView::Refresh() {
    ServicesSystem* sys = ServicesSystem::Find();
    const bool show = loaded_ && wanted_ && !destroyed_ && sys;
    // Only a change of visibility goes further: reloading a displayed banner neither replaces its
    // strip nor traces it again.
    if (show == displayed_) return;
    displayed_ = show;
    if (!sys) return;
    if (show) {
        BannerStrip strip;
        strip.owner = this;
        strip.position = position_;
        strip.size = size_;
        strip.caption = "adunit / " + adUnitId_;
        std::weak_ptr<BannerView> weak = weak_from_this();
        strip.onTap = [weak] {
            if (auto self = weak.lock()) self->Tap();
        };
        sys->banners().Show(std::move(strip));
        Trace::Emit("ad", Json{{"network", "adunit"}, {"placement", "banner"}});
    } else {
        sys->banners().Hide(this);
    }
}

}  // namespace engine
