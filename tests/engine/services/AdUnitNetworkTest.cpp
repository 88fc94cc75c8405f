/*
 * Runs interstitial, rewarded video and banner adverts against a simulated supply on a 60 Hz
 * clock. The tests load an advert through the world, step past the supply's latency, then show it
 * and compare the events raised with the "ad" lines in the trace. Full-screen adverts appear
 * through the services system's one house advert and banners through its list of strips, so the
 * tests close or tap them there and expect the event on the advert object.
 */
#include <gtest/gtest.h>

#include "engine/services/BannerDisplay.h"
#include "engine/services/BannerView.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardBasedVideoAd.h"
#include "tests/engine/services/ServicesWorld.h"

using services_test::ServicesWorld;

namespace {
engine::AdRequest Request() { return engine::AdRequest::Builder().Build(); }
}  // namespace

// The fill rates used are the two extremes, 1 and 0, so the outcome is certain whatever random
// number is drawn.
struct LoadCase {
    const char* name;
    float fillRate;
    bool loaded;
};

class InterstitialLoad : public ::testing::TestWithParam<LoadCase> {};

// The latency is 0.5 s, or 30 frames. After 29 frames there must be no answer, and the 30th must
// bring exactly one, whether it is an advert or a refusal.
TEST_P(InterstitialLoad, AnswersAfterTheLatencyWithAnAdvertOrNoFill) {
    const LoadCase c = GetParam();
    ServicesWorld w;
    // The key is "network/placement" and the values are the latency in seconds and the fill rate.
    w.services().SetSupply("adunit/interstitial", {0.5f, c.fillRate});
    auto ad = engine::InterstitialAd::Create("interstitial-id");
    std::vector<std::string> events;
    ad->OnAdLoaded.Subscribe([&] { events.push_back("loaded"); });
    ad->OnAdFailedToLoad.Subscribe([&](const std::string& m) { events.push_back("failed: " + m); });
    w.During([&] { ad->LoadAd(Request()); });
    w.StepSeconds(0.5 - 1.0 / 60);
    EXPECT_TRUE(events.empty());
    w.Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], c.loaded ? "loaded" : "failed: No fill");
    EXPECT_EQ(ad->IsLoaded(), c.loaded);
    w.StepSeconds(10);  // no retry of its own
    EXPECT_EQ(events.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Fill, InterstitialLoad,
                         ::testing::Values(LoadCase{"Filled", 1.0f, true}, LoadCase{"NoFill", 0.0f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Showing uses the advert up at once: IsLoaded turns false while it is still on the screen. The
// closed event waits until the house advert really closes.
TEST(InterstitialAd, ShowsOnceAndReportsClosedWhenTheAdvertCloses) {
    ServicesWorld w;
    auto ad = engine::InterstitialAd::Create("interstitial-id");
    int closed = 0;
    ad->OnAdClosed.Subscribe([&] { ++closed; });
    w.During([&] { ad->LoadAd(Request()); });
    w.StepSeconds(1);
    ASSERT_TRUE(ad->IsLoaded());
    w.During([&] { ad->Show(); });
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"adunit/interstitial"});
    EXPECT_FALSE(ad->IsLoaded());
    // Close is refused during the five-second countdown, so the test has to sit it out before
    // closing.
    w.StepSeconds(5);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(w.services().houseAdvert().Close());
    EXPECT_EQ(closed, 1);
    w.During([&] { ad->Show(); });  // used up: load again first
    // Still one trace line, so the second Show put nothing on the screen.
    EXPECT_EQ(w.Ads().size(), 1u);
}

TEST(InterstitialAd, ADestroyedAdvertRaisesNothing) {
    ServicesWorld w;
    auto ad = engine::InterstitialAd::Create("interstitial-id");
    int events = 0;
    ad->OnAdLoaded.Subscribe([&] { ++events; });
    w.During([&] { ad->LoadAd(Request()); });
    // The load is still waiting for its answer here. Destroying the advert must drop that answer,
    // so neither the event nor the loaded state appears later.
    ad->Destroy();
    w.StepSeconds(3);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST(RewardBasedVideoAd, RewardsAtTheEndOfTheCountdownAndClosesOnClose) {
    ServicesWorld w;
    w.services().settings().rewardAmount = 5;
    auto* video = engine::RewardBasedVideoAd::Instance();
    ASSERT_EQ(video, engine::RewardBasedVideoAd::Instance());
    std::vector<std::string> events;
    video->OnAdRewarded.Subscribe([&](const engine::RewardBasedVideoAd::Reward& r) {
        // The cast drops any fraction of the amount, so the text reads "rewarded 5 coins" and not
        // "5.000000".
        events.push_back("rewarded " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    });
    video->OnAdClosed.Subscribe([&] { events.push_back("closed"); });
    w.During([&] { video->LoadAd(Request(), "reward-id"); });
    w.StepSeconds(1);
    ASSERT_TRUE(video->IsLoaded());
    w.During([&] { video->Show(); });
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"adunit/reward"});
    // The reward belongs to the end of the countdown, not to closing: after five seconds it has
    // been raised although the advert is still open.
    w.StepSeconds(5);
    EXPECT_EQ(events, std::vector<std::string>{"rewarded 5 coins"});
    w.services().houseAdvert().Close();
    EXPECT_EQ(events, (std::vector<std::string>{"rewarded 5 coins", "closed"}));
    EXPECT_FALSE(video->IsLoaded());
}

TEST(BannerView, LoadedIsRaisedBeforeTheBannerIsDisplayed) {
    ServicesWorld w;
    auto hidden = engine::BannerView::Create("top-id", engine::AdUnitSize::SmartBanner(), engine::AdPosition::Top);
    auto shown = engine::BannerView::Create("bottom-id", engine::AdUnitSize::Banner(), engine::AdPosition::Bottom);
    // Hiding from inside the loaded handler works only because the event comes before the display.
    // In the other order the banner would flash up and leave an "ad" line in the trace.
    hidden->OnAdLoaded.Subscribe([&] { hidden->Hide(); });
    w.During([&] {
        hidden->LoadAd(Request());
        shown->LoadAd(Request());
    });
    w.StepSeconds(1);
    EXPECT_TRUE(hidden->isLoaded());
    EXPECT_FALSE(hidden->isDisplayed());
    EXPECT_TRUE(shown->isDisplayed());
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"adunit/banner"});  // only what reached the screen

    // The hidden banner kept its advert, so Show displays it without another load. It joins the
    // list after the bottom banner, hence index 1, and is traced only now.
    hidden->Show();
    ASSERT_EQ(w.services().banners().strips().size(), 2u);
    EXPECT_EQ(w.services().banners().strips()[1].position, engine::AdPosition::Top);
    EXPECT_EQ(w.Ads().size(), 2u);

    // Destroying a displayed banner also takes its strip off the screen, leaving the other one
    // alone.
    hidden->Destroy();
    EXPECT_EQ(w.services().banners().strips().size(), 1u);
}

TEST(BannerView, ATapOnTheStripReportsClosedOnTheNextFrame) {
    ServicesWorld w;
    auto banner = engine::BannerView::Create("bottom-id", engine::AdUnitSize::SmartBanner(), engine::AdPosition::Bottom);
    int closed = 0;
    banner->OnAdClosed.Subscribe([&] { ++closed; });
    w.During([&] { banner->LoadAd(Request()); });
    w.StepSeconds(1);
    ASSERT_TRUE(banner->isDisplayed());
    // Calls the strip's tap handler directly, without going through touch input. The closed event
    // is put off to the next frame, so a subscriber never runs inside the tap itself.
    w.services().banners().strips()[0].onTap();
    EXPECT_EQ(closed, 0);
    w.Step();
    EXPECT_EQ(closed, 1);
}
