/*
 * Takes the rewarded video through loading and showing, with a reward raised between the end of
 * the countdown and the close. The callbacks capture this directly, as the services system owns
 * this object along with the house advert and the timers that hold them.
 */
#include "engine/services/RewardBasedVideoAd.h"

#include "engine/core/Debug.h"
#include "engine/core/Trace.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/ServicesSystem.h"

namespace engine {

RewardBasedVideoAd* RewardBasedVideoAd::Instance() { return &ServicesSystem::Get().rewardBasedVideo(); }

void RewardBasedVideoAd::LoadAd(const AdRequest&, const std::string& adUnitId) {
    adUnitId_ = adUnitId;
    loaded_ = false;
    const int gen = ++generation_;
    const AdNetworks::Supply supply = system_.SupplyFor("adunit/reward", system_.settings().adUnitRewarded);
    system_.After(supply.latency, [this, gen, supply] {
        // A later LoadAd has raised the counter, so this older answer ends without an event.
        if (generation_ != gen) return;
        if (!system_.DrawFill(supply)) {
            OnAdFailedToLoad.Invoke("No fill");
            return;
        }
        loaded_ = true;
        OnAdLoaded.Invoke();
    });
}

void RewardBasedVideoAd::Show() {
    if (!loaded_) {
        Debug::LogWarning("ad-unit network: rewarded video is not loaded; nothing shown");
        return;
    }
    HouseAdvert::Request r;
    r.network = "adunit";
    r.placement = "reward";
    r.onWatched = [this] {
        // Read when the countdown ends, so the settings at that moment decide the reward, not
        // those at the time of Show.
        Reward reward{system_.settings().rewardType, system_.settings().rewardAmount};
        OnAdRewarded.Invoke(reward);
    };
    r.onClosed = [this] { OnAdClosed.Invoke(); };
    if (system_.houseAdvert().showing()) {
        Debug::LogWarning("ad-unit network: another advert is on the screen; rewarded video not shown");
        return;
    }
    // Spent only once the showing check has passed; a refused Show leaves the video loaded.
    loaded_ = false;
    Trace::Emit("ad", Json{{"network", "adunit"}, {"placement", "reward"}});
    system_.houseAdvert().Open(std::move(r));
}

}  // namespace engine
