#include "game/App/Ads/VideoBannerAds.h"

#include "engine/core/Debug.h"
#include "engine/services/VideoAdNetwork.h"
#include "game/Tamsel/Ads/VideoAdsInitiator.h"
#include "game/Tamsel/Core/Corountine.h"

void VideoBannerAds::Start() {
    engine::VideoAdNetwork::Initialize(gameIDAndroid, testMode);
    if (noBanner) return;
    engine::Behaviour* owner = Tamsel::VideoAdsInitiator::instance.get();
    if (!owner) {
        // Both are persistent, so the poll still survives scene loads.
        engine::Debug::LogWarning("VideoBannerAds: no VideoAdsInitiator is registered; the banner poll runs on '" +
                                  gameObject()->name + "'");
        owner = this;
    }
    Tamsel::Corountine::Invoke(ShowBannerWhenReady(), owner);
}

engine::Routine VideoBannerAds::ShowBannerWhenReady() { return PollBanner(bannerPlacement); }

// Static with its own copy of the placement: it runs on another component and must not reach
// back into this one.
engine::Routine VideoBannerAds::PollBanner(std::string placement) {
    for (;;) {
        if (engine::VideoAdNetwork::IsReady("banner")) {
            engine::Debug::Log("Show banner");
            engine::VideoAdNetwork::ShowBanner(placement);
            co_return;
        }
        co_await engine::Wait::Realtime(0.5);
    }
}
