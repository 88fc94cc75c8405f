#pragma once
#include <string>
#include <vector>

#include "engine/core/Resources.h"

namespace engine {

/// Settings of the local ad-network stand-ins (`content/resources/AdNetworks.json`): how soon an
/// advert becomes ready, how often one is available at all, how long a house advert runs.
/// Nothing here reaches a real network. A missing file gives these defaults.
class AdNetworks : public ScriptableObject {
public:
    /// How one kind of advert is supplied.
    struct Supply {
        /// Seconds of real time from a load request to its answer (>= 0, default 1).
        float latency = 1.0f;
        /// Chance that an answer is an advert rather than "no fill", 0..1 (default 1).
        float fillRate = 1.0f;

        template <class V>
        void VisitFields(V& v) {
            v.Field("latency", latency).Field("fillRate", fillRate);
        }
    };
    /// One placement of the video network and its supply.
    struct Placement {
        std::string placement;
        float latency = 1.0f;
        float fillRate = 1.0f;

        Supply supply() const { return {latency, fillRate}; }
        template <class V>
        void VisitFields(V& v) {
            v.Field("placement", placement).Field("latency", latency).Field("fillRate", fillRate);
        }
    };

    /// Seconds a house advert counts down before its close button appears (> 0, default 5).
    float houseAdvertDuration = 5.0f;
    /// Headless runs only: seconds after the close button appears at which the advert closes
    /// itself, as if tapped, so unattended runs go on (< 0: never; default 2).
    float headlessAutoClose = 2.0f;
    /// Seconds the video network waits before asking again after "no fill" (> 0, default 5).
    float videoRetryDelay = 5.0f;
    /// Seed of the stand-ins' own random stream (never the game's; default 20240601).
    int seed = 20240601;
    /// Placements the video network knows; any other placement is never ready.
    std::vector<Placement> videoPlacements{{"video", 3.0f, 0.8f}, {"rewardedVideo", 3.0f, 0.8f}, {"banner", 1.0f, 1.0f}};
    /// Ad-unit network: banner views, interstitials, the rewarded video.
    Supply adUnitBanner{1.0f, 1.0f};
    Supply adUnitInterstitial{2.0f, 0.9f};
    Supply adUnitRewarded{3.0f, 0.9f};
    /// Used for every kind in headless runs, so that they are repeatable and quick.
    Supply headless{1.0f, 1.0f};
    /// What a completed rewarded video pays.
    double rewardAmount = 1.0;
    std::string rewardType = "coins";

    template <class V>
    void VisitFields(V& v) {
        v.Field("houseAdvertDuration", houseAdvertDuration)
            .Field("headlessAutoClose", headlessAutoClose)
            .Field("videoRetryDelay", videoRetryDelay)
            .Field("seed", seed)
            .Field("videoPlacements", videoPlacements)
            .Field("adUnitBanner", adUnitBanner)
            .Field("adUnitInterstitial", adUnitInterstitial)
            .Field("adUnitRewarded", adUnitRewarded)
            .Field("headless", headless)
            .Field("rewardAmount", rewardAmount)
            .Field("rewardType", rewardType);
    }

    /// Checks ranges; throws DataError naming the field.
    void OnLoaded() override;
    /// The asset from the resources folder, or null when the file is missing.
    static AdNetworks* Load();
};

}  // namespace engine
