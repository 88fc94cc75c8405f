#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/services/AdRequest.h"

namespace engine {

class ServicesSystem;

/// The ad-unit network's rewarded video: one object per run (`Instance()`), loaded again after
/// every showing. `LoadAd` answers after the rewarded latency with `OnAdLoaded` or
/// `OnAdFailedToLoad("No fill")`. `Show` puts up the house advert (traced `ad` {network "adunit",
/// placement "reward"}); when its countdown ends the viewer is rewarded (`OnAdRewarded` with
/// `AdNetworks::rewardAmount`), and closing it raises `OnAdClosed`.
class RewardBasedVideoAd {
public:
    struct Reward {
        std::string type;
        double amount = 0;
    };

    explicit RewardBasedVideoAd(ServicesSystem& system) : system_(system) {}
    RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
    RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

    /// The current engine's rewarded video.
    static RewardBasedVideoAd* Instance();

    /// Requests an advert for `adUnitId`; a new request replaces one still pending or loaded.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const { return loaded_; }
    /// Shows the loaded video (nothing, with a warning, when none is loaded or another advert is
    /// on the screen).
    void Show();

    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<const Reward&> OnAdRewarded;
    Event<> OnAdClosed;

    const std::string& adUnitId() const { return adUnitId_; }

private:
    ServicesSystem& system_;
    std::string adUnitId_;
    bool loaded_ = false;
    int generation_ = 0;
};

}  // namespace engine
