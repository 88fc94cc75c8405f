// The finger chooser in its shipped scene, driven by input scripts on the simulated clock:
// registering, following and dropping fingers, the start button, the countdown's timing and hop
// rule, the winner, the reset to waiting, and the keyboard.
#include <gtest/gtest.h>

#include <cmath>

#include <set>
#include <string>
#include <vector>

#include "PartyWorld.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/PartyTools/TouchItem.h"
#include "game/PartyTools/UIClassic.h"

using party::PartyWorld;

namespace {

std::string Touch(double t, int id, const char* phase, float x, float y) {
    return R"({"t":)" + std::to_string(t) + R"(,"touch":{"id":)" + std::to_string(id) + R"(,"phase":")" + phase +
           R"(","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}";
}
std::string Button(double t, const char* name) {
    return R"({"t":)" + std::to_string(t) + R"(,"button":")" + name + R"("})";
}
std::string Key(double t, const char* code) {
    return R"({"t":)" + std::to_string(t) + R"(,"key":{"code":")" + code + R"(","phase":"down"}},{"t":)" +
           std::to_string(t + 0.05) + R"(,"key":{"code":")" + code + R"(","phase":"up"}})";
}
/// Three fingers well apart, ids 0, 1, 2.
std::string ThreeFingers(double t) {
    return Touch(t, 10, "began", 300, 1200) + "," + Touch(t + 0.1, 11, "began", 760, 1300) + "," +
           Touch(t + 0.2, 12, "began", 540, 800);
}

constexpr double kFrame = 1.0 / 60.0;
// Where the shipped scene puts its buttons on the 1080 x 1920 screen.
constexpr float kBackX = 110, kBackY = 1800;

/// The finger ids highlighted by the hop, in order (from the trace's `active` events).
std::vector<int> Hops(const PartyWorld& w) {
    std::vector<int> out;
    for (auto& j : w.Events("active")) {
        const std::string name = j["object"];
        if (j["value"] == true && name.rfind("Temporary ", 0) == 0) out.push_back(std::stoi(name.substr(10)));
    }
    return out;
}

double PressTime(const PartyWorld& w) {
    auto btn = w.Events("sound", "key", "Btn");
    return btn.empty() ? -1 : btn[0]["t"].get<double>();
}

UIClassic& Chooser() {
    return *UIClassic::instance;
}

int LiveCircles() {
    int n = 0;
    for (auto& [id, pair] : Chooser().touchPairs) n += pair.touchItem ? 1 : 0;
    return n;
}

}  // namespace

TEST(FingerChooser, CountdownHopsAndWinnerFollowTheDuration) {
    struct Case {
        float countdown;
        size_t hops;
        double winnerAfter;  // seconds from the start press
    } cases[] = {
        {5.0f, 9, 1.0 + 0.1 + 9 * 0.6 + 0.6}, {0.0f, 0, 1.0 + 0.1 + 0.6}, {1.0f, 2, 1.0 + 0.1 + 2 * 0.6 + 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        PartyWorld w;
        w.Open("FingerChooser");
        Chooser().countdownDuration = c.countdown;
        w.Script(ThreeFingers(0.5) + "," + Button(1.0, "StartButton"));
        w.RunUntil(10);

        const double press = PressTime(w);
        ASSERT_GT(press, 0);
        auto chooser = w.Events("chooser");
        ASSERT_EQ(chooser.size(), 1u);
        EXPECT_NEAR(chooser[0]["t"].get<double>() - press, c.winnerAfter, 1e-6);
        EXPECT_EQ(w.Events("sound", "key", "ClockSound").size(), c.hops);
        const std::vector<int> hops = Hops(w);
        ASSERT_EQ(hops.size(), c.hops);
        for (size_t i = 1; i < hops.size(); ++i) EXPECT_NE(hops[i], hops[i - 1]) << "hop " << i;

        // The winner: one of the three, its highlight shown and the others' results.
        const int winner = chooser[0]["winner"];
        ASSERT_TRUE(Chooser().touchPairs.count(winner));
        for (auto& [id, pair] : Chooser().touchPairs) {
            EXPECT_EQ(pair.touchItem->highlight->activeSelf(), id == winner) << id;
            EXPECT_EQ(pair.touchItem->result->gameObject()->activeSelf(), id != winner) << id;
            EXPECT_EQ(pair.touchItem->border->gameObject()->activeSelf(), id != winner) << id;
        }
        EXPECT_TRUE(Chooser().isGameOver);
        EXPECT_EQ(w.Events("sound", "key", "GameOver").size(), 1u);
        EXPECT_TRUE(engine::GameObject::Find("ResetButton"));
        EXPECT_FALSE(engine::GameObject::Find("StartButton"));
        EXPECT_TRUE(w.errors.empty());
    }
}

TEST(FingerChooser, StartButtonShowsWithTwoTouchesUntilTheGameStarts) {
    PartyWorld w;
    w.Open("FingerChooser");
    w.Script(Touch(0.5, 10, "began", 300, 1200) + "," + Touch(1.0, 11, "began", 760, 1300) + "," +
             Touch(1.5, 11, "ended", 760, 1300) + "," + Touch(2.0, 12, "began", 540, 800) + "," +
             Button(2.5, "StartButton") + "," + Touch(4.0, 12, "ended", 540, 800));
    auto startShown = [] { return engine::GameObject::Find("StartButton") != nullptr; };
    w.RunUntil(0.9);
    EXPECT_FALSE(startShown());
    EXPECT_EQ(LiveCircles(), 1);
    w.RunUntil(1.2);
    EXPECT_TRUE(startShown());
    EXPECT_EQ(LiveCircles(), 2);
    // A lifted finger takes its circle with it.
    w.RunUntil(1.7);
    EXPECT_FALSE(startShown());
    EXPECT_EQ(LiveCircles(), 1);
    EXPECT_EQ(Chooser().touchPairs.count(1), 0u);
    w.RunUntil(2.2);
    EXPECT_TRUE(startShown());
    // Pressed: hidden for the rest of the game, whatever the fingers do.
    w.RunUntil(2.6);
    EXPECT_TRUE(Chooser().isGameStarted);
    EXPECT_FALSE(startShown());
    EXPECT_FALSE(engine::GameObject::Find("StartGroup"));
    w.RunUntil(4.5);
    EXPECT_FALSE(startShown());
    EXPECT_EQ(LiveCircles(), 2);  // lifted during the countdown: the circle stays
}

TEST(FingerChooser, AFingerLiftedBeforeTheStartTakesNoPartTheOthersAlternate) {
    PartyWorld w;
    w.Open("FingerChooser");
    w.Script(ThreeFingers(0.5) + "," + Touch(0.9, 11, "ended", 760, 1300) + "," + Button(1.0, "StartButton"));
    w.RunUntil(10);
    const std::vector<int> hops = Hops(w);
    ASSERT_EQ(hops.size(), 9u);
    for (size_t i = 0; i < hops.size(); ++i) EXPECT_EQ(hops[i], hops[0] == 0 ? (i % 2 ? 2 : 0) : (i % 2 ? 0 : 2)) << i;
    auto chooser = w.Events("chooser");
    ASSERT_EQ(chooser.size(), 1u);
    EXPECT_TRUE(chooser[0]["winner"] == 0 || chooser[0]["winner"] == 2);
}

TEST(FingerChooser, EveryFingerThatKeptACircleCanWin) {
    // Fingers 2 and 3 alone (0 and 1 lifted before the start), and finger 3 lifted during the
    // countdown: over a few seeds both fingers win, and both are highlighted in every game.
    std::set<int> winners;
    for (std::uint32_t seed = 1; seed <= 12 && winners.size() < 2; ++seed) {
        PartyWorld w;
        w.Open("FingerChooser", seed);
        w.Script(Touch(0.2, 10, "began", 200, 600) + "," + Touch(0.2, 11, "began", 880, 600) + "," +
                 Touch(0.3, 12, "began", 300, 1200) + "," + Touch(0.3, 13, "began", 760, 1300) + "," +
                 Touch(0.6, 10, "ended", 200, 600) + "," + Touch(0.6, 11, "ended", 880, 600) + "," +
                 Button(1.0, "StartButton") + "," + Touch(3.0, 13, "ended", 760, 1300));
        w.RunUntil(9);
        const std::vector<int> hops = Hops(w);
        EXPECT_EQ(std::set<int>(hops.begin(), hops.end()), (std::set<int>{2, 3})) << "seed " << seed;
        auto chooser = w.Events("chooser");
        ASSERT_EQ(chooser.size(), 1u);
        winners.insert(chooser[0]["winner"].get<int>());
        EXPECT_EQ(LiveCircles(), 2);
    }
    EXPECT_EQ(winners, (std::set<int>{2, 3}));
}

TEST(FingerChooser, ACancelledTouchKeepsItsCircleAndPlays) {
    PartyWorld w;
    w.Open("FingerChooser");
    w.Script(ThreeFingers(0.5) + "," + Touch(0.8, 11, "cancelled", 760, 1300) + "," + Button(1.2, "StartButton"));
    w.RunUntil(1.0);
    EXPECT_EQ(engine::Input::touchCount(), 2);
    ASSERT_EQ(LiveCircles(), 3);
    EXPECT_EQ(Chooser().touchPairs.at(1).touchItem->transform()->position(), engine::Vector3(760, 1300, 0));
    // Its circle plays in the game started by the other two.
    w.RunUntil(10);
    EXPECT_EQ(w.Events("chooser").size(), 1u);
    const std::vector<int> hops = Hops(w);
    EXPECT_TRUE(std::set<int>(hops.begin(), hops.end()).count(1));
}

TEST(FingerChooser, AStartWithOneRealFingerGoesBackToWaitingAfterASecond) {
    PartyWorld w;
    w.Open("FingerChooser");
    // The second touch rests on the back button (over UI: no circle), which brings up START.
    w.Script(Touch(0.5, 10, "began", 300, 1200) + "," + Touch(0.6, 11, "began", kBackX, kBackY) + "," +
             Button(1.0, "StartButton"));
    w.RunUntil(0.9);
    EXPECT_EQ(LiveCircles(), 1);
    ASSERT_TRUE(engine::GameObject::Find("StartButton"));
    w.RunUntil(1.05);
    const double press = PressTime(w);
    ASSERT_GT(press, 0);
    EXPECT_TRUE(Chooser().isGameStarted);
    w.RunUntil(press + 1.0 - kFrame / 2);
    EXPECT_TRUE(Chooser().isGameStarted);
    w.Step();  // one second after the press
    EXPECT_FALSE(Chooser().isGameStarted);
    EXPECT_TRUE(Chooser().touchPairs.empty());
    // Waiting again from the next frame: the instructions, and a fresh circle for the finger
    // still down; nothing was chosen.
    w.Step();
    EXPECT_TRUE(engine::GameObject::Find("StartGroup"));
    EXPECT_EQ(LiveCircles(), 1);
    w.RunUntil(9);
    EXPECT_TRUE(w.Events("chooser").empty());
    EXPECT_TRUE(w.Events("sound", "key", "ClockSound").empty());
    EXPECT_FALSE(Chooser().isGameOver);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "FingerChooser");  // the held back button never clicked
}

TEST(FingerChooser, ATouchThatStartsOverUIGetsItsCircleOnceOffIt) {
    PartyWorld w;
    w.Open("FingerChooser");
    w.Script(Touch(0.5, 10, "began", kBackX, kBackY) + "," + Touch(1.0, 10, "moved", 500, 1000) + "," +
             Touch(1.5, 10, "ended", 500, 1000));
    w.RunUntil(0.9);
    EXPECT_TRUE(Chooser().touchPairs.empty());
    w.RunUntil(1.1);
    ASSERT_EQ(LiveCircles(), 1);
    EXPECT_EQ(Chooser().touchPairs.at(0).touchItem->transform()->position(), engine::Vector3(500, 1000, 0));
    w.RunUntil(2);
    EXPECT_TRUE(Chooser().touchPairs.empty());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "FingerChooser");  // released off the back button
}

TEST(FingerChooser, FingersPastTheColourListGetHuesFarFromTheOnesInUse) {
    PartyWorld w;
    w.Open("FingerChooser");
    const size_t colours = Chooser().colors.size();
    const int fingers = static_cast<int>(colours) + 6;
    std::string script;
    for (int i = 0; i < fingers; ++i)
        script += (i ? "," : "") + Touch(0.5 + 0.05 * i, 100 + i, "began", 80.0f + 55.0f * static_cast<float>(i), 1000);
    w.Script(script);
    w.RunUntil(2);
    ASSERT_EQ(LiveCircles(), fingers);
    // The listed colours by finger id, then made-up ones: no two circles alike.
    EXPECT_EQ(Chooser().touchPairs.at(0).touchItem->circle->color, Chooser().colors[0]);
    EXPECT_EQ(Chooser().touchPairs.at(1).touchItem->circle->color, Chooser().colors[1]);
    for (int a = 0; a < fingers; ++a)
        for (int b = a + 1; b < fingers; ++b) {
            const engine::Color ca = Chooser().touchPairs.at(a).touchItem->circle->color;
            const engine::Color cb = Chooser().touchPairs.at(b).touchItem->circle->color;
            const float d = std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b);
            EXPECT_GT(d, 0.12f) << "fingers " << a << " and " << b;
        }
}

TEST(FingerChooser, KeyboardStartsWithTwoHeldFingersResetsAndGoesBack) {
    PartyWorld w;
    w.Open("FingerChooser");
    // A key adds no touch: two held fingers alone start the game (a tap on START would be a third).
    w.Script(Touch(0.5, 10, "began", 300, 1200) + "," + Touch(0.5, 11, "began", 760, 1300) + "," + Key(1.0, "Return") +
             "," + Key(9.0, "R"));
    w.RunUntil(8.9);
    EXPECT_EQ(engine::Input::touchCount(), 2);
    ASSERT_EQ(w.Events("chooser").size(), 1u);
    EXPECT_NEAR(w.Events("chooser")[0]["t"].get<double>() - PressTime(w), 7.1, 1e-6);
    w.RunUntil(9.2);
    // R on the result: the button sound again and the scene reloaded, afresh.
    EXPECT_EQ(w.Events("sound", "key", "Btn").size(), 2u);
    EXPECT_EQ(w.Events("scene", "name", "FingerChooser").size(), 2u);
    EXPECT_FALSE(Chooser().isGameOver);

    w.Script(Key(10.0, "Escape"));
    w.RunUntil(10.2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
}
