// The app shell through the headless runner: consent on the first launch, the countdown to
// Home, remembering the acceptance across runs, the policy address, the mute toggles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Scenario.h"

using scenario::Json;
using scenario::Result;
using scenario::TempDir;

namespace {

/// The first change of the object's flag to `value` after frame 0 (the scene build sets the
/// popup inactive in frame 0).
const Json* ActiveEvent(const Result& r, const std::string& object, bool value) {
    bool built = false;
    for (auto& j : r.trace) {
        if (j["ev"] == "scene") built = true;
        if (built && j["ev"] == "active" && j["object"] == object && j["value"] == value) return &j;
    }
    return nullptr;
}

const Json* SceneEvent(const Result& r, const std::string& name) {
    for (auto& j : r.trace)
        if (j["ev"] == "scene" && j["name"] == name) return &j;
    return nullptr;
}

/// Lines logged at this level whose text contains `part`.
int Logged(const Result& r, const std::string& level, const std::string& part) {
    int n = 0;
    for (auto& j : r.trace)
        if (j["ev"] == "log" && j["level"] == level && j["text"].get<std::string>().find(part) != std::string::npos) ++n;
    return n;
}

Result Launch(const std::string& dir, const std::string& events, double seconds) {
    std::vector<std::string> args{"--headless", "--data-dir", dir + "/data", "--seconds", std::to_string(seconds)};
    if (!events.empty()) {
        args.push_back("--input");
        args.push_back(scenario::WriteFile(dir, "input.json", R"({"events":[)" + events + "]}"));
    }
    return scenario::Run(args, dir);
}

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

TEST(Shell, FirstLaunchWaitsForAcceptanceThenHomeLoadsTwoSecondsAfterThePress) {
    auto d = TempDir("consent");
    auto idle = Launch(d, "", 12);
    ASSERT_EQ(idle.exitCode, 0) << idle.err;
    ASSERT_NE(ActiveEvent(idle, "PolicyPopup", true), nullptr);
    EXPECT_EQ(SceneEvent(idle, "Home"), nullptr);
    EXPECT_EQ(idle.Events("scene").size(), 1u);
    EXPECT_EQ(idle.Events("ad").size(), 0u);  // no advert before consent

    auto r = Launch(d, R"({"t":4.0,"button":"AcceptPolicyButton"})", 8);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json* shown = ActiveEvent(r, "PolicyPopup", true);
    const Json* hidden = ActiveEvent(r, "PolicyPopup", false);
    const Json* home = SceneEvent(r, "Home");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(home, nullptr);
    const double pressed = (*hidden)["t"].get<double>();
    EXPECT_NEAR(pressed, 4.0 + kFrame, 1e-6);  // down on one frame, the click on the next
    const double wait = (*home)["t"].get<double>() - pressed;
    EXPECT_GE(wait, 2.0 - 1e-6);
    EXPECT_LE(wait, 2.0 + kFrame + 1e-6);
    // One audio manager for the run although every scene holds an initiator.
    EXPECT_EQ(Logged(r, "info", "----------Audio---------- Initialized"), 1);
    EXPECT_EQ(Logged(r, "error", "Loader"), 0);
    EXPECT_EQ(Logged(r, "error", "Audio"), 0);
}

TEST(Shell, AcceptanceSavedAtQuitSkipsThePopupNextTimeAKilledRunForgetsIt) {
    auto d = TempDir("remember");
    // Accepted, then killed (the run ends by --seconds): nothing was written.
    auto killed = Launch(d, R"({"t":1.0,"button":"AcceptPolicyButton"})", 4);
    ASSERT_EQ(killed.exitCode, 0) << killed.err;
    ASSERT_NE(SceneEvent(killed, "Home"), nullptr);
    auto again = Launch(d, "", 4);
    ASSERT_NE(ActiveEvent(again, "PolicyPopup", true), nullptr);
    EXPECT_EQ(SceneEvent(again, "Home"), nullptr);

    // Accepted and quit: the record is written by the quit handling.
    auto quit = Launch(d, R"({"t":1.0,"button":"AcceptPolicyButton"},{"t":3.5,"app":"quit"})", 6);
    ASSERT_EQ(quit.exitCode, 0) << quit.err;
    ASSERT_NE(quit.First("quit"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(d + "/data/(Loader+Data).ea"));

    auto second = Launch(d, "", 4);
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(ActiveEvent(second, "PolicyPopup", true), nullptr);
    const Json* home = SceneEvent(second, "Home");
    ASSERT_NE(home, nullptr);
    EXPECT_NEAR((*home)["t"].get<double>(), 2.0, kFrame + 1e-6);
}

TEST(Shell, PolicyButtonOpensTheAddressAndLeavesThePopupOpen) {
    auto d = TempDir("policy");
    auto r = Launch(d, R"({"t":1.0,"button":"PolicyButton"})", 6);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto opens = r.Events("open");
    ASSERT_EQ(opens.size(), 1u);
    // The privacy page shipped with the app, opened from the disk.
    const std::string url = opens[0]["url"].get<std::string>();
    ASSERT_EQ(url.rfind("file:///", 0), 0u) << url;
    EXPECT_TRUE(url.ends_with("/privacy.html")) << url;
    EXPECT_TRUE(std::filesystem::is_regular_file(url.substr(7))) << url;
    EXPECT_EQ(ActiveEvent(r, "PolicyPopup", false), nullptr);
    EXPECT_EQ(SceneEvent(r, "Home"), nullptr);
}

TEST(Shell, MuteTogglesSilenceTheirSourcesAndPersistThroughQuit) {
    auto d = TempDir("mute");
    // Home started directly; the one-time ad loader covers the first seconds of its first visit.
    const std::string args = R"({"t":12.0,"button":"SoundToggle"},{"t":12.5,"button":"MusicToggle"},)"
                             R"({"t":13.0,"app":"quit"})";
    auto r = scenario::Run({"--headless", "--scene", "Home", "--data-dir", d + "/data", "--seconds", "15", "--input",
                            scenario::WriteFile(d, "input.json", R"({"events":[)" + args + "]}")},
                           d);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto music = r.Events("sound");
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music[0]["key"], "MusicHome");
    EXPECT_FALSE(music[0].contains("muted"));
    const std::string saved = scenario::Slurp(d + "/data/(Tamsel.Audio+Data).ea");
    auto flags = Json::parse(saved);
    EXPECT_EQ(flags["enableSound"], false) << saved;
    EXPECT_EQ(flags["enableMusic"], false) << saved;

    // The next run starts the home music muted.
    auto next = scenario::Run({"--headless", "--scene", "Home", "--data-dir", d + "/data", "--seconds", "2"}, d);
    ASSERT_EQ(next.exitCode, 0) << next.err;
    auto sounds = next.Events("sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0]["key"], "MusicHome");
    EXPECT_EQ(sounds[0]["muted"], true);
}

TEST(Shell, ModeButtonPlaysTheButtonSoundBeforeItsSceneLoads) {
    auto d = TempDir("modes");
    auto list = scenario::Run({"--headless", "--list-scenes"}, d);
    ASSERT_EQ(list.exitCode, 0);
    struct Mode {
        const char* button;
        const char* scene;
    } modes[] = {{"FingerChooserButton", "FingerChooser"}, {"SpinnerButton", "Spinner"}, {"CoinFlipButton", "CoinFlip"},
                 {"ArenaButton", "Game_"}};
    for (const Mode& m : modes) {
        const bool built = list.out.find(std::string(" ") + m.scene) != std::string::npos;
        const std::string events = std::string(R"({"t":12.0,"button":")") + m.button + R"("})";
        auto r = scenario::Run({"--headless", "--scene", "Home", "--data-dir", d + "/data", "--seconds", "14", "--input",
                                scenario::WriteFile(d, "input.json", R"({"events":[)" + events + "]}")},
                               d);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        long btn = -1, loaded = -1;
        for (size_t i = 0; i < r.trace.size(); ++i) {
            const Json& j = r.trace[i];
            if (j["ev"] == "sound" && j["key"] == "Btn" && btn < 0) btn = static_cast<long>(i);
            if (j["ev"] == "scene" && j["name"].get<std::string>().rfind(m.scene, 0) == 0 && loaded < 0)
                loaded = static_cast<long>(i);
        }
        if (!built) {
            // Not in this build yet: a clear error, no sound, still home.
            EXPECT_EQ(btn, -1) << m.button;
            EXPECT_EQ(loaded, -1) << m.button;
            EXPECT_EQ(Logged(r, "error", "staying on the home screen"), 1) << m.button;
            continue;
        }
        ASSERT_GE(btn, 0) << m.button;
        ASSERT_GT(loaded, btn) << m.button;  // the sound first, the new scene after it
        EXPECT_EQ(r.trace[btn]["frame"], r.trace[loaded]["frame"]) << m.button;  // in the same frame
    }
}
