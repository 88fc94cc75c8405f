// The arena's pause menu through the headless runner: a pause of any length changes nothing in
// the match, and the menu answers keys and pads; the settings screen keeps what it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "Scenario.h"

using scenario::Json;
using scenario::Result;
using scenario::TempDir;

namespace {

const char* kMatchEvents[] = {"death", "kill", "boss", "match"};

/// The match's milestones: (event, the fighter or result it names, time).
struct Milestone {
    std::string ev, what;
    double t;
};
std::vector<Milestone> Milestones(const Result& r) {
    std::vector<Milestone> out;
    for (const Json& j : r.trace)
        for (const char* ev : kMatchEvents)
            if (j["ev"] == ev) {
                std::string what = j.contains("fighter") ? j["fighter"].get<std::string>()
                                   : j.contains("victim")
                                       ? j["killer"].get<std::string>() + ">" + j["victim"].get<std::string>()
                                   : j.contains("result") ? j["result"].get<std::string>()
                                   : j.contains("name")   ? j["name"].get<std::string>()
                                                          : "";
                out.push_back({ev, what, j["t"].get<double>()});
            }
    return out;
}

Result Arena(const std::string& dir, const std::string& events, double seconds, const std::string& level = "Game_3",
             int seed = 2) {
    std::vector<std::string> args{"--headless", "--data-dir", dir + "/data",         "--scene",   level,
                                  "--autopilot", "--seed",    std::to_string(seed), "--seconds", std::to_string(seconds)};
    if (!events.empty()) {
        args.push_back("--input");
        args.push_back(scenario::WriteFile(dir, "input.json", R"({"events":[)" + events + "]}"));
    }
    return scenario::Run(args, dir);
}

std::string Key(double t, const char* code) {
    return R"({"t":)" + std::to_string(t) + R"(,"key":{"code":")" + code + R"(","phase":"down"}},{"t":)" +
           std::to_string(t + 0.05) + R"(,"key":{"code":")" + code + R"(","phase":"up"}})";
}
std::string Pad(double t, const char* button) {
    return R"({"t":)" + std::to_string(t) + R"(,"pad":{"id":0,"button":")" + button + R"(","phase":"down"}},{"t":)" +
           std::to_string(t + 0.05) + R"(,"pad":{"id":0,"button":")" + button + R"(","phase":"up"}})";
}

}  // namespace

TEST(PauseMenu, ALongPauseChangesNothingInTheMatchButItsTimes) {
    auto d = TempDir("pause-invariance");
    // A match in which the boss drops and the match is decided (the first of a few level and seed
    // pairs that has one, so that retuned levels keep the test meaningful).
    Result plain;
    double boss = -1;
    std::string level;
    int seed = 0;
    for (const auto& [l, sd] : std::vector<std::pair<std::string, int>>{
             {"Game_2", 2}, {"Game_0", 1}, {"Game_3", 2}, {"Game_5", 1}, {"Game_7", 3}, {"Game_2", 4}, {"Game_4", 5},
             {"Game_2", 3}, {"Game_4", 17}, {"Game_0", 12}}) {
        plain = Arena(d, "", 150, l, sd);
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        const auto m = Milestones(plain);
        const auto b = std::find_if(m.begin(), m.end(), [](const Milestone& x) { return x.ev == "boss"; });
        if (b != m.end() && b->t > 12 && !m.empty() && m.back().ev == "match") {
            boss = b->t;
            level = l;
            seed = sd;
            break;
        }
    }
    ASSERT_GT(boss, 0) << "no candidate match has a boss and a result";
    // Three pauses: P in the intro (3 s), closed with a pad's Start 2 s later; Escape in the
    // middle of the fight for 10 s; Escape in the boss alert (the arena frozen by the alert) for
    // 40 s. Script times are real times: game time plus the pauses before.
    const double mid = std::round((3 + boss) / 2);
    const double inAlert = boss + 0.5;
    const Result paused =
        Arena(d,
              Key(3, "P") + "," + Pad(5, "start") + "," + Key(mid + 2, "Escape") + "," + Key(mid + 12, "Escape") + "," +
                  Key(inAlert + 12, "Escape") + "," + Key(inAlert + 52, "Escape"),
              150 + 52, level, seed);
    ASSERT_EQ(paused.exitCode, 0) << paused.err;
    const auto a = Milestones(plain), b = Milestones(paused);
    ASSERT_FALSE(a.empty());
    ASSERT_TRUE(std::any_of(a.begin(), a.end(), [](const Milestone& m) { return m.ev == "boss"; }));
    ASSERT_TRUE(std::any_of(a.begin(), a.end(), [](const Milestone& m) { return m.ev == "match"; }));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].ev, b[i].ev) << i;
        EXPECT_EQ(a[i].what, b[i].what) << i;
        // The shift is the pauses before the event, in game time.
        const double shift = a[i].t < 3 ? 0 : a[i].t < mid ? 2 : a[i].t < inAlert ? 12 : 52;
        EXPECT_NEAR(b[i].t, a[i].t + shift, 1e-6) << a[i].ev << " " << a[i].what;
    }
    // Six pause changes traced, no app pause, the time scale's changes the same.
    EXPECT_EQ(paused.Events("gamepause").size(), 6u);
    EXPECT_TRUE(paused.Events("pause").empty());
    std::vector<Json> sa, sb;
    for (auto& j : plain.Events("timescale")) sa.push_back(j["value"]);
    for (auto& j : paused.Events("timescale")) sb.push_back(j["value"]);
    EXPECT_EQ(sa, sb);
}

TEST(PauseMenu, KeysAndAPadWorkTheMenuAndItsSettings) {
    auto d = TempDir("pause-menu");
    // Escape opens it with Resume focused; the pad's D-pad goes down three times to Settings and
    // its A opens the settings screen; Escape closes that, and Escape again resumes.
    std::string events = Key(4, "Escape") + "," + Pad(4.5, "dpdown") + "," + Pad(4.8, "dpdown") + "," +
                         Pad(5.1, "dpdown") + "," + Pad(5.4, "a") + "," + Key(6, "Escape") + "," + Key(6.5, "Escape");
    const Result r = Arena(d, events, 8);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::pair<std::string, bool>> shown;
    for (const Json& j : r.trace)
        if (j["ev"] == "active" && (j["object"] == "PausePanel" || j["object"] == "SettingsPanel"))
            shown.emplace_back(j["object"].get<std::string>(), j["value"].get<bool>());
    const std::vector<std::pair<std::string, bool>> want{
        {"PausePanel", true}, {"SettingsPanel", true}, {"SettingsPanel", false}, {"PausePanel", false}};
    EXPECT_EQ(shown, want);
    std::vector<bool> pauses;
    for (auto& j : r.Events("gamepause")) pauses.push_back(j["value"].get<bool>());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}
