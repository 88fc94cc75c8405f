#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/services/AdNetworks.h"

namespace engine {

class AdOverlay;
class BannerDisplay;
class HouseAdvert;
class RewardBasedVideoAd;
class SocialSdk;
class VideoAdNetwork;

/// The hub of the local stand-ins for the ad networks and the social SDK: their settings, their
/// own random stream (never the game's, so adverts never change a match's dice), their timers,
/// the house advert and the banner strips. Everything it raises (loaded, failed, rewarded,
/// closed, initialised) is raised on the frame thread, in the UI dispatch phase of a frame
/// (after the event system's clicks, before the frame hooks), and never inside the call that
/// asked for it. Created on first use.
class ServicesSystem : public EngineSystem {
public:
    ServicesSystem();
    ~ServicesSystem() override;

    /// The current engine's services system, created on first use.
    static ServicesSystem& Get();
    /// The current engine's services system if it exists (null also while the engine tears down).
    static ServicesSystem* Find();

    /// After the event system (-40), so a close tap of this frame is seen before the timers.
    int priority() const override { return -30; }
    void OnUIDispatch() override;

    /// Runs `fn` on the first later frame whose real time is at least now + `delaySeconds`.
    void After(double delaySeconds, std::function<void()> fn);
    /// Real seconds since start-up, as the engine reads them this frame.
    double now() const;
    bool headless() const;

    /// The stand-ins' settings: the `AdNetworks` asset as loaded at the system's creation (its
    /// defaults when the file is missing). Tests may change it before the networks start.
    AdNetworks& settings() { return *settings_; }
    /// Fixes the supply of one kind of advert, over the settings and the headless supply. Keys:
    /// "video/<placement>", "adunit/banner", "adunit/interstitial", "adunit/reward".
    void SetSupply(const std::string& key, AdNetworks::Supply supply) { overrides_[key] = supply; }
    /// The supply that applies to `key`: an override, else the headless supply in a headless
    /// run, else the settings' (`fallback` when the settings do not list it).
    AdNetworks::Supply SupplyFor(const std::string& key, const AdNetworks::Supply& fallback) const;
    /// Draws from the stand-ins' own stream whether a load answers with an advert.
    bool DrawFill(const AdNetworks::Supply& supply);
    RandomStream& random() { return random_; }

    HouseAdvert& houseAdvert() { return *house_; }
    BannerDisplay& banners() { return *banners_; }
    AdOverlay& overlay() { return *overlay_; }
    VideoAdNetwork& video() { return *video_; }
    RewardBasedVideoAd& rewardBasedVideo() { return *rewarded_; }
    SocialSdk& social() { return *social_; }

private:
    struct Timer {
        double due;
        long frame;  // scheduled in this frame; fires on a later one
        std::uint64_t seq;
        std::function<void()> fn;
    };
    void RunDueTimers();

    std::unique_ptr<AdNetworks> settings_;
    std::map<std::string, AdNetworks::Supply> overrides_;
    RandomStream random_;
    std::vector<Timer> timers_;
    std::uint64_t nextSeq_ = 0;

    std::unique_ptr<AdOverlay> overlay_;
    std::unique_ptr<BannerDisplay> banners_;
    std::unique_ptr<HouseAdvert> house_;
    std::unique_ptr<VideoAdNetwork> video_;
    std::unique_ptr<RewardBasedVideoAd> rewarded_;
    std::unique_ptr<SocialSdk> social_;
};

}  // namespace engine
