#pragma once
#include "engine/services/AdNetworks.h"
#include "engine/services/ServicesSystem.h"
#include "game/Tamsel/Ads/Monetization.h"
#include "tests/engine/services/ServicesWorld.h"

namespace ads_test {

/// What each kind of advert gets from the stand-ins in a test (latency s, fill rate).
struct Supplies {
    engine::AdNetworks::Supply video{0.1f, 1.0f};
    engine::AdNetworks::Supply rewardedVideo{0.1f, 1.0f};
    engine::AdNetworks::Supply interstitial{0.1f, 1.0f};
    engine::AdNetworks::Supply reward{0.1f, 1.0f};
    engine::AdNetworks::Supply banner{0.1f, 1.0f};
};

/// A services world whose stand-ins use `s`, with the framework's ad log lines switched on.
class AdsWorld : public services_test::ServicesWorld {
public:
    explicit AdsWorld(const Supplies& s = {}) {
        auto& sys = services();
        sys.SetSupply("video/video", s.video);
        sys.SetSupply("video/rewardedVideo", s.rewardedVideo);
        sys.SetSupply("video/banner", s.banner);
        sys.SetSupply("adunit/interstitial", s.interstitial);
        sys.SetSupply("adunit/reward", s.reward);
        sys.SetSupply("adunit/banner", s.banner);
        Tamsel::Monetization::instance()->showTamselLog = true;
    }
};

}  // namespace ads_test
