// The spinner through the headless runner: one whole spin to the result card, and the restart.
#include <gtest/gtest.h>

#include <string>

#include "Scenario.h"

using scenario::Json;

TEST(PartySpinner, AFullSpinEndsWithTheResultCardAndASpinEventThenRestarts) {
    auto dir = scenario::TempDir("spinner");
    const std::string events = R"({"t":1.0,"button":"SpinButton"},{"t":13.0,"button":"RestartButton"},)"
                               R"({"t":14.0,"key":{"code":"Space","phase":"down"}})";
    auto r = scenario::Run({"--headless", "--scene", "Spinner", "--data-dir", dir + "/data", "--seconds", "15", "--input",
                            scenario::WriteFile(dir, "input.json", R"({"events":[)" + events + "]}")},
                           dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    double spun = -1, resultText = -1, cardOpened = -1, landed = -1;
    std::string shown;
    for (auto& j : r.trace) {
        if (j["ev"] == "sound" && j["key"] == "Spin" && spun < 0) spun = j["t"];
        if (j["ev"] == "text" && j["object"] == "ResultText") resultText = j["t"], shown = j["value"];
        if (j["ev"] == "active" && j["object"] == "SpinResult" && j["value"] == true && cardOpened < 0) cardOpened = j["t"];
        if (j["ev"] == "sound" && j["key"] == "GameOver1") landed = j["t"];
    }
    ASSERT_GT(spun, 0);
    auto spins = r.Events("spin");
    ASSERT_EQ(spins.size(), 1u);
    const double at = spins[0]["t"];
    EXPECT_GE(at - spun, 5.0 + 0.5);  // the free run, then braking and the half-second snap
    EXPECT_LT(at - spun, 12.0);
    EXPECT_EQ(at, cardOpened);
    EXPECT_EQ(at, landed);
    // The label was set when the result was taken, half a second (the snap) before the card.
    EXPECT_EQ(spins[0]["label"], shown);
    EXPECT_NEAR(at - resultText, 0.5, 3.0 / 60.0);
    const int index = spins[0]["index"];
    EXPECT_TRUE(index >= 0 && index < 12);

    // Restart: the button sound and the scene again; Space spins the new wheel.
    int scenes = 0, spinSounds = 0;
    for (auto& j : r.trace) {
        scenes += j["ev"] == "scene" && j["name"] == "Spinner";
        spinSounds += j["ev"] == "sound" && j["key"] == "Spin" && j["t"].get<double>() > 13.5;
    }
    EXPECT_EQ(scenes, 2);
    EXPECT_EQ(spinSounds, 1);
}
