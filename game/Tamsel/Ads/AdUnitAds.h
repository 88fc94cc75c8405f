#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdPosition.h"
#include "engine/services/AdUnitSize.h"
#include "engine/services/BannerView.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardBasedVideoAd.h"
#include "game/Tamsel/Ads/AdSize.h"
#include "game/Tamsel/Ads/AdType.h"
#include "game/Tamsel/Core/ScriptableSingleton.h"

namespace Tamsel {

/// Settings asset `AdUnitAds`, the front of the ad-unit network: a top and a bottom banner, an
/// interstitial and the rewarded video, each addressed by an ad-unit id. The network objects and
/// the three rewarded-video callbacks are static: they belong to the run, not to the asset, and
/// survive scene loads. Each advert lives in a load, (loaded), shown, closed, re-created cycle.
class AdUnitAds : public ScriptableSingleton<AdUnitAds> {
public:
    using BannerSlot = std::shared_ptr<engine::BannerView>;

    /// Length of one ad-unit id (38 characters, no spaces).
    static constexpr int adUnitIdLength = 38;

    AdSize bannerTopSize = AdSize::SMART_BANNER;
    AdSize bannerBottomSize = AdSize::SMART_BANNER;
    std::string bannerTopAndroid;
    std::string bannerBottomAndroid;
    std::string interstitialAndroid;
    std::string rewardVideoAndroid;
    /// The same four ids for iOS; never read on this platform.
    std::string bannerTopIOS;
    std::string bannerBottomIOS;
    std::string interstitialIOS;
    std::string rewardVideoIOS;

    /// Completion callback of the rewarded video being shown.
    static inline std::function<void()> OnVideoRewarded;
    /// Stored by ShowRewardVideo; nothing invokes them.
    static inline std::function<void()> OnVideoSkipped;
    static inline std::function<void()> OnVideoCancelled;

    /// Leave the top / bottom banner visible when it finishes loading (default false).
    bool showBannerTopOnLoaded = false;
    bool showBannerBottomOnLoaded = false;
    /// Show the interstitial as soon as it has loaded; cleared after use (default false).
    bool showInstertitialOnLoaded = false;

    static inline BannerSlot bannerTopAd;
    static inline BannerSlot bannerBottomAd;
    static inline std::shared_ptr<engine::InterstitialAd> interstitialAd;
    /// The network's rewarded-video singleton once taken.
    static inline engine::RewardBasedVideoAd* rewardVideoAds = nullptr;

    template <class V>
    void VisitFields(V& v) {
        v.Field("bannerTopSize", bannerTopSize)
            .Field("bannerBottomSize", bannerBottomSize)
            .Field("bannerTopAndroid", bannerTopAndroid)
            .Field("bannerBottomAndroid", bannerBottomAndroid)
            .Field("interstitialAndroid", interstitialAndroid)
            .Field("rewardVideoAndroid", rewardVideoAndroid)
            .Field("bannerTopIOS", bannerTopIOS)
            .Field("bannerBottomIOS", bannerBottomIOS)
            .Field("interstitialIOS", interstitialIOS)
            .Field("rewardVideoIOS", rewardVideoIOS)
            .Field("showBannerTopOnLoaded", showBannerTopOnLoaded)
            .Field("showBannerBottomOnLoaded", showBannerBottomOnLoaded)
            .Field("showInstertitialOnLoaded", showInstertitialOnLoaded);
    }

    bool isAndroid() const { return true; }
    const std::string& bannerTop() const { return bannerTopAndroid; }
    const std::string& bannerBottom() const { return bannerBottomAndroid; }
    const std::string& interstitial() const { return interstitialAndroid; }
    const std::string& rewardVideo() const { return rewardVideoAndroid; }

    /// Checks the eight ad-unit ids: each is empty or 38 characters without spaces (a DataError
    /// naming the field otherwise).
    void OnLoaded() override;

    /// The base's "Initialized" line, then OnAdInitialize.
    void OnInitialized() override;

    /// Requests the four adverts; an exception on the way is logged and skips the rest.
    static void OnAdInitialize();
    static void CreateVideoReward();
    static void CreateBanner(BannerSlot& slot, const std::string& adUnitId, engine::AdPosition position, AdSize size);
    static void CreateInterstitial();

    /// Handles `types` in order; true when at least one advert was shown. A banner after an
    /// advert that already succeeded is not shown; the interstitial is always tried.
    static bool Show(const std::vector<AdType>& types);
    /// True when at least one banner was hidden (the interstitial cannot be).
    static bool Hide(const std::vector<AdType>& types);
    /// Destroys and re-creates each listed advert.
    static void Create(const std::vector<AdType>& types);
    static bool ShowBanner(BannerSlot& slot);
    static bool HideBanner(BannerSlot& slot);
    /// Shows the rewarded video when it is loaded, storing the three callbacks (empty ones
    /// included); otherwise false, and the stored callbacks stay.
    static bool ShowRewardVideo(std::function<void()> onComplete, std::function<void()> onSkipped,
                                std::function<void()> onCancelled);

    /// `bannerTop` for the top, `bannerBottom` for any other position.
    static std::string GetBanner(engine::AdPosition position);
    /// The network size for a settings size; the smart banner for any value outside the list.
    static engine::AdUnitSize GetAdSize(AdSize size);
    /// True for an empty id, otherwise true exactly when it has no space.
    static bool Validate(const std::string& adUnitId);

    // Network event handlers.
    static void BANNER_TOP_OnAdLoaded();
    static void BANNER_BOTTOM_OnAdLoaded();
    static void BANNER_TOP_OnAdClosed();
    static void BANNER_BOTTOM_OnAdClosed();
    static void INTERSTITIAL_OnAdLoaded();
    static void InterstitialAd_OnAdFailedToLoad(const std::string& message);
    static void INTERSTITIAL_OnAdClosed();
    static void RewardVideoAds_OnAdLoaded();
    static void RewardVideoAds_OnAdRewarded(const engine::RewardBasedVideoAd::Reward& reward);
    static void REWARD_VIDEO_OnAdClosed();
};

}  // namespace Tamsel
