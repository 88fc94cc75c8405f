#pragma once

namespace Tamsel {

/// The one ad entry point of the app: at most one full-screen advert per call, the video
/// network preferred, and at most one video-network advert per 30 seconds of real time. No
/// advert at all in the first 30 seconds of a run.
class AdAssignment {
public:
    /// Minimum real-time gap in seconds between two video-network adverts.
    static constexpr float adsFreq = 30.0f;
    /// Real time since start-up (seconds) at which the last video-network advert was shown;
    /// 0 at the start of every run, never saved.
    static inline float lastAdsTime = 0.0f;

    /// What screens call when they switch or restart a scene: runs TryShowAds.
    static void ShowAds();
    /// Inside the window: nothing. Else the first of: "video", "rewardedVideo" (both open the
    /// window), the loaded interstitial, the loaded rewarded ad-unit video (no window), or the
    /// red line "No ads available!".
    static void TryShowAds();
};

}  // namespace Tamsel
