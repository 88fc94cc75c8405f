/*
 * Creates, shows and replaces the ad-unit network's adverts: two banners, an interstitial and a
 * rewarded video. OnLoaded checks the settings, and OnInitialized then requests every advert
 * through OnAdInitialize. The current network objects are static, and the handlers that react to
 * their events read the settings through Asset. When an advert closes, its handler requests the
 * next one, for which banners and the interstitial get a new object while the rewarded video
 * reuses its own. The tokens belong to the current objects and must be renewed or cleared together
 * with them.
 */
#include "game/Tamsel/Ads/AdUnitAds.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/math/Color.h"
#include "engine/services/AdRequest.h"
#include "engine/services/BannerView.h"
#include "engine/services/InterstitialAd.h"
#include "game/Tamsel/Ads/Monetization.h"
#include "game/Tamsel/Core/String.h"

namespace Tamsel {

namespace {
// Subscriptions on the current network objects, so their handlers can be taken off again.
struct BannerTokens {
    int closed = 0, loaded = 0;
};
struct InterstitialTokens {
    int closed = 0, loaded = 0, failed = 0;
};
BannerTokens g_topTokens, g_bottomTokens;
InterstitialTokens g_interstitialTokens;

// The network objects belong to one engine's run; a later engine starts without them.
const bool kResetRegistered = [] {
    engine::RegisterStaticReset([] {
        AdUnitAds::bannerTopAd.reset();
        AdUnitAds::bannerBottomAd.reset();
        AdUnitAds::interstitialAd.reset();
        // The object comes from RewardBasedVideoAd::Instance, so the pointer is only cleared. A
        // null pointer also tells the next CreateVideoReward to subscribe its handlers again.
        AdUnitAds::rewardVideoAds = nullptr;
        AdUnitAds::OnVideoRewarded = nullptr;
        AdUnitAds::OnVideoSkipped = nullptr;
        AdUnitAds::OnVideoCancelled = nullptr;
        // The token values mean nothing once the objects they were issued by are gone.
        g_topTokens = {};
        g_bottomTokens = {};
        g_interstitialTokens = {};
    });
    return true;
}();

// Gives static methods and event handlers their way to the settings. It throws instead of
// returning null, so callers use the result without a test.
AdUnitAds& Asset() {
    (void)kResetRegistered;
    AdUnitAds* a = AdUnitAds::instance();
    if (!a) throw std::runtime_error("settings asset 'AdUnitAds' is missing from the resources folder");
    return *a;
}

// Tells the slots apart by the view they hold. Callers rule out an empty slot first, since two
// empty slots would compare equal and give "TOP".
const char* SlotName(const AdUnitAds::BannerSlot& slot) { return slot == AdUnitAds::bannerTopAd ? "TOP" : "BOTTOM"; }

// Takes both handlers off the view and zeroes the tokens, so they cannot be used on the view that
// replaces it. The tokens must be the ones issued by this same view.
void UnsubscribeBanner(engine::BannerView& view, BannerTokens& tokens) {
    view.OnAdClosed.Unsubscribe(tokens.closed);
    view.OnAdLoaded.Unsubscribe(tokens.loaded);
    tokens = {};
}
}  // namespace

// Stops bad settings at load time, before an advert is requested with them. The ids of both
// platforms are checked whatever the device, so a mistake in the iOS ids also shows up on Android.
void AdUnitAds::OnLoaded() {
    // Each id is paired with its field name so that the error can point to the exact setting.
    const std::pair<const char*, const std::string*> ids[] = {{"bannerTopAndroid", &bannerTopAndroid},
                                                              {"bannerBottomAndroid", &bannerBottomAndroid},
                                                              {"interstitialAndroid", &interstitialAndroid},
                                                              {"rewardVideoAndroid", &rewardVideoAndroid},
                                                              {"bannerTopIOS", &bannerTopIOS},
                                                              {"bannerBottomIOS", &bannerBottomIOS},
                                                              {"interstitialIOS", &interstitialIOS},
                                                              {"rewardVideoIOS", &rewardVideoIOS}};
    engine::FieldCheck(*this)
        .Range("bannerTopSize", static_cast<int>(bannerTopSize), 0, static_cast<int>(AdSize::MEDIUM_RECTANGLE))
        .Range("bannerBottomSize", static_cast<int>(bannerBottomSize), 0, static_cast<int>(AdSize::MEDIUM_RECTANGLE));
    const std::string file = (engine::Resources::folder() / (resourceName() + ".json")).string();
    for (const auto& [field, id] : ids) {
        // An empty id is allowed and skips both tests.
        if (id->empty()) continue;
        // Spaces are tested before the length, so an id padded with a space is reported for the
        // space and not for being too long.
        if (!Validate(*id)) throw engine::DataError(file, field, "an ad-unit id has no spaces");
        if (static_cast<int>(id->size()) != adUnitIdLength)
            throw engine::DataError(file, field, "an ad-unit id is " + std::to_string(adUnitIdLength) + " characters long");
    }
}

// The base class goes first, so its own set-up is done before the requests that read this asset
// begin.
void AdUnitAds::OnInitialized() {
    ScriptableSingleton<AdUnitAds>::OnInitialized();
    OnAdInitialize();
}

// Requests the rewarded video, the top banner, the bottom banner and the interstitial, in that
// order. An exception from one step skips those after it and is logged here, so it does not reach
// the code that loads the asset.
void AdUnitAds::OnAdInitialize() {
    engine::Debug::Log("Init adunitads");
    try {
        AdUnitAds& a = Asset();
        CreateVideoReward();
        CreateBanner(bannerTopAd, a.bannerTop(), engine::AdPosition::Top, a.bannerTopSize);
        CreateBanner(bannerBottomAd, a.bannerBottom(), engine::AdPosition::Bottom, a.bannerBottomSize);
        CreateInterstitial();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[AdUnitAds] Some error occured: ") + e.what());
    }
}

void AdUnitAds::CreateVideoReward() {
    // Must be read before the pointer is assigned below, or the handlers would never be
    // subscribed. They go on once per run, because this method runs again after every closed video
    // and a second subscription would make each event call its handler twice.
    const bool wasSet = rewardVideoAds != nullptr;
    engine::AdRequest request = engine::AdRequest::Builder().Build();
    rewardVideoAds = engine::RewardBasedVideoAd::Instance();
    if (wasSet) {
        Monetization::Log("No need subscribe new event for Reward Video Ads");
    } else {
        rewardVideoAds->OnAdClosed.Subscribe(&REWARD_VIDEO_OnAdClosed);
        rewardVideoAds->OnAdRewarded.Subscribe(&RewardVideoAds_OnAdRewarded);
        rewardVideoAds->OnAdLoaded.Subscribe(&RewardVideoAds_OnAdLoaded);
    }
    rewardVideoAds->LoadAd(request, Asset().rewardVideo());
    Monetization::Log(String::color("Request VIDEO REWARD!", engine::Color::red()));
}

// Puts a new view in the slot and requests its advert. The position alone selects the tokens and
// handlers, so it has to agree with the slot: bannerTopAd with Top, bannerBottomAd with Bottom. A
// view already in the slot is not unsubscribed here; the closed handlers do that before they call.
void AdUnitAds::CreateBanner(BannerSlot& slot, const std::string& adUnitId, engine::AdPosition position, AdSize size) {
    engine::AdRequest request = engine::AdRequest::Builder().Build();
    engine::AdUnitSize networkSize = GetAdSize(size);
    slot = engine::BannerView::Create(adUnitId, networkSize, position);
    const bool top = position == engine::AdPosition::Top;
    BannerTokens& tokens = top ? g_topTokens : g_bottomTokens;
    // Subscribing comes before LoadAd, so an answer that arrives at once still finds its handlers.
    tokens.closed = slot->OnAdClosed.Subscribe(top ? &BANNER_TOP_OnAdClosed : &BANNER_BOTTOM_OnAdClosed);
    tokens.loaded = slot->OnAdLoaded.Subscribe(top ? &BANNER_TOP_OnAdLoaded : &BANNER_BOTTOM_OnAdLoaded);
    slot->LoadAd(request);
    Monetization::Log(String::color("Request BANNER", engine::Color::red()));
}

// Replaces the interstitial with a new object and stores its three tokens, which
// INTERSTITIAL_OnAdClosed needs to take the handlers off again.
void AdUnitAds::CreateInterstitial() {
    if (interstitialAd) interstitialAd->Destroy();
    engine::AdRequest request = engine::AdRequest::Builder().Build();
    interstitialAd = engine::InterstitialAd::Create(Asset().interstitial());
    g_interstitialTokens.closed = interstitialAd->OnAdClosed.Subscribe(&INTERSTITIAL_OnAdClosed);
    g_interstitialTokens.loaded = interstitialAd->OnAdLoaded.Subscribe(&INTERSTITIAL_OnAdLoaded);
    g_interstitialTokens.failed = interstitialAd->OnAdFailedToLoad.Subscribe(&InterstitialAd_OnAdFailedToLoad);
    interstitialAd->LoadAd(request);
    Monetization::Log(String::color("Request INTERSTITIAL!", engine::Color::red()));
}

// Goes through the kinds in the order given and returns whether something was shown. A banner is
// tried only while nothing has succeeded yet, but an interstitial is always tried. With a loaded
// interstitial, {INTERSTITIAL, BANNER_TOP} shows the interstitial alone, while {BANNER_TOP,
// INTERSTITIAL} shows both if the top view exists.
bool AdUnitAds::Show(const std::vector<AdType>& types) {
    bool result = false;
    for (AdType type : types) {
        switch (type) {
            case AdType::INTERSTITIAL:
                if (interstitialAd && interstitialAd->IsLoaded()) {
                    result = true;
                    interstitialAd->Show();
                    Monetization::Log(String::color("SHOW INTERSTITIAL", "FF0000"));
                } else {
                    Monetization::Log("INTERSTITIAL wasn't loaded." + (interstitialAd ? interstitialAd->ToString() : ""));
                }
                break;
            case AdType::BANNER_BOTTOM:
                if (!result) result = ShowBanner(bannerBottomAd);
                break;
            case AdType::BANNER_TOP:
                if (!result) result = ShowBanner(bannerTopAd);
                break;
        }
    }
    return result;
}

bool AdUnitAds::Hide(const std::vector<AdType>& types) {
    bool result = false;
    for (AdType type : types) {
        switch (type) {
            // Leaves the result as it is, so a list holding only INTERSTITIAL returns false.
            case AdType::INTERSTITIAL: Monetization::LogWarning("Can't hide INTERSTITIAL"); break;
            case AdType::BANNER_BOTTOM:
                if (!result) result = HideBanner(bannerBottomAd);
                break;
            case AdType::BANNER_TOP:
                if (!result) result = HideBanner(bannerTopAd);
                break;
        }
    }
    return result;
}

// Runs the closed handlers by hand, because they already do the whole replacement: take the
// handlers off, destroy the old object, then create and request a new one. It also works for an
// empty slot, where only the last step applies.
void AdUnitAds::Create(const std::vector<AdType>& types) {
    for (AdType type : types) {
        switch (type) {
            case AdType::BANNER_TOP: BANNER_TOP_OnAdClosed(); break;
            case AdType::BANNER_BOTTOM: BANNER_BOTTOM_OnAdClosed(); break;
            case AdType::INTERSTITIAL: INTERSTITIAL_OnAdClosed(); break;
        }
    }
}

// Succeeds as soon as the slot holds a view; whether its advert has arrived is not tested.
bool AdUnitAds::ShowBanner(BannerSlot& slot) {
    if (!slot) {
        Monetization::LogWarning("BANNER wasn't loaded!\n Show failed.");
        return false;
    }
    slot->Show();
    Monetization::Log(String::color(String::format("SHOW BANNER_{0}", SlotName(slot)), "FF0000"));
    return true;
}

bool AdUnitAds::HideBanner(BannerSlot& slot) {
    if (!slot) {
        Monetization::LogWarning("BANNER wasn't loaded!\n Hide failed.");
        return false;
    }
    slot->Hide();
    Monetization::Log(String::color(String::format("HIDE BANNER_{0}", SlotName(slot)), "FF0000"));
    return true;
}

bool AdUnitAds::ShowRewardVideo(std::function<void()> onComplete, std::function<void()> onSkipped,
                                std::function<void()> onCancelled) {
    // The callbacks are stored only when a video is ready. On false they are dropped, and those of
    // an earlier call stay in place.
    if (rewardVideoAds && rewardVideoAds->IsLoaded()) {
        // Set before Show, so a reward event finds the callbacks of this call. Null arguments, as
        // AdAssignment passes, clear the earlier ones, and the reward is then only logged.
        OnVideoRewarded = std::move(onComplete);
        OnVideoSkipped = std::move(onSkipped);
        OnVideoCancelled = std::move(onCancelled);
        rewardVideoAds->Show();
        return true;
    }
    return false;
}

std::string AdUnitAds::GetBanner(engine::AdPosition position) {
    return position == engine::AdPosition::Top ? Asset().bannerTop() : Asset().bannerBottom();
}

engine::AdUnitSize AdUnitAds::GetAdSize(AdSize size) {
    switch (size) {
        case AdSize::BANNER: return engine::AdUnitSize::Banner();
        case AdSize::SMART_BANNER: return engine::AdUnitSize::SmartBanner();
        case AdSize::IAB_BANNER: return engine::AdUnitSize::IABBanner();
        case AdSize::LEADERBOARD: return engine::AdUnitSize::Leaderboard();
        case AdSize::MEDIUM_RECTANGLE: return engine::AdUnitSize::MediumRectangle();
    }
    // Reached only by a value outside the enum, which a number in the settings can produce.
    return engine::AdUnitSize::SmartBanner();
}

bool AdUnitAds::Validate(const std::string& adUnitId) {
    if (adUnitId.empty()) return true;
    return adUnitId.find(' ') == std::string::npos;
}

void AdUnitAds::BANNER_TOP_OnAdLoaded() {
    if (!bannerTopAd) return;
    Monetization::Log("BANNER_TOP was loaded");
    // A loaded banner stays visible only if the settings ask for it; otherwise it is hidden until
    // ShowBanner is called.
    if (!Asset().showBannerTopOnLoaded) bannerTopAd->Hide();
}

void AdUnitAds::BANNER_BOTTOM_OnAdLoaded() {
    if (!bannerBottomAd) return;
    Monetization::Log("BANNER_BOTTOM was loaded");
    if (!Asset().showBannerBottomOnLoaded) bannerBottomAd->Hide();
}

void AdUnitAds::BANNER_TOP_OnAdClosed() {
    if (bannerTopAd) {
        // The handlers come off before Destroy, so an event raised by the old view can no longer
        // start another replacement.
        UnsubscribeBanner(*bannerTopAd, g_topTokens);
        bannerTopAd->Destroy();
    }
    CreateBanner(bannerTopAd, GetBanner(engine::AdPosition::Top), engine::AdPosition::Top, Asset().bannerTopSize);
}

void AdUnitAds::BANNER_BOTTOM_OnAdClosed() {
    // Same order as for the top banner, with the bottom view's own tokens.
    if (bannerBottomAd) {
        UnsubscribeBanner(*bannerBottomAd, g_bottomTokens);
        bannerBottomAd->Destroy();
    }
    CreateBanner(bannerBottomAd, GetBanner(engine::AdPosition::Bottom), engine::AdPosition::Bottom,
                 Asset().bannerBottomSize);
}

void AdUnitAds::INTERSTITIAL_OnAdLoaded() {
    if (!interstitialAd || !interstitialAd->IsLoaded()) return;
    AdUnitAds& a = Asset();
    if (a.showInstertitialOnLoaded) {
        interstitialAd->Show();
        // The flag works once: it is cleared after the first automatic show, so interstitials
        // loaded later wait for a call to Show.
        a.showInstertitialOnLoaded = false;
    }
    Monetization::Log("INTERTSTITIAL was loaded");
}

// Only logs the reason. The next request comes from INTERSTITIAL_OnAdClosed, which Create can also
// run.
void AdUnitAds::InterstitialAd_OnAdFailedToLoad(const std::string& message) {
    engine::Debug::Log("Failed to load interstitital, reason: " + message);
}

void AdUnitAds::INTERSTITIAL_OnAdClosed() {
    if (interstitialAd) {
        interstitialAd->OnAdClosed.Unsubscribe(g_interstitialTokens.closed);
        interstitialAd->OnAdLoaded.Unsubscribe(g_interstitialTokens.loaded);
        interstitialAd->OnAdFailedToLoad.Unsubscribe(g_interstitialTokens.failed);
        // Cleared while the old object is still at hand; CreateInterstitial fills the tokens again
        // for the new one.
        g_interstitialTokens = {};
        interstitialAd->Destroy();
    }
    CreateInterstitial();
}

void AdUnitAds::RewardVideoAds_OnAdLoaded() { Monetization::Log("Reward video ads LOADED!"); }

void AdUnitAds::RewardVideoAds_OnAdRewarded(const engine::RewardBasedVideoAd::Reward& reward) {
    Monetization::Log("Reward user: " + String::ToText(reward.amount));
    if (OnVideoRewarded) {
        // Calls a copy, so the callback may itself start ShowRewardVideo, which overwrites
        // OnVideoRewarded, without destroying the function that is running.
        auto callback = OnVideoRewarded;
        callback();
    }
}

// Requests the next video as soon as one closes. The pointer is already set by then, so
// CreateVideoReward only loads and does not subscribe again.
void AdUnitAds::REWARD_VIDEO_OnAdClosed() { CreateVideoReward(); }

}  // namespace Tamsel
