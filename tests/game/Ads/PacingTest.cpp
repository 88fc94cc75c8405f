/*
 * Calls AdAssignment::ShowAds at chosen moments of a simulated run and checks which advert came
 * up, what was logged and what lastAdsTime holds. Each test settles its supplies before building
 * the world, because AdsWorld hands them to the services in its constructor, then starts both
 * networks and schedules the calls with At. Adverts named "video/..." move lastAdsTime and so hold
 * back the next one for thirty seconds, while the "adunit/..." ones leave it at zero.
 */
#include <gtest/gtest.h>

#include "engine/services/HouseAdvert.h"
#include "engine/services/VideoAdNetwork.h"
#include "game/Tamsel/Ads/AdAssignment.h"
#include "game/Tamsel/Ads/AdUnitAds.h"
#include "tests/game/Ads/AdsWorld.h"

using ads_test::AdsWorld;
using ads_test::Supplies;
using Tamsel::AdAssignment;

namespace {
const char* kNoAds = "<color=#ff0000ff>No ads available!</color>";

/// Both networks started at the beginning of the run, as the initiators and the banner component do.
void StartNetworks(AdsWorld& w) {
    w.During([] {
        engine::VideoAdNetwork::Initialize("wobbet-test", true);
        Tamsel::AdUnitAds::Init();
    });
}
}  // namespace

TEST(AdPacing, NothingIsShownOrLoggedInTheFirstThirtySeconds) {
    AdsWorld w;
    StartNetworks(w);
    size_t logged = 0;
    // The log size is taken on both sides of the call, so lines written while the networks started
    // do not count.
    w.At(29.9, [&] {
        logged = w.log.size();
        AdAssignment::ShowAds();
        logged = w.log.size() - logged;
    });
    EXPECT_TRUE(w.Ads().empty());
    EXPECT_EQ(logged, 0u);
    // The limit is inclusive: with lastAdsTime still 0, a call at 29.9 is too early and one at
    // 30.0 goes through.
    w.At(30.0, [] { AdAssignment::ShowAds(); });
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"video/video"});
    EXPECT_FLOAT_EQ(AdAssignment::lastAdsTime, 30.0f);
}

struct PreferenceCase {
    const char* name;
    float videoFill, rewardedVideoFill, interstitialFill, rewardFill;
    const char* shown;  // "" for none
};

class AdPreference : public ::testing::TestWithParam<PreferenceCase> {};

TEST_P(AdPreference, TheFirstReadyAdvertInOrderIsShown) {
    const PreferenceCase c = GetParam();
    Supplies s;
    s.video.fillRate = c.videoFill;
    s.rewardedVideo.fillRate = c.rewardedVideoFill;
    s.interstitial.fillRate = c.interstitialFill;
    s.reward.fillRate = c.rewardFill;
    AdsWorld w(s);
    StartNetworks(w);
    w.At(30.0, [] { AdAssignment::ShowAds(); });
    const std::string shown = c.shown;
    EXPECT_EQ(w.Ads(), shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{shown});
    EXPECT_EQ(w.CountLog(kNoAds), shown.empty() ? 1 : 0);
    // A prefix test: "video/rewardedVideo" expects a lastAdsTime of 30, while "adunit/reward" and
    // the empty string expect 0.
    const bool window = shown.rfind("video/", 0) == 0;
    EXPECT_FLOAT_EQ(AdAssignment::lastAdsTime, window ? 30.0f : 0.0f);
}

// Each row takes one more supply away from the front of the order, so the advert shown is the
// first one still filled. The last row has none left and expects the log line instead.
INSTANTIATE_TEST_SUITE_P(
    Order, AdPreference,
    ::testing::Values(PreferenceCase{"AllReady", 1, 1, 1, 1, "video/video"},
                      PreferenceCase{"NoVideo", 0, 1, 1, 1, "video/rewardedVideo"},
                      PreferenceCase{"NoVideoNetwork", 0, 0, 1, 1, "adunit/interstitial"},
                      PreferenceCase{"OnlyTheRewardedAdUnitVideo", 0, 0, 0, 1, "adunit/reward"},
                      PreferenceCase{"Nothing", 0, 0, 0, 0, ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(AdPacing, AVideoNetworkAdvertOpensThirtyQuietSeconds) {
    AdsWorld w;
    StartNetworks(w);
    w.At(30.0, [] { AdAssignment::ShowAds(); });
    w.StepTo(40);  // the advert closed itself (headless) and the interstitial is loaded
    ASSERT_FALSE(w.services().houseAdvert().showing());
    ASSERT_TRUE(Tamsel::AdUnitAds::interstitialAd->IsLoaded());
    // Counted from the advert at 30.0, this is 29.9 s later and still quiet; the call at 60.0 is
    // exactly 30 s later and shows the second advert.
    w.At(59.9, [] { AdAssignment::ShowAds(); });
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"video/video"});
    w.At(60.0, [] { AdAssignment::ShowAds(); });
    EXPECT_EQ(w.Ads(), (std::vector<std::string>{"video/video", "video/video"}));
}

struct ReloadCase {
    const char* name;
    float interstitialLatency;
    const char* second;
};

class AdUnitPacing : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(AdUnitPacing, AdUnitAdvertsOpenNoWindowAndFollowTheReload) {
    const ReloadCase c = GetParam();
    Supplies s;
    // With both video supplies empty, ShowAds has to fall through to the ad units.
    s.video.fillRate = 0;
    s.rewardedVideo.fillRate = 0;
    s.interstitial.latency = c.interstitialLatency;
    AdsWorld w(s);
    w.services().settings().houseAdvertDuration = 0.3f;  // watched and closed within the second
    w.services().settings().headlessAutoClose = 0;
    StartNetworks(w);
    // Thirty seconds are enough for the first interstitial to load even in the slow case, so only
    // the reload differs between the two cases.
    w.StepTo(30);
    ASSERT_TRUE(Tamsel::AdUnitAds::interstitialAd->IsLoaded());
    w.At(30.0, [] { AdAssignment::ShowAds(); });
    w.At(31.0, [] { AdAssignment::ShowAds(); });
    EXPECT_EQ(w.Ads(), (std::vector<std::string>{"adunit/interstitial", c.second}));
    EXPECT_FLOAT_EQ(AdAssignment::lastAdsTime, 0.0f);
}

// The second call comes 1 s after the first. A 0.2 s reload fits in after the 0.3 s advert, so the
// interstitial is ready again; a 5 s reload does not, and the reward unit takes its place.
INSTANTIATE_TEST_SUITE_P(Reload, AdUnitPacing,
                         ::testing::Values(ReloadCase{"Fast", 0.2f, "adunit/interstitial"},
                                           ReloadCase{"Slow", 5.0f, "adunit/reward"}),
                         [](const auto& i) { return std::string(i.param.name); });
