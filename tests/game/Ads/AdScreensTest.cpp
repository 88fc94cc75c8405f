/*
 * Runs the loading screen, the video banner and the reward tester against simulated advert
 * networks, and checks which adverts were shown, what was logged and whether the game's time scale
 * was restored. Scenes are registered as builder functions and then loaded, and the world is
 * stepped by frames or seconds to reach a chosen point of the run. The loader holds the time scale
 * at 0 while its bar fills, so the loader tests check above all that it returns to 1 however the
 * run ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/BannerDisplay.h"
#include "engine/services/VideoAdNetwork.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/App/Ads/UIAdLoader.h"
#include "game/App/Ads/VideoBannerAds.h"
#include "game/App/Ads/VideoRewardTest.h"
#include "game/Tamsel/Ads/AdUnitAds.h"
#include "game/Tamsel/Ads/VideoAdsInitiator.h"
#include "tests/game/Ads/AdsWorld.h"

using ads_test::AdsWorld;
using ads_test::Supplies;

namespace {

/// A scene with the loader: its panel, the bar inside it, and the component.
void BuildLoaderScene(float adDur) {
    // The panel starts hidden, so a panel found active later was opened by the loader itself. The
    // loader component sits on a separate object, so hiding the panel does not deactivate the
    // component.
    auto* panel = engine::GameObject::Create<engine::RectTransform>("Loader");
    auto* bar = engine::GameObject::Create<engine::RectTransform>("Filler", panel->transform());
    auto* image = bar->AddComponent<engine::Image>();
    panel->SetActive(false);
    auto* l = engine::GameObject::Create("AdLoader")->AddComponent<UIAdLoader>();
    l->loader = panel;
    l->filler = image;
    l->adDur = adDur;
}

// Looks the loader up afresh on each call, so after a scene load it gives the new scene's loader
// and not a stale pointer.
UIAdLoader* Loader() { return engine::FindObjectOfType<UIAdLoader>(); }

}  // namespace

TEST(UIAdLoader, FreezesFillsTriesTheVideoAtEightyPercentAndUnfreezes) {
    AdsWorld w;
    // Starting the network is a precondition for the advert; the next test leaves it out and gets
    // none.
    w.During([] { engine::VideoAdNetwork::Initialize("g", true); });
    w.StepSeconds(30);  // "video" is ready and the run is past its first 30 seconds
    engine::SceneManager::Register("WithLoader", [] { BuildLoaderScene(0.5f); });
    engine::SceneManager::Register("Again", [] { BuildLoaderScene(0.5f); });
    w.engine().LoadSceneNow("WithLoader");
    // Held separately so that the panel can be checked later without going through the loader.
    engine::Ref<engine::GameObject> panel = Loader()->loader;
    w.Step();
    EXPECT_EQ(static_cast<float>(engine::Time::timeScale), 0.0f);
    EXPECT_TRUE(panel->activeSelf());
    // 0.016 / 0.5 a tick, one tick a frame: 25 ticks to 80 %, one for the advert, 7 to the end.
    w.Step(24);
    // This is the frame before the advert: 25 ticks * 0.032 = 0.8 have been filled and nothing is
    // shown yet.
    EXPECT_TRUE(w.Ads().empty());
    w.Step(2);
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"video/video"});
    EXPECT_EQ(w.CountLog("SHOW VIDEO"), 1);
    // Seven more ticks carry the bar from 0.8 to 1.024, past the end; ten frames leave a margin.
    w.Step(10);
    EXPECT_EQ(static_cast<float>(engine::Time::timeScale), 1.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(Loader()->running());
    EXPECT_GE(Loader()->filler->fillAmount, 1.0f);

    // Once per run: a second loader shows nothing and freezes nothing.
    const size_t timescaleEvents = w.Events("timescale").size();
    engine::SceneManager::LoadScene("Again");
    w.Step(3);
    EXPECT_FALSE(Loader()->loader->activeSelf());
    // Counting events also catches a brief freeze and unfreeze, which a look at the final time
    // scale would miss.
    EXPECT_EQ(w.Events("timescale").size(), timescaleEvents);
}

TEST(UIAdLoader, EndsUnfrozenWithoutAnAdvert) {
    AdsWorld w;  // the video network never started: nothing is ready
    // At 0.016 / 0.2 = 0.08 a tick the bar needs 13 ticks. It is therefore still running after 2
    // frames and done well within the following second.
    engine::SceneManager::Register("WithLoader", [] { BuildLoaderScene(0.2f); });
    w.engine().LoadSceneNow("WithLoader");
    w.Step(2);
    EXPECT_EQ(static_cast<float>(engine::Time::timeScale), 0.0f);
    w.StepSeconds(1);
    EXPECT_EQ(static_cast<float>(engine::Time::timeScale), 1.0f);
    EXPECT_TRUE(w.Ads().empty());
    EXPECT_EQ(w.CountLog("SHOW VIDEO"), 0);
}

TEST(UIAdLoader, ARunYoungerThanThirtySecondsShowsNoAdvertAndTheBarFinishes) {
    AdsWorld w;
    w.During([] { engine::VideoAdNetwork::Initialize("g", true); });
    w.StepSeconds(1);  // "video" is ready, the run is 1 s old
    engine::SceneManager::Register("WithLoader", [] { BuildLoaderScene(0.5f); });
    w.engine().LoadSceneNow("WithLoader");
    // The bar needs 32 ticks at 0.032 each, so 40 frames cover the whole run.
    w.Step(40);
    EXPECT_TRUE(w.Ads().empty());
    EXPECT_EQ(w.CountLog("SHOW VIDEO"), 0);
    EXPECT_EQ(static_cast<float>(engine::Time::timeScale), 1.0f);
    EXPECT_FALSE(Loader()->running());
    EXPECT_GE(Loader()->filler->fillAmount, 1.0f);
}

// One way of ending a run early. A plain function pointer is enough because the lambdas below
// capture nothing.
struct CutOffCase {
    const char* name;
    void (*cut)();
};

class UIAdLoaderCutOff : public ::testing::TestWithParam<CutOffCase> {};

TEST_P(UIAdLoaderCutOff, UnfreezesWhenTheLoaderGoesAwayMidRun) {
    AdsWorld w;
    // With a duration of 15 a tick adds about 0.001, so after 30 frames the bar is only about 3 %
    // full and the cut falls in the middle of the run.
    engine::SceneManager::Register("WithLoader", [] { BuildLoaderScene(15.0f); });
    engine::SceneManager::Register("Next", [] { engine::GameObject::Create("Thing"); });
    w.engine().LoadSceneNow("WithLoader");
    w.Step(30);
    ASSERT_EQ(static_cast<float>(engine::Time::timeScale), 0.0f);
    w.During(GetParam().cut);
    w.Step();
    EXPECT_EQ(static_cast<float>(engine::Time::timeScale), 1.0f);
    // Longer than the whole run would have lasted, so a routine that survived the cut would have
    // had time to show itself.
    w.StepSeconds(20);  // and nothing freezes it again
    EXPECT_EQ(static_cast<float>(engine::Time::timeScale), 1.0f);
    // The panel may be gone with its scene or still exist, depending on the case. The walk accepts
    // both and only demands that a panel still alive is hidden. Entries can be null or dead, hence
    // the checks before the name is read.
    for (auto* panel : engine::Engine::current().allObjects()) {
        if (panel && panel->alive() && panel->name == "Loader") {
            EXPECT_FALSE(panel->activeSelf());
        }
    }
}

// The scene, the object and the component are each removed in turn, because each takes the routine
// away by a different route.
INSTANTIATE_TEST_SUITE_P(
    Ways, UIAdLoaderCutOff,
    ::testing::Values(CutOffCase{"SceneUnloaded", [] { engine::SceneManager::LoadScene("Next"); }},
                      CutOffCase{"ObjectDeactivated", [] { Loader()->gameObject()->SetActive(false); }},
                      CutOffCase{"ComponentDestroyed", [] { engine::Object::Destroy(Loader()); }}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(UIAdLoader, ADisabledComponentFinishesItsRunAndUnfreezes) {
    AdsWorld w;
    engine::SceneManager::Register("WithLoader", [] { BuildLoaderScene(0.2f); });
    w.engine().LoadSceneNow("WithLoader");
    w.Step(3);
    // Unlike deactivating the object, which ends the run at once, disabling the component leaves
    // the game frozen until the bar is full.
    Loader()->SetEnabled(false);  // its routine runs on, as routines of disabled components do
    w.Step();
    EXPECT_EQ(static_cast<float>(engine::Time::timeScale), 0.0f);
    w.StepSeconds(1);
    EXPECT_EQ(static_cast<float>(engine::Time::timeScale), 1.0f);
}

TEST(VideoBannerAds, StartsTheNetworkButRequestsNoBannerByDefault) {
    AdsWorld w;
    // Only the game id is set. noBanner keeps its default, and that alone holds the banner back.
    engine::SceneManager::Register("S", [] { engine::GameObject::Create("Banner")->AddComponent<VideoBannerAds>()->gameIDAndroid = "game-7"; });
    w.engine().LoadSceneNow("S");
    w.StepSeconds(5);
    EXPECT_TRUE(engine::VideoAdNetwork::isInitialized());
    EXPECT_EQ(engine::VideoAdNetwork::gameId(), "game-7");
    EXPECT_TRUE(w.Ads().empty());
    EXPECT_EQ(w.CountLog("Show banner"), 0);
}

TEST(VideoBannerAds, ThePollOnTheInitiatorShowsTheBannerAcrossASceneLoad) {
    Supplies s;
    // The banner becomes available only after 3 seconds, when the first scene has already been
    // replaced.
    s.banner.latency = 3.0f;
    AdsWorld w(s);
    engine::SceneManager::Register("S", [] {
        // Both components share one object. The banner appears after "Next" has loaded, so the
        // poll must live on something that survives the change of scene.
        auto* go = engine::GameObject::Create("Services");
        go->AddComponent<Tamsel::VideoAdsInitiator>();
        auto* b = go->AddComponent<VideoBannerAds>();
        b->noBanner = false;
        b->bannerPlacement = "banner";
    });
    engine::SceneManager::Register("Next", [] { engine::GameObject::Create("Thing"); });
    w.engine().LoadSceneNow("S");
    w.StepSeconds(1);
    engine::SceneManager::LoadScene("Next");
    // 1 + 3 = 4 seconds in total, past the latency of 3.
    w.StepSeconds(3);
    EXPECT_EQ(w.CountLog("Show banner"), 1);
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"video/banner"});
    // One strip, so the repeated poll did not put up a second banner.
    EXPECT_EQ(w.services().banners().strips().size(), 1u);
}

TEST(VideoRewardTest, ThreeFingersAskForARewardedVideoAndEachRewardLiftsTheObject) {
    AdsWorld w;
    w.During([] { Tamsel::AdUnitAds::Init(); });
    // Gives the rewarded video time to load; the request below needs one that is ready.
    w.StepSeconds(1);
    auto* tester = engine::GameObject::Create("Lifted")->AddComponent<VideoRewardTest>();
    auto& input = engine::Input::system();
    // Touch ids stay down across steps until they are ended, so the third finger later joins these
    // two.
    for (long id = 1; id <= 2; ++id) input.PushTouch(id, engine::TouchPhase::Began, {100.0f * id, 100});
    w.Step(2);
    EXPECT_TRUE(w.Ads().empty());  // two fingers ask for nothing
    input.PushTouch(3, engine::TouchPhase::Began, {300, 100});
    w.Step();
    for (long id = 1; id <= 3; ++id) input.PushTouch(id, engine::TouchPhase::Ended, {100.0f * id, 100});
    w.Step();
    EXPECT_EQ(w.Ads(), std::vector<std::string>{"adunit/reward"});
    w.StepSeconds(5);
    // One reward raises the object by one unit, from y = 0 to y = 1.
    EXPECT_FLOAT_EQ(tester->transform()->position().y, 1.0f);
}
