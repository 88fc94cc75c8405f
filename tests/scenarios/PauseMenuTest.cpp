// The arena's pause menu through the headless runner: a pause of any length changes nothing in
// the match, and the menu answers keys and pads; the settings screen keeps what it is given.
#include <gtest/gtest.h>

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
    const Result plain = Arena(d, "", 100);
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    // P at 3 s (the intro), Start on a pad at 6 s closes it; Escape at 19 s (around the boss's
    // drop), then a long pause, Escape again to resume.
    const double pauses = 2.0 + 40.0;
    const Result paused =
        Arena(d, Key(3, "P") + "," + Pad(5, "start") + "," + Key(19, "Escape") + "," + Key(59, "Escape"), 100 + pauses);
    ASSERT_EQ(paused.exitCode, 0) << paused.err;
    const auto a = Milestones(plain), b = Milestones(paused);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.back().ev, "match");
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].ev, b[i].ev) << i;
        EXPECT_EQ(a[i].what, b[i].what) << i;
        const double shift = a[i].t < 3 ? 0 : a[i].t < 19 - 2 ? 2.0 : pauses;  // game time: 19 s less the first pause
        EXPECT_NEAR(b[i].t, a[i].t + shift, 1e-6) << a[i].ev << " " << a[i].what;
    }
    // Four pauses traced, no app pause, the time scale's changes the same.
    EXPECT_EQ(paused.Events("gamepause").size(), 4u);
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
