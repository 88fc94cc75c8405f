#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "game/Tamsel/Core/ManagerSingleton.h"

/// Starts the video ad network with the game id and, unless `noBanner` is set, polls every half
/// second of real time until the banner placement is ready and shows it. The poll runs on the
/// persistent `VideoAdsInitiator`, so it survives scene loads. A persistent singleton.
class VideoBannerAds : public Tamsel::ManagerSingleton<VideoBannerAds> {
public:
    /// Placement shown as the banner (default "banner"; readiness is always asked of "banner").
    std::string bannerPlacement = "banner";
    /// Passed to the network's initialisation.
    bool testMode = false;
    std::string gameIDAndroid;
    /// Never read on this platform.
    std::string gameIDiOS;
    /// When set, no banner is requested (default true).
    bool noBanner = true;

    const std::string& gameID() const { return gameIDAndroid; }

    /// The poll: shows `bannerPlacement` once "banner" is ready.
    engine::Routine ShowBannerWhenReady();

protected:
    void Awake() override { ManagerSingleton::Awake(); }
    void Start() override;

private:
    static engine::Routine PollBanner(std::string placement);
};
