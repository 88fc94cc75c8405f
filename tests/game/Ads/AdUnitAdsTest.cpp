/*
 * Exercises AdUnitAds and the Monetization layer above it with simulated advert supplies: showing
 * and hiding by type, reward callbacks, reloads, failures and start-up. A test sets fill rates in
 * Supplies before it builds the AdsWorld, calls Init, steps a second so that the requests finish,
 * and then acts. The adverts, callbacks and settings asset are reached through static members of
 * AdUnitAds, so they are shared state that any call may replace; a test that needs the earlier
 * advert keeps its own handle to it. Results are read from the list of shown adverts and from
 * exact log texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/services/BannerDisplay.h"
#include "engine/services/BannerView.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/InterstitialAd.h"
#include "game/Tamsel/Ads/AdUnitAds.h"
#include "game/Tamsel/Ads/AdUnitAdsInitiator.h"
#include "game/Tamsel/Ads/Monetization.h"
#include "tests/game/Ads/AdsWorld.h"

using ads_test::AdsWorld;
using ads_test::Supplies;
using Tamsel::AdSize;
using Tamsel::AdType;
using Tamsel::AdUnitAds;

namespace {
/// AdUnitAds started and its four adverts loaded (banners hidden, as their flags say).
void StartAndLoad(AdsWorld& w) {
    // Init only sends the requests. The adverts are usable after the step that follows, so a Show
    // placed straight after Init would find nothing loaded.
    w.During([] { AdUnitAds::Init(); });
    w.StepSeconds(1);
}
}  // namespace

// One call of Show: the types asked for, whether the interstitial has loaded, the expected return
// value and the adverts expected to be seen.
struct ShowCase {
    const char* name;
    std::vector<AdType> types;
    bool interstitialLoaded;
    bool result;
    std::vector<std::string> ads;
};

class AdUnitShow : public ::testing::TestWithParam<ShowCase> {};

TEST_P(AdUnitShow, HandlesTheTypesInOrderAndStopsAtTheFirstBanner) {
    const ShowCase c = GetParam();
    Supplies s;
    // A fill rate of 0 makes every interstitial request fail. It has to be set before the world is
    // built, because the supplies are passed to its constructor.
    s.interstitial.fillRate = c.interstitialLoaded ? 1.0f : 0.0f;
    AdsWorld w(s);
    StartAndLoad(w);
    ASSERT_TRUE(w.Ads().empty());  // loaded banners stay hidden
    bool result = false;
    // The result goes out through a captured local because the call is made inside the lambda.
    w.During([&] { result = AdUnitAds::Show(c.types); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(w.Ads(), c.ads);
}

// The list works as an order of preference. A loaded interstitial ends the walk, so the banner
// after it stays hidden; a missing one passes the turn on to the banner. Show returns false only
// when nothing in the list could be shown, as in the last case.
INSTANTIATE_TEST_SUITE_P(
    Types, AdUnitShow,
    ::testing::Values(
        ShowCase{"TopThenBottom", {AdType::BANNER_TOP, AdType::BANNER_BOTTOM}, true, true, {"adunit/banner"}},
        ShowCase{"InterstitialFirst", {AdType::INTERSTITIAL, AdType::BANNER_TOP}, true, true, {"adunit/interstitial"}},
        ShowCase{"BannerStandsInForAMissingInterstitial",
                 {AdType::INTERSTITIAL, AdType::BANNER_TOP},
                 false,
                 true,
                 {"adunit/banner"}},
        ShowCase{"OnlyAMissingInterstitial", {AdType::INTERSTITIAL}, false, false, {}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AdUnitAds, ShowAndHideTouchOnlyTheFirstBannerListed) {
    AdsWorld w;
    StartAndLoad(w);
    w.During([] { EXPECT_TRUE(AdUnitAds::Show({AdType::BANNER_TOP, AdType::BANNER_BOTTOM})); });
    EXPECT_TRUE(AdUnitAds::bannerTopAd->isDisplayed());
    EXPECT_FALSE(AdUnitAds::bannerBottomAd->isDisplayed());
    EXPECT_EQ(w.CountLog("<color=#FF0000>SHOW BANNER_TOP</color>"), 1);
    // Puts the bottom banner up as well, so that the Hide below has two visible banners to choose
    // from.
    w.During([] { AdUnitAds::ShowBanner(AdUnitAds::bannerBottomAd); });
    EXPECT_EQ(w.CountLog("<color=#FF0000>SHOW BANNER_BOTTOM</color>"), 1);

    // The interstitial cannot be hidden, so it is logged and passed over. The bottom banner is the
    // first one listed and is hidden; the top one, listed after it, stays up.
    w.During([] { EXPECT_TRUE(AdUnitAds::Hide({AdType::INTERSTITIAL, AdType::BANNER_BOTTOM, AdType::BANNER_TOP})); });
    EXPECT_TRUE(AdUnitAds::bannerTopAd->isDisplayed());
    EXPECT_FALSE(AdUnitAds::bannerBottomAd->isDisplayed());
    EXPECT_EQ(w.CountLog("Can't hide INTERSTITIAL"), 1);
    EXPECT_EQ(w.CountLog("<color=#FF0000>HIDE BANNER_BOTTOM</color>"), 1);

    // A slot without a banner: both calls return false and log the failure instead of using the
    // missing banner.
    AdUnitAds::BannerSlot empty;
    EXPECT_FALSE(AdUnitAds::ShowBanner(empty));
    EXPECT_FALSE(AdUnitAds::HideBanner(empty));
    EXPECT_EQ(w.CountLog("BANNER wasn't loaded!\n Show failed."), 1);
    EXPECT_EQ(w.CountLog("BANNER wasn't loaded!\n Hide failed."), 1);
}

TEST(AdUnitAds, ShowRewardVideoStoresItsCallbacksOnlyWhenItShows) {
    Supplies s;
    // No rewarded video ever loads, so the request below has to fail.
    s.reward.fillRate = 0;
    AdsWorld w(s);
    StartAndLoad(w);
    int first = 0;
    // Stands for a callback left by an earlier request. Calling it after the failed request shows
    // that the empty lambda passed there did not replace it.
    AdUnitAds::OnVideoRewarded = [&] { ++first; };
    w.During([] { EXPECT_FALSE(AdUnitAds::ShowRewardVideo([] {}, nullptr, nullptr)); });
    ASSERT_TRUE(AdUnitAds::OnVideoRewarded);
    AdUnitAds::OnVideoRewarded();
    EXPECT_EQ(first, 1);
}

TEST(AdUnitAds, ARewardCallsTheStoredCallbackAndTheVideoReloads) {
    AdsWorld w;
    StartAndLoad(w);
    int rewarded = 0;
    w.During([&] { EXPECT_TRUE(AdUnitAds::ShowRewardVideo([&] { ++rewarded; }, nullptr, nullptr)); });
    // The null passed for this callback was stored too, so a successful show replaces all earlier
    // callbacks and not just those that are given.
    EXPECT_FALSE(AdUnitAds::OnVideoSkipped);
    w.StepSeconds(5);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(w.CountLog("Reward user: 1"), 1);
    w.StepSeconds(2.5);  // closed (headless) and loaded again, handlers subscribed once
    EXPECT_TRUE(AdUnitAds::rewardVideoAds->IsLoaded());
    EXPECT_EQ(w.CountLog("No need subscribe new event for Reward Video Ads"), 1);
    // Two loads: the one at start-up and the one after the video closed.
    EXPECT_EQ(w.CountLog("Reward video ads LOADED!"), 2);
}

// Whether the replacement banner should appear by itself once it has loaded.
struct ReopenCase {
    const char* name;
    bool showOnLoaded;
};

class BottomBannerClosed : public ::testing::TestWithParam<ReopenCase> {};

TEST_P(BottomBannerClosed, IsReplacedByANewRequestHiddenUnlessItsFlagSaysShow) {
    AdsWorld w;
    w.During([] { AdUnitAds::Init(); });
    AdUnitAds* asset = AdUnitAds::instance();
    // Changed after Init has already requested the first banner, so only the replacement can show
    // that the size is read from the asset at the time of the new request.
    asset->bannerBottomSize = AdSize::LEADERBOARD;
    asset->showBannerBottomOnLoaded = GetParam().showOnLoaded;
    w.StepSeconds(1);
    // In the hidden case the flag does not show the first banner, so it is shown by hand; the tap
    // needs a visible banner.
    w.During([] { AdUnitAds::ShowBanner(AdUnitAds::bannerBottomAd); });
    // Keeps hold of the first banner. The slot is about to receive another one, and the old one
    // must still be checked for having been destroyed.
    auto old = AdUnitAds::bannerBottomAd;
    ASSERT_TRUE(old->isDisplayed());
    old->Tap();  // the user follows the banner and comes back
    w.Step();
    EXPECT_TRUE(old->isDestroyed());
    auto fresh = AdUnitAds::bannerBottomAd;
    ASSERT_NE(fresh, old);
    // The replacement is requested with the id, size and position of the bottom banner, not with
    // defaults.
    EXPECT_EQ(fresh->adUnitId(), asset->bannerBottom());
    EXPECT_EQ(fresh->size(), engine::AdUnitSize::Leaderboard());
    EXPECT_EQ(fresh->position(), engine::AdPosition::Bottom);
    w.StepSeconds(1);
    EXPECT_TRUE(fresh->isLoaded());
    // The visible state of the old banner is not carried over: it was displayed in both cases, yet
    // the new one follows the flag alone.
    EXPECT_EQ(fresh->isDisplayed(), GetParam().showOnLoaded);
}

INSTANTIATE_TEST_SUITE_P(Flag, BottomBannerClosed,
                         ::testing::Values(ReopenCase{"Hidden", false}, ReopenCase{"Shown", true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(AdUnitAds, AFailedInterstitialIsLoggedAndStaysFailed) {
    Supplies s;
    s.interstitial.fillRate = 0;
    AdsWorld w(s);
    StartAndLoad(w);
    EXPECT_EQ(w.CountLog("Failed to load interstitital, reason: No fill"), 1);
    // Ten more seconds bring no second log line, so a failed interstitial is not requested again.
    w.StepSeconds(10);
    EXPECT_FALSE(AdUnitAds::interstitialAd->IsLoaded());
    EXPECT_EQ(w.CountLog("Failed to load interstitital, reason: No fill"), 1);
}

TEST(AdUnitAds, SizesAndIdChecks) {
    EXPECT_EQ(AdUnitAds::GetAdSize(AdSize::BANNER), engine::AdUnitSize::Banner());
    EXPECT_EQ(AdUnitAds::GetAdSize(AdSize::SMART_BANNER), engine::AdUnitSize::SmartBanner());
    EXPECT_EQ(AdUnitAds::GetAdSize(AdSize::IAB_BANNER), engine::AdUnitSize::IABBanner());
    EXPECT_EQ(AdUnitAds::GetAdSize(AdSize::LEADERBOARD), engine::AdUnitSize::Leaderboard());
    EXPECT_EQ(AdUnitAds::GetAdSize(AdSize::MEDIUM_RECTANGLE), engine::AdUnitSize::MediumRectangle());
    // Values outside the enumeration, above or below, fall back to the smart banner instead of
    // failing.
    EXPECT_EQ(AdUnitAds::GetAdSize(static_cast<AdSize>(7)), engine::AdUnitSize::SmartBanner());
    EXPECT_EQ(AdUnitAds::GetAdSize(static_cast<AdSize>(-1)), engine::AdUnitSize::SmartBanner());
    // An empty id passes the check, while an id with a space in it is rejected.
    EXPECT_TRUE(AdUnitAds::Validate(""));
    EXPECT_FALSE(AdUnitAds::Validate("a b"));
    EXPECT_TRUE(AdUnitAds::Validate("wobbet-house-0000/00000000interstitial"));
}

TEST(AdUnitAds, OneInitiatorPerRunStartsTheAdvertsOnce) {
    AdsWorld w;
    // Both scenes build an initiator of their own, so loading the second one creates a duplicate
    // while the run already has its adverts.
    auto build = [] { engine::GameObject::Create("Services")->AddComponent<Tamsel::AdUnitAdsInitiator>(); };
    engine::SceneManager::Register("One", build);
    engine::SceneManager::Register("Two", build);
    w.engine().LoadSceneNow("One");
    w.Step();
    engine::SceneManager::LoadScene("Two");
    w.Step(2);
    // One initiator is left, and the start-up lines appear once, so the second initiator did not
    // start the adverts again.
    EXPECT_EQ(engine::FindObjectsOfType<Tamsel::AdUnitAdsInitiator>().size(), 1u);
    EXPECT_EQ(w.CountLog("Init adunitads"), 1);
    EXPECT_EQ(w.CountLog("<color=#0000ffff>----------AdUnitAds---------- Initialized</color>"), 1);
}

TEST(AdUnitAds, AStartUpFailureIsLoggedAndLeavesTheRestAbsent) {
    // A resources folder without the Monetization asset that every gated line reads.
    const auto original = engine::Resources::folder();
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("wobbet_ads_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // AdUnitAds must find its own asset, so that the start-up fails at the missing Monetization
    // asset and not earlier.
    std::filesystem::copy_file(original / "AdUnitAds.json", folder / "AdUnitAds.json",
                               std::filesystem::copy_options::overwrite_existing);
    {
        // The inner block ends the world before the resources folder is restored and the temporary
        // one is deleted.
        services_test::ServicesWorld w;
        engine::Resources::SetFolder(folder);
        w.During([] { AdUnitAds::Init(); });
        ASSERT_EQ(w.errors.size(), 1u);
        // rfind with position 0 tests for a prefix only; the rest of the message depends on the
        // error.
        EXPECT_EQ(w.errors[0].rfind("[AdUnitAds] Some error occured: ", 0), 0u) << w.errors[0];
        // The failure comes before any advert is created, so the slots stay empty and Init itself
        // does not throw.
        EXPECT_FALSE(AdUnitAds::bannerTopAd);
        EXPECT_FALSE(AdUnitAds::interstitialAd);
    }
    engine::Resources::SetFolder(original);
    std::filesystem::remove_all(folder);
}

// The networks are tried in order. The video network was never started, so it is logged as
// unavailable and the walk goes on to AdUnit, which serves the interstitial.
TEST(Monetization, WalksItsNetworksAndLogsTheOneThatServed) {
    AdsWorld w;
    StartAndLoad(w);
    w.During([] { EXPECT_TRUE(Tamsel::Monetization::Show({AdType::INTERSTITIAL})); });
    EXPECT_EQ(w.CountLog("<color=#00FFFF>VIDEO is not avaiable!</color>"), 1);
    EXPECT_EQ(w.CountLog("Call [Show(params AdType[] types)] successful with network: AdUnit"), 1);
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"adunit/interstitial"});
    w.StepSeconds(8);  // the interstitial closed itself (headless)
    EXPECT_TRUE(Tamsel::Monetization::isRewardVideoAvaiable());
    // With only the unstarted video network left in the list, the rewarded video that AdUnit still
    // has ready no longer counts.
    Tamsel::Monetization::instance()->rewardedNetWorks = {Tamsel::Monetization::AdNetwork::Video};
    w.During([] { EXPECT_FALSE(Tamsel::Monetization::ShowRewardVideo(nullptr, nullptr, nullptr)); });
    EXPECT_EQ(w.CountLog("No network match with result: [ShowRewardVideo()]"), 1);
    EXPECT_FALSE(Tamsel::Monetization::isRewardVideoAvaiable());
}

TEST(AdUnitAds, TheShowWhenLoadedFlagShowsTheFirstInterstitialOnlyNotTheReload) {
    AdsWorld w;
    w.During([] {
        // Has to be set before Init, so that it is in place when the first interstitial finishes
        // loading.
        AdUnitAds::instance()->showInstertitialOnLoaded = true;
        AdUnitAds::Init();
    });
    w.StepSeconds(1);
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"adunit/interstitial"});
    // Showing the advert switches the flag off. That is why the reloaded interstitial below stays
    // hidden until someone asks for it.
    EXPECT_FALSE(AdUnitAds::instance()->showInstertitialOnLoaded);
    auto first = AdUnitAds::interstitialAd;
    w.StepSeconds(10);  // the advert closes (headless) and a new interstitial loads
    // The reload creates a new object and does not reuse the closed one, so a handle kept from
    // before refers to the old advert.
    ASSERT_NE(AdUnitAds::interstitialAd, first);
    EXPECT_TRUE(AdUnitAds::interstitialAd->IsLoaded());
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"adunit/interstitial"});
}
