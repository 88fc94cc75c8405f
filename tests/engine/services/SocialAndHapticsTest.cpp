/*
 * Checks that the social SDK starts up on a later frame, that activations are counted, traced and
 * written to a local log, and that haptic pulses are traced. The tests that need the log point the
 * engine's data folder at a temporary directory and read the file back from there. Initialisation
 * has to come before activation; an earlier activation only gives a warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/platform/DataFolder.h"
#include "engine/services/Haptics.h"
#include "engine/services/SocialSdk.h"
#include "tests/engine/services/ServicesWorld.h"

using engine::SocialSdk;
using services_test::ServicesWorld;

namespace {

/// A fresh data folder for one test.
struct TempDataFolder {
    std::filesystem::path path;
    // The process id keeps test programs running side by side apart. Tests in one process share
    // the name, so leftovers are deleted first. The folder itself is not created here.
    TempDataFolder() {
        path = std::filesystem::temp_directory_path() / ("wobbet_social_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        engine::DataFolder::Set(path);
    }
    ~TempDataFolder() {
        // The engine lets go of the folder before it is deleted.
        engine::DataFolder::Clear();
        std::filesystem::remove_all(path);
    }
    // Counts only lines that contain "activate", so other entries do not matter. A missing file
    // gives 0.
    int Lines(const std::string& file) const {
        std::ifstream in(path / file);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("activate") != std::string::npos ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(SocialSdk, InitialisesOnALaterFrameAndThenCallsBack) {
    ServicesWorld w;
    TempDataFolder data;
    int calls = 0;
    // Starts as true so that the check below also fails if the call never ran.
    bool initialisedInCall = true;
    w.During([&] {
        SocialSdk::Initialize([&] { ++calls; });
        initialisedInCall = SocialSdk::IsInitialized();
    });
    EXPECT_FALSE(initialisedInCall);
    EXPECT_EQ(calls, 0);
    w.Step();
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(w.Events("social").size(), 1u);
    EXPECT_EQ(w.Events("social")[0]["event"], "init");

    w.During([&] { SocialSdk::Initialize([&] { ++calls; }); });  // again: still a later frame, no second init
    w.Step();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(w.Events("social").size(), 1u);
}

TEST(SocialSdk, ActivationsGoToTheTraceAndTheLocalLog) {
    ServicesWorld w;
    TempDataFolder data;
    // One warning is expected and the count stays 0. Nothing is kept for later either, as the
    // counts after initialisation show.
    w.During([] { SocialSdk::ActivateApp(); });  // before initialisation: nothing recorded
    EXPECT_EQ(SocialSdk::activationCount(), 0);
    EXPECT_EQ(w.warnings.size(), 1u);

    // A null callback is allowed: initialisation goes ahead and simply calls nobody.
    w.During([] { SocialSdk::Initialize(nullptr); });
    w.Step();
    w.During([] {
        SocialSdk::ActivateApp();
        SocialSdk::ActivateApp();
    });
    EXPECT_EQ(SocialSdk::activationCount(), 2);
    auto social = w.Events("social");
    // One "init" line and two "activate" lines. Both activations come from the same call, so they
    // are not merged.
    ASSERT_EQ(social.size(), 3u);
    EXPECT_EQ(social[1]["event"], "activate");
    EXPECT_EQ(data.Lines(SocialSdk::logFileName()), 2);
}

TEST(Haptics, EveryPulseIsTraced) {
    ServicesWorld w;
    engine::Haptics::LightImpact();
    engine::Haptics::LightImpact();
    EXPECT_EQ(w.Events("haptic").size(), 2u);
    EXPECT_EQ(engine::Haptics::pulseCount(), 2);
}

TEST(SocialSdk, TheLocalLogNeverFollowsALinkOutOfTheDataFolder) {
    ServicesWorld w;
    TempDataFolder data;
    // The fixture only clears the path, so the folder must be made before a link can be put in it.
    std::filesystem::create_directories(data.path);
    // Adding to the folder's own name makes a sibling beside it, not a file inside. The fixture's
    // clean-up does not reach it, so the test removes it itself at the end.
    const auto outside = data.path.string() + "-outside.txt";
    { std::ofstream(outside) << "untouched\n"; }
    std::filesystem::create_symlink(outside, data.path / SocialSdk::logFileName());
    w.During([] { SocialSdk::Initialize(nullptr); });
    w.Step();
    w.During([] { SocialSdk::ActivateApp(); });
    // The activation still counts although its log line could not be written. The refusal shows up
    // as a single warning, and the linked file keeps its text.
    EXPECT_EQ(SocialSdk::activationCount(), 1);
    std::ifstream in(outside);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "untouched\n");
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_NE(w.warnings[0].find("no activation log"), std::string::npos) << w.warnings[0];
    std::filesystem::remove(outside);
}
