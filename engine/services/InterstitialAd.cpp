/*
 * Loads an advert and spends it on one showing. A services timer answers the load, and Show gives
 * the shared house advert a request whose close callback leads back to OnAdClosed. Both callbacks
 * hold weak pointers, so if the owner releases the object early its remaining events are not
 * raised.
 */
#include "engine/services/InterstitialAd.h"

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/ServicesSystem.h"

namespace engine {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

void InterstitialAd::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    ServicesSystem& sys = ServicesSystem::Get();
    // A new request gives up the advert already loaded, so IsLoaded is false until the answer
    // arrives and stays false after "No fill".
    loaded_ = false;
    const int gen = ++generation_;
    const AdNetworks::Supply supply = sys.SupplyFor("adunit/interstitial", sys.settings().adUnitInterstitial);
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    sys.After(supply.latency, [weak, gen, supply] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->generation_ != gen) return;
        if (!ServicesSystem::Get().DrawFill(supply)) {
            self->OnAdFailedToLoad.Invoke("No fill");
            return;
        }
        self->loaded_ = true;
        self->OnAdLoaded.Invoke();
    });
}

void InterstitialAd::Show() {
    if (!IsLoaded()) {
        Debug::LogWarning("ad-unit network: interstitial " + adUnitId_ + " is not loaded; nothing shown");
        return;
    }
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    HouseAdvert::Request r;
    r.network = "adunit";
    r.placement = "interstitial";
    r.onClosed = [weak] {
        auto self = weak.lock();
        if (self && !self->destroyed_) self->OnAdClosed.Invoke();
    };
    HouseAdvert& house = ServicesSystem::Get().houseAdvert();
    // Checked before loaded_ is cleared, so an advert refused here stays loaded and can be shown
    // later without another LoadAd.
    if (house.showing()) {
        Debug::LogWarning("ad-unit network: another advert is on the screen; interstitial not shown");
        return;
    }
    // The advert is spent from here on; a handler of OnAdClosed that wants another has to call
    // LoadAd first.
    loaded_ = false;
    Trace::Emit("ad", Json{{"network", "adunit"}, {"placement", "interstitial"}});
    house.Open(std::move(r));
}

void InterstitialAd::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    ++generation_;
}

}  // namespace engine
