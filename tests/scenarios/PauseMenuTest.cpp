// The arena's pause menu through the headless runner: a pause of any length changes nothing in
// the match, and the menu answers keys and pads; the settings screen keeps what it is given.
#include <gtest/gtest.h>

#include <algorithm>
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

Result Arena(const std::string& dir, const std::string& events, double seconds, const std::string& level = "Game_3") {
    std::vector<std::string> args{"--headless",  "--data-dir", dir + "/data", "--scene",   level,
                                  "--autopilot", "--seed",     "2",           "--seconds", std::to_string(seconds)};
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
    // On this level and seed the autopilot's fighter is last but one standing, the boss drops at
    // about 37 s and the match is won at about 46 s.
    const Result plain = Arena(d, "", 60, "Game_2");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // Three pauses: P in the intro (3 s), closed with a pad's Start 2 s later; Escape in the
    // middle of the fight (game time 20 s) for 10 s; Escape in the boss alert (game time 37.5 s,
    // the arena frozen by the alert) for 40 s.
    const Result paused = Arena(d,
                                Key(3, "P") + "," + Pad(5, "start") + "," + Key(22, "Escape") + "," +
                                    Key(32, "Escape") + "," + Key(49.5, "Escape") + "," + Key(89.5, "Escape"),
                                60 + 52, "Game_2");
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
        const double shift = a[i].t < 3 ? 0 : a[i].t < 20 ? 2 : a[i].t < 37.5 ? 12 : 52;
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
