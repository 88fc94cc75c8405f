/*
 * Covers the video advert network from initialisation to closing. Initialising starts a load for
 * the placements, each ready after its latency if the supply fills it; showing one uses it up and
 * occupies the shared house advert, and closing starts the next load. The network's state is
 * reached through static calls, while the world supplies the clock, the supply settings and the
 * trace. The banner placement goes to the strip list instead of the full screen.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/services/BannerDisplay.h"
#include "engine/services/HouseAdvert.h"
#include "engine/services/VideoAdNetwork.h"
#include "engine/ui/CanvasSystem.h"
#include "tests/engine/services/ServicesWorld.h"

using engine::VideoAdNetwork;
using services_test::ServicesWorld;

TEST(VideoAdNetwork, APlacementIsReadyOnlyAfterInitialiseAndItsLatency) {
    ServicesWorld w;
    w.services().SetSupply("video/video", {0.5f, 1.0f});
    EXPECT_FALSE(VideoAdNetwork::IsReady("video"));
    // Begins as true, so the test fails if the scheduled call never runs.
    bool readyInCall = true;
    w.At(1.0, [&] {
        VideoAdNetwork::Initialize("game-1", true);
        readyInCall = VideoAdNetwork::IsReady("video");
    });
    EXPECT_FALSE(readyInCall);
    EXPECT_TRUE(VideoAdNetwork::isInitialized());
    EXPECT_EQ(VideoAdNetwork::gameId(), "game-1");
    // Initialised at 1.0 s with a latency of 0.5 s, the placement is due at 1.5 s. The frame just
    // before must still say no.
    w.StepTo(1.5 - 1.0 / 60);
    EXPECT_FALSE(VideoAdNetwork::IsReady("video"));
    w.StepTo(1.5);
    EXPECT_TRUE(VideoAdNetwork::IsReady("video"));
    EXPECT_FALSE(VideoAdNetwork::IsReady("noSuchPlacement"));
}

TEST(VideoAdNetwork, APlacementWithoutFillIsNeverReady) {
    ServicesWorld w;
    // A fill rate of 0 for this placement only. Thirty seconds is far longer than the 0.2 s
    // latency, so a late or repeated answer would show.
    w.services().SetSupply("video/video", {0.2f, 0.0f});
    w.During([] { VideoAdNetwork::Initialize("g", false); });
    w.StepSeconds(30);
    EXPECT_FALSE(VideoAdNetwork::IsReady("video"));
    EXPECT_TRUE(VideoAdNetwork::IsReady("rewardedVideo"));  // the headless supply fills
}

TEST(VideoAdNetwork, ShowPutsUpTheHouseAdvertAndTheClosedPlacementLoadsAgain) {
    ServicesWorld w;
    w.services().SetSupply("video/video", {1.0f, 1.0f});
    std::vector<std::string> finished;
    VideoAdNetwork::onFinished().Subscribe([&](const std::string& p) { finished.push_back(p); });
    w.During([] { VideoAdNetwork::Initialize("g", false); });
    w.StepSeconds(1);
    ASSERT_TRUE(VideoAdNetwork::IsReady("video"));

    w.During([] { VideoAdNetwork::Show("video"); });
    engine::HouseAdvert& house = w.services().houseAdvert();
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"video/video"});
    EXPECT_EQ(house.state(), engine::HouseAdvert::State::Countdown);
    EXPECT_FALSE(VideoAdNetwork::IsReady("video"));
    // The countdown starts at 5 whole seconds.
    EXPECT_EQ(house.secondsLeft(), 5);

    // Nothing more can be shown while one advert is on the screen.
    EXPECT_FALSE(VideoAdNetwork::IsReady("rewardedVideo"));
    // Refused because an advert is up, not because the placement is empty: it becomes ready again
    // below as soon as the house advert closes, with no time passing.
    w.During([] { VideoAdNetwork::Show("rewardedVideo"); });
    EXPECT_EQ(w.Ads().size(), 1u);

    EXPECT_FALSE(house.Close());  // not during the countdown
    // 4.9 s and 0.1 s make 294 and 6 frames, so the state must change at five seconds and not
    // before.
    w.StepSeconds(4.9);
    EXPECT_EQ(house.state(), engine::HouseAdvert::State::Countdown);
    w.StepSeconds(0.1);
    EXPECT_EQ(house.state(), engine::HouseAdvert::State::Closable);
    // The end of the countdown alone does not finish the placement; the event is raised by Close.
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(house.Close());
    EXPECT_EQ(finished, std::vector<std::string>{"video"});
    EXPECT_TRUE(VideoAdNetwork::IsReady("rewardedVideo"));
    // The shown placement has to load afresh and takes its full 1 s latency again, counted from
    // the closing.
    EXPECT_FALSE(VideoAdNetwork::IsReady("video"));
    w.StepSeconds(1);
    EXPECT_TRUE(VideoAdNetwork::IsReady("video"));
}

// Takes five values from seed 7, then seeds again and runs the network for 20 s. If adverts drew
// from the same stream, the second five would be shifted and differ.
TEST(VideoAdNetwork, AdvertsNeverDrawFromTheGamesRandomStream) {
    ServicesWorld w;
    engine::Random::InitState(7);
    std::vector<float> expected;
    for (int i = 0; i < 5; ++i) expected.push_back(engine::Random::value());

    engine::Random::InitState(7);
    // A fill rate of 0.5 leaves the answer to chance, so the supply has to draw random numbers.
    for (const char* p : {"video", "rewardedVideo", "banner"}) w.services().SetSupply(std::string("video/") + p, {0.1f, 0.5f});
    w.During([] { VideoAdNetwork::Initialize("g", false); });
    w.StepSeconds(20);
    // A new stream with the same seed gives the first number of the sequence. The services' stream
    // giving another one shows it has moved on; without that, the test could pass with no draws
    // made.
    engine::RandomStream fresh(static_cast<std::uint32_t>(w.services().settings().seed));
    EXPECT_NE(w.services().random().NextU32(), fresh.NextU32());  // the stand-in did draw
    for (float v : expected) EXPECT_EQ(engine::Random::value(), v);
}

TEST(VideoAdNetwork, TheBannerPlacementIsAStripAtTheBottom) {
    ServicesWorld w;
    w.During([] { VideoAdNetwork::Initialize("g", false); });
    w.During([] { VideoAdNetwork::ShowBanner("banner"); });  // not ready yet
    EXPECT_FALSE(VideoAdNetwork::bannerShown());
    EXPECT_EQ(w.warnings.size(), 1u);
    w.StepSeconds(1);
    w.During([] { VideoAdNetwork::ShowBanner("banner"); });
    EXPECT_TRUE(VideoAdNetwork::bannerShown());
    ASSERT_EQ(w.services().banners().strips().size(), 1u);
    EXPECT_EQ(w.services().banners().strips()[0].position, engine::AdPosition::Bottom);
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"video/banner"});
    // The strip is in the list at once, but its label reaches the draw list only when a frame is
    // drawn.
    w.Step();
    const engine::DrawItem2D* label = engine::CanvasSystem::Get().ownDrawList().FindText("AD  video / banner");
    ASSERT_NE(label, nullptr);
    EXPECT_LT(label->bounds.y, 150.0f);  // along the bottom edge
    // Hiding takes effect immediately: the list is empty with no frame in between.
    VideoAdNetwork::HideBanner();
    EXPECT_TRUE(w.services().banners().strips().empty());
}
