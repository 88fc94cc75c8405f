/*
 * Checks when SocialManager sends its activation: once the SDK is ready on a cold start, once for
 * each resume, and once from a duplicate that a later scene creates. SocialWorld sets up a data
 * folder and two scenes that each build a manager, and the tests count the "activate" entries
 * among the traced social events.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/SocialSdk.h"
#include "game/App/Ads/SocialManager.h"
#include "tests/engine/services/ServicesWorld.h"

using services_test::ServicesWorld;

namespace {

struct SocialWorld : ServicesWorld {
    std::filesystem::path data;
    SocialWorld() {
        // The process id keeps test processes that run side by side out of each other's folder.
        data = std::filesystem::temp_directory_path() / ("wobbet_socialmgr_" + std::to_string(::getpid()));
        engine::DataFolder::Set(data);
        engine::SceneManager::Register("Launch", [] { engine::GameObject::Create("Social")->AddComponent<SocialManager>(); });
        engine::SceneManager::Register("Home", [] { engine::GameObject::Create("Social")->AddComponent<SocialManager>(); });
    }
    // This body runs before the ServicesWorld base is destroyed, so the folder is already gone
    // while the base is torn down.
    ~SocialWorld() {
        engine::DataFolder::Clear();
        std::filesystem::remove_all(data);
    }
    int activations() const {
        int n = 0;
        for (const auto& j : Events("social")) n += j["event"] == "activate" ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST(SocialManager, AColdStartSendsOneActivationOnceTheSdkIsReady) {
    SocialWorld w;
    w.engine().LoadSceneNow("Launch");
    EXPECT_EQ(w.activations(), 0);
    w.Step();
    auto social = w.Events("social");
    ASSERT_EQ(social.size(), 2u);
    EXPECT_EQ(social[0]["event"], "init");
    EXPECT_EQ(social[1]["event"], "activate");
    // Five more seconds would reveal an activation that repeats from frame to frame.
    w.StepSeconds(5);
    EXPECT_EQ(w.activations(), 1);
}

TEST(SocialManager, EachResumeSendsOneMoreAndGoingAwaySendsNone) {
    SocialWorld w;
    w.engine().LoadSceneNow("Launch");
    w.Step();
    w.engine().Pause(true);
    EXPECT_EQ(w.activations(), 1);
    w.engine().Pause(false);
    EXPECT_EQ(w.activations(), 2);
    w.engine().Pause(true);
    w.engine().Pause(false);
    EXPECT_EQ(w.activations(), 3);
}

TEST(SocialManager, ADuplicateInALaterSceneIsDroppedButReportsOnce) {
    SocialWorld w;
    w.engine().LoadSceneNow("Launch");
    w.Step();
    engine::SceneManager::LoadScene("Home");
    // Two frames leave room for the scene switch and for the second manager to be dropped.
    w.Step(2);
    EXPECT_EQ(engine::FindObjectsOfType<SocialManager>().size(), 1u);
    // One activation from the launch and one from the duplicate before it went. The resume below
    // then adds one, giving 3; two living managers would give 4.
    EXPECT_EQ(w.activations(), 2);
    w.engine().Pause(true);
    w.engine().Pause(false);
    EXPECT_EQ(w.activations(), 3);  // only the kept one answers a resume
}
