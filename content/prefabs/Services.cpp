#include "content/prefabs/Services.h"

#if HAVE_WOBBET_APP_SHELL
#include "game/App/SettingsApplier.h"
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/Tamsel/Audio/AudioInitiator.h"
#if HAVE_WOBBET_APP_SHELL && HAVE_WOBBET_SERVICES
#include "content/prefabs/HouseAdCard.h"
#include "engine/services/AdOverlay.h"
#endif
#if HAVE_WOBBET_TAMSEL_ADS
#include "game/Tamsel/Ads/AdUnitAdsInitiator.h"
#include "game/Tamsel/Ads/VideoAdsInitiator.h"
#endif
#if HAVE_WOBBET_APP_ADS
#include "game/App/Ads/SocialManager.h"
#include "game/App/Ads/VideoBannerAds.h"
#endif
#if HAVE_WOBBET_TAMSEL_POOL
#include "game/Tamsel/Pool/PoolManager.h"
#endif
#if HAVE_WOBBET_ARENA
#include "game/Wobbet/DebugDrawQueue.h"
#endif

namespace content {

engine::GameObject* PlaceServices(ServicesOptions options) {
    // One construction scope: every creation hook runs once the whole object is set up.
    engine::ConstructionScope scope;
#if HAVE_WOBBET_APP_SHELL && HAVE_WOBBET_SERVICES
    // House adverts promote the app's own modes with its own art.
    engine::AdOverlay::SetCardPainter(PaintHouseAdCard);
#endif
    auto* go = engine::GameObject::Create("Services");
    go->AddComponent<Tamsel::AudioInitiator>();
#if HAVE_WOBBET_APP_SHELL
    go->AddComponent<SettingsApplier>();  // volumes and the frame-rate label, in every scene
#endif
#if HAVE_WOBBET_TAMSEL_ADS
    // The video initiator first: the banner component's poll runs on it.
    go->AddComponent<Tamsel::VideoAdsInitiator>();
    go->AddComponent<Tamsel::AdUnitAdsInitiator>();
#endif
#if HAVE_WOBBET_APP_ADS
    auto* banner = go->AddComponent<VideoBannerAds>();
    banner->gameIDAndroid = "4021807";
    banner->testMode = true;
    banner->noBanner = true;
    if (options.social) go->AddComponent<SocialManager>();
#else
    (void)options;
#endif
#if HAVE_WOBBET_TAMSEL_POOL
    go->AddComponent<Tamsel::PoolManager>();
#endif
#if HAVE_WOBBET_ARENA
    go->AddComponent<DebugDrawQueue>();
#endif
    return go;
}

}  // namespace content
