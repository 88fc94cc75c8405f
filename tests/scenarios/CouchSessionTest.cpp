// A couch session: a person who joined stays joined through a restart (seated again on the new
// level without pressing anything) until someone goes home; a match started from home is the
// user's alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/scenarios/Scenario.h"

TEST(CouchSession, PeopleStayJoinedThroughARestartUntilSomeoneGoesHome) {
    const std::string dir = scenario::TempDir("couch-session");
    const std::string script = scenario::WriteFile(dir, "input.json", R"({"events":[
 {"t":0.2,"click":{"x":0,"y":0},"player":1},
 {"t":5.0,"button":"RestartButton"},
 {"t":10.0,"button":"PauseButton"},
 {"t":10.5,"button":"PauseHomeButton"},
 {"t":14.0,"button":"ArenaButton"}]})");
    const auto r = scenario::Run({"--headless", "--scene", "Game_3", "--seed", "2", "--input", script, "--seconds",
                                  "22", "--data-dir", dir + "/data"},
                                 dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Which scene each join happened in: 0 the first level, 1 the restart's, 2 home, 3 the arena
    // opened from home.
    int scene = -1;
    std::vector<int> joinedIn;
    std::vector<std::string> scenes;
    for (const auto& l : r.trace) {
        if (l["ev"] == "scene") {
            ++scene;
            scenes.push_back(l["name"]);
        }
        if (l["ev"] == "join") {
            EXPECT_EQ(l["name"], "P2");
            EXPECT_EQ(l["pad"], 1001);
            joinedIn.push_back(scene);
        }
    }
    ASSERT_EQ(scenes.size(), 4u) << "level, restart, home, arena";
    EXPECT_EQ(scenes[2], "Home");
    EXPECT_EQ(joinedIn, (std::vector<int>{0, 1})) << "joined, seated again after the restart, gone after home";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
