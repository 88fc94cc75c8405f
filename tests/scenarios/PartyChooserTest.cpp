// The finger chooser through the headless runner: scripted fingers and presses, read back from
// the trace (hops are the `active` events of each circle's "Temporary <finger>" part).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scenario.h"

using scenario::Json;
using scenario::Result;

namespace {

constexpr double kFrame = 1.0 / 60.0;

Result RunChooser(const std::string& name, const std::string& events, double seconds) {
    auto dir = scenario::TempDir(name);
    return scenario::Run({"--headless", "--scene", "FingerChooser", "--data-dir", dir + "/data", "--seconds",
                          std::to_string(seconds), "--input",
                          scenario::WriteFile(dir, "input.json", R"({"events":[)" + events + "]}")},
                         dir);
}

std::string Touch(double t, int id, const char* phase, int x, int y) {
    return R"({"t":)" + std::to_string(t) + R"(,"touch":{"id":)" + std::to_string(id) + R"(,"phase":")" + phase +
           R"(","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}";
}

std::vector<std::pair<int, double>> Hops(const Result& r) {
    std::vector<std::pair<int, double>> out;
    for (auto& j : r.trace)
        if (j["ev"] == "active" && j["value"] == true && j["object"].get<std::string>().rfind("Temporary ", 0) == 0)
            out.emplace_back(std::stoi(j["object"].get<std::string>().substr(10)), j["t"].get<double>());
    return out;
}

const Json* Find(const Result& r, const std::string& ev, const std::string& field, const Json& value) {
    for (auto& j : r.trace)
        if (j["ev"] == ev && j.contains(field) && j[field] == value) return &j;
    return nullptr;
}

}  // namespace

TEST(PartyChooser, ThreeFingersAndStartGiveNineHopsAndTheWinner7_1SecondsAfterThePress) {
    const std::string events = Touch(0.5, 1, "began", 300, 1200) + "," + Touch(0.6, 2, "began", 760, 1300) + "," +
                               Touch(0.7, 3, "began", 540, 800) + R"(,{"t":1.0,"button":"StartButton"})" +
                               R"(,{"t":9.0,"button":"ResetButton"})";
    auto r = RunChooser("chooser3", events, 10);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json* press = Find(r, "sound", "key", "Btn");
    ASSERT_NE(press, nullptr);
    const double pressed = (*press)["t"];
    EXPECT_NEAR(pressed, 1.0 + kFrame, 1e-6);  // down on one frame, the click on the next

    const auto hops = Hops(r);
    ASSERT_EQ(hops.size(), 9u);
    for (size_t i = 0; i < hops.size(); ++i) {
        EXPECT_NEAR(hops[i].second - pressed, 1.1 + 0.6 * static_cast<double>(i), 1e-6) << i;
        if (i) {
            EXPECT_NE(hops[i].first, hops[i - 1].first) << "the same circle twice in a row at hop " << i;
        }
    }
    auto chooser = r.Events("chooser");
    ASSERT_EQ(chooser.size(), 1u);
    EXPECT_NEAR(chooser[0]["t"].get<double>() - pressed, 7.1, 1e-6);
    const int winner = chooser[0]["winner"];
    EXPECT_TRUE(winner >= 0 && winner <= 2) << winner;
    const Json* crowned = Find(r, "active", "object", "Highlight " + std::to_string(winner));
    ASSERT_NE(crowned, nullptr);
    EXPECT_EQ((*crowned)["frame"], chooser[0]["frame"]);
    ASSERT_NE(Find(r, "active", "object", "ResetButton"), nullptr);

    // Reset: the button sound and the scene afresh (no advert in a run's first 30 seconds).
    auto btn = r.Events("sound");
    int presses = 0;
    for (auto& j : btn) presses += j["key"] == "Btn";
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(r.Events("scene").size(), 2u);
    EXPECT_EQ(r.Events("scene").back()["name"], "FingerChooser");
    EXPECT_TRUE(r.Events("ad").empty());
}

TEST(PartyChooser, AStartWithOneRealFingerGoesBackToWaitingAfterOneSecond) {
    // The second touch rests on the back button: over UI, so no circle, but it brings up START.
    const std::string events = Touch(0.5, 1, "began", 300, 1200) + "," + Touch(0.6, 2, "began", 110, 1800) +
                               R"(,{"t":1.0,"button":"StartButton"})";
    auto r = RunChooser("chooser1", events, 5);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json* press = Find(r, "sound", "key", "Btn");
    ASSERT_NE(press, nullptr);
    const double pressed = (*press)["t"];
    std::vector<double> waiting;
    for (auto& j : r.trace)
        if (j["ev"] == "active" && j["object"] == "StartGroup" && j["value"] == true) waiting.push_back(j["t"]);
    ASSERT_EQ(waiting.size(), 1u);
    // Reset one second after the press; the instructions return on the next frame.
    EXPECT_NEAR(waiting[0] - pressed, 1.0 + kFrame, 1e-6);
    EXPECT_TRUE(Hops(r).empty());
    EXPECT_TRUE(r.Events("chooser").empty());
    EXPECT_EQ(r.Events("scene").size(), 1u);
}

TEST(PartyChooser, ACancelledTouchKeepsItsCircleWhichStillPlays) {
    // Fingers 0, 1, 2; finger 2's touch is cancelled (its circle stays), finger 1 is lifted (its
    // circle goes); a touch held on the back button makes the second touch for START. The two
    // circles left, 0 and the cancelled 2, must alternate.
    const std::string events = Touch(0.3, 1, "began", 300, 1200) + "," + Touch(0.3, 2, "began", 760, 1300) + "," +
                               Touch(0.3, 3, "began", 540, 800) + "," + Touch(0.5, 3, "cancelled", 540, 800) + "," +
                               Touch(0.6, 2, "ended", 760, 1300) + "," + Touch(0.7, 4, "began", 110, 1800) +
                               R"(,{"t":1.0,"button":"StartButton"})";
    auto r = RunChooser("chooserCancel", events, 10);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto hops = Hops(r);
    ASSERT_EQ(hops.size(), 9u);
    for (size_t i = 1; i < hops.size(); ++i) EXPECT_EQ(hops[i].first + hops[i - 1].first, 2) << i;  // 0 and 2 in turn
    ASSERT_EQ(r.Events("chooser").size(), 1u);
}
