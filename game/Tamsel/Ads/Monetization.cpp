/*
 * Routes advert requests to the networks in the order given by the settings asset. Show, Hide and
 * ShowVideo walk `networks`, ShowRewardVideo walks `rewardedNetWorks`; a walk stops at the first
 * network that reports success, and the outcome is logged through Log. Only AdUnit can end a walk,
 * because Video's result is discarded or the entry is skipped. The JSON reader at the end turns
 * settings values into the enum.
 */
#include "game/Tamsel/Ads/Monetization.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardBasedVideoAd.h"
#include "game/Tamsel/Ads/AdUnitAds.h"
#include "game/Tamsel/Ads/VideoAds.h"

namespace Tamsel {

namespace {
// Looks the asset up on each call, so that a missing one raises a named error instead of a null
// dereference.
Monetization& Asset() {
    Monetization* m = Monetization::instance();
    if (!m) throw std::runtime_error("settings asset 'Monetization' is missing from the resources folder");
    return *m;
}
bool Holds(const std::vector<Monetization::AdNetwork>& list, Monetization::AdNetwork n) {
    return std::find(list.begin(), list.end(), n) != list.end();
}
}  // namespace

std::string Monetization::NameOf(AdNetwork n) {
    switch (n) {
        case AdNetwork::Video: return "Video";
        case AdNetwork::AdUnit: return "AdUnit";
    }
    // Reached only by a value outside the enum: one cast from 7 prints as "7".
    return std::to_string(static_cast<int>(n));
}

void Monetization::Log(std::string_view text) {
    if (Asset().showTamselLog) engine::Debug::Log(text);
}

void Monetization::LogWarning(std::string_view text) {
    if (Asset().showTamselLog) engine::Debug::LogWarning(text);
}

bool Monetization::isInterstitialAvaiable() {
    // The pointer is tested before IsLoaded because it stays null until an interstitial has been
    // created.
    return Holds(Asset().networks, AdNetwork::AdUnit) && AdUnitAds::interstitialAd && AdUnitAds::interstitialAd->IsLoaded();
}

bool Monetization::isRewardVideoAvaiable() {
    return Holds(Asset().rewardedNetWorks, AdNetwork::AdUnit) && AdUnitAds::rewardVideoAds &&
           AdUnitAds::rewardVideoAds->IsLoaded();
}

bool Monetization::Show(const std::vector<AdType>& types) {
    // Walks a copy, so a change to the asset's list during an advert call cannot invalidate the
    // loop.
    const auto list = Asset().networks;
    for (AdNetwork n : list) {
        bool ok = false;
        if (n == AdNetwork::Video) {
            // The stub's result is dropped and `ok` stays false, so with the default order Video,
            // AdUnit the walk goes on to AdUnit.
            if (std::find(types.begin(), types.end(), AdType::INTERSTITIAL) != types.end()) VideoAds::ShowVideo();
        } else if (n == AdNetwork::AdUnit) {
            // The rewarded video is a fallback, tried only when none of the listed adverts was
            // shown.
            ok = AdUnitAds::Show(types) || AdUnitAds::ShowRewardVideo(nullptr, nullptr, nullptr);
        }
        if (ok) {
            Log("Call [Show(params AdType[] types)] successful with network: " + NameOf(n));
            return true;
        }
    }
    Log("No network match with result: Show(params AdType[] types)");
    return false;
}

void Monetization::Hide(const std::vector<AdType>& types) {
    const auto list = Asset().networks;
    for (AdNetwork n : list) {
        if (n != AdNetwork::AdUnit) continue;
        if (AdUnitAds::Hide(types)) {
            Log("Call [Hide(params AdType[] types)] successful with network: " + NameOf(n));
            return;
        }
    }
    Log("No network match with result: [Hide(params AdType[] types)]");
}

bool Monetization::ShowVideo() {
    const auto list = Asset().networks;
    for (AdNetwork n : list) {
        bool ok = false;
        if (n == AdNetwork::Video) VideoAds::ShowVideo();
        else if (n == AdNetwork::AdUnit) ok = AdUnitAds::Show({AdType::INTERSTITIAL});
        if (ok) {
            Log("Call [ShowVideo()] successful with network: " + NameOf(n));
            return true;
        }
    }
    Log("No network match with result: [ShowVideo()]");
    return false;
}

bool Monetization::ShowRewardVideo(std::function<void()> onCompleted, std::function<void()> onSkipped,
                                   std::function<void()> onCancelled) {
    const auto list = Asset().rewardedNetWorks;
    for (AdNetwork n : list) {
        if (n != AdNetwork::AdUnit) continue;
        // The callbacks are copied rather than moved, so they are still intact for a later list
        // entry if this attempt fails.
        if (AdUnitAds::ShowRewardVideo(onCompleted, onSkipped, onCancelled)) {
            Log("Call [ShowRewardVideo()] successful with network: " + NameOf(n));
            return true;
        }
    }
    Log("No network match with result: [ShowRewardVideo()]");
    return false;
}

}  // namespace Tamsel

void engine::JsonCodec<Tamsel::Monetization::AdNetwork>::Read(const Json& j, Tamsel::Monetization::AdNetwork& v,
                                                              const JsonContext& c) {
    using N = Tamsel::Monetization::AdNetwork;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Video") v = N::Video;
        else if (s == "AdUnit") v = N::AdUnit;
        else c.fail("unknown ad network '" + s + "' (Video or AdUnit)");
        return;
    }
    int n = 0;
    JsonCodec<int>::Read(j, n, c);
    // The range is checked before the cast: 0 and 1 pass, while 2 or -1 is reported with its
    // number.
    if (n != 0 && n != 1) c.fail("unknown ad network " + std::to_string(n) + " (0 Video, 1 AdUnit)");
    v = static_cast<N>(n);
}
