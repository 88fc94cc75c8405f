/*
 * Exercises the full-screen house advert as a player meets it: it covers the game, counts down
 * five seconds, then offers a close button. The tests send taps through the input system, step
 * frames, and look at game clicks, objects found by name and the canvas system's draw list. Others
 * check that the game keeps running underneath, that headless runs can close the advert by
 * themselves, and that it survives a scene load.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/services/HouseAdvert.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/services/ServicesWorld.h"

using engine::HouseAdvert;
using services_test::ServicesWorld;

namespace {

// The counter is held by pointer, so it must outlive the advert. With null, no close handler is
// set at all.
HouseAdvert::Request Advert(int* closed = nullptr) {
    HouseAdvert::Request r;
    r.network = "adunit";
    r.placement = "interstitial";
    if (closed) r.onClosed = [closed] { ++*closed; };
    return r;
}

/// A game screen: one full-screen button, clicks counted.
struct GameScreen {
    int clicks = 0;
    engine::Button* button = nullptr;
    GameScreen() {
        auto* canvasGo = engine::GameObject::Create<engine::RectTransform>("GameCanvas");
        canvasGo->AddComponent<engine::Canvas>();
        canvasGo->AddComponent<engine::CanvasScaler>();
        auto* go = engine::GameObject::Create<engine::RectTransform>("PlayButton", canvasGo->transform());
        // The button fills the canvas, so a tap at the screen's centre, (540, 960), hits it unless
        // something lies on top.
        static_cast<engine::RectTransform*>(go->transform())->Stretch();
        go->AddComponent<engine::Image>();
        button = go->AddComponent<engine::Button>();
        // The listener keeps this object's address, so a GameScreen must not be copied or moved,
        // and must live as long as its button can be clicked.
        button->onClick.AddListener([this] { ++clicks; });
    }
};

// Finds where to tap a button by its name. A missing button or any warning fails the test without
// stopping it; the origin is then returned so the caller can carry on.
engine::Vector2 Locate(const std::string& name) {
    std::string warning;
    auto p = engine::EventSystem::current()->LocateButton(name, warning);
    EXPECT_TRUE(p.has_value()) << warning;
    EXPECT_TRUE(warning.empty()) << warning;
    return p.value_or(engine::Vector2());
}

class PauseWatcher : public engine::Behaviour {
public:
    int pauses = 0, updates = 0;

protected:
    void OnApplicationPause(bool) override { ++pauses; }
    void Update() override { ++updates; }
};

}  // namespace

TEST(HouseAdvert, CoversTheGameUntilItsCloseButtonIsTapped) {
    ServicesWorld w;
    // A negative value turns automatic closing off, so only the tap below can close the advert.
    w.services().settings().headlessAutoClose = -1;
    GameScreen game;
    auto* input = &engine::Input::system();
    w.Step();
    // A tap before the advert opens shows that the button does count clicks. Without it, the
    // unchanged count under the advert would prove nothing.
    input->PushTap({540, 960});
    w.Step(2);
    ASSERT_EQ(game.clicks, 1);

    int closed = 0;
    w.During([&] { w.services().houseAdvert().Open(Advert(&closed)); });
    input->PushTap({540, 960});
    w.Step(2);
    EXPECT_EQ(game.clicks, 1);  // the advert caught the tap
    EXPECT_EQ(engine::GameObject::Find("AdCloseButton"), nullptr);  // not offered during the countdown
    const engine::DrawList2D& drawn = engine::CanvasSystem::Get().ownDrawList();
    ASSERT_NE(drawn.FindText("AD"), nullptr);
    ASSERT_NE(drawn.FindText("5"), nullptr);
    EXPECT_NE(drawn.ItemsAt({540, 960}).back()->tag, "PlayButton");  // the advert is on top

    w.StepSeconds(5);
    ASSERT_NE(engine::GameObject::Find("AdCloseButton"), nullptr);
    // The button object exists as soon as the countdown ends, but its "X" is looked for in the
    // draw list only after one more frame has been drawn.
    w.Step();
    EXPECT_NE(engine::CanvasSystem::Get().ownDrawList().FindText("X"), nullptr);
    EXPECT_EQ(engine::CanvasSystem::Get().ownDrawList().FindText("1"), nullptr);
    input->PushTap(Locate("AdCloseButton"));
    w.Step(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w.services().houseAdvert().showing());
    EXPECT_EQ(engine::GameObject::Find("AdCloseButton"), nullptr);

    // The same tap that was caught before now reaches the game again, so the closed advert left
    // nothing behind to block input.
    input->PushTap({540, 960});
    w.Step(2);
    EXPECT_EQ(game.clicks, 2);
}

TEST(HouseAdvert, RaisesNoPauseHookAndTheGameRunsOnBeneathIt) {
    ServicesWorld w;
    auto* watcher = engine::GameObject::Create("Watcher")->AddComponent<PauseWatcher>();
    int enginePauses = 0;
    w.engine().onPause.Subscribe([&](bool) { ++enginePauses; });
    w.Step();
    w.During([&] { w.services().houseAdvert().Open(Advert()); });
    // Read after the advert has opened, so the difference below covers only the stepped frames.
    const int before = watcher->updates;
    w.StepSeconds(6);
    w.services().houseAdvert().Close();
    // Six seconds at 60 frames each: 360 updates, so no frame was lost during the countdown or
    // after it.
    EXPECT_EQ(watcher->updates - before, 360);
    EXPECT_EQ(watcher->pauses, 0);
    EXPECT_EQ(enginePauses, 0);
    EXPECT_TRUE(w.Events("pause").empty());
}

// The setting counts from the end of the countdown, not from the opening: 5 s plus 2 s closes the
// advert at 7 s. A negative setting leaves it open.
struct AutoCloseCase {
    const char* name;
    float autoClose;
    bool closedAfterSeven;
};

class HouseAdvertAutoClose : public ::testing::TestWithParam<AutoCloseCase> {};

TEST_P(HouseAdvertAutoClose, HeadlessRunsCloseTheAdvertAfterTheSetting) {
    const AutoCloseCase c = GetParam();
    ServicesWorld w;
    w.services().settings().headlessAutoClose = c.autoClose;
    int closed = 0;
    w.During([&] { w.services().houseAdvert().Open(Advert(&closed)); });
    // Stops 0.1 s short of the seven seconds, then steps the rest, to pin the moment of closing
    // and not just the fact.
    w.StepSeconds(6.9);
    EXPECT_EQ(closed, 0);
    w.StepSeconds(0.1);
    EXPECT_EQ(closed, c.closedAfterSeven ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, HouseAdvertAutoClose,
                         ::testing::Values(AutoCloseCase{"TwoSeconds", 2.0f, true},
                                           AutoCloseCase{"Never", -1.0f, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(HouseAdvert, StaysOnTheScreenAcrossASceneLoad) {
    ServicesWorld w;
    w.services().settings().headlessAutoClose = -1;
    // The new scene holds nothing but "Thing", so a close button found after the load can only
    // belong to the advert.
    engine::SceneManager::Register("Next", [] { engine::GameObject::Create("Thing"); });
    int closed = 0;
    // Opening and loading are asked for in the same call, so the scene changes while the advert
    // has only just gone up. Its countdown and close callback must carry on regardless.
    w.During([&] {
        w.services().houseAdvert().Open(Advert(&closed));
        engine::SceneManager::LoadScene("Next");
    });
    w.StepSeconds(5);
    ASSERT_NE(engine::GameObject::Find("AdCloseButton"), nullptr);
    w.Step();
    engine::Input::system().PushTap(Locate("AdCloseButton"));
    w.Step(2);
    EXPECT_EQ(closed, 1);
}
