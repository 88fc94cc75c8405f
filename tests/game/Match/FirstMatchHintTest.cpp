// The first match's how-to-play card: shown once per install before the intro, holding the
// arena; the input that dismisses it does nothing else; headless runs skip it unless asked.
#include <string>

#include "content/levels/LevelBuilder.h"
#include "engine/core/RunConfig.h"
#include "engine/input/Input.h"
#include "game/Tamsel/PrefsType/PrefStore.h"
#include "game/Wobbet/FirstMatchHint.h"
#include "game/Wobbet/MatchManager.h"
#include "tests/game/Match/MatchFixture.h"

using namespace match_test;

namespace {

// Runs registered arena scenes by name, rather than a match put together in the test, and judges
// the card by the live scene objects together with the "hint" events in the trace.
class FirstMatch : public MatchFixture {
protected:
    FirstMatch() { content::levels::RegisterArenaLevels(*engine_); }
    // The flag sits in the shared run configuration, which outlives the fixture, so a test that
    // asks for the card must not leave it on for the next one.
    ~FirstMatch() override { engine::RunConfig::current().firstMatchHint = false; }

    // Clearing the trace before the load keeps the events of the load itself and drops those of an
    // earlier scene.
    void Load(const std::string& scene) {
        trace.clear();
        engine_->LoadSceneNow(scene);
        Steps();
    }
    static Wobbet::FirstMatchHint* Hint() { return engine::FindObjectOfType<Wobbet::FirstMatchHint>(); }
    // False both before the intro opens and after it closes, so a test needs the card's state as
    // well to tell the two apart.
    static bool IntroOpen() {
        auto* intro = Wobbet::MatchManager::instance.get();
        return intro != nullptr && intro->root && intro->root->activeSelf();
    }
    int HintEvents(const std::string& action) const {
        int n = 0;
        for (auto& l : TraceOf("hint"))
            if (l["name"] == "firstMatch" && l["action"] == action) ++n;
        return n;
    }
    static engine::InputSystem& In() { return engine::Input::system(); }
};

}  // namespace

TEST_F(FirstMatch, AHeadlessRunSkipsTheCardUnlessAskedAndLeavesThePreferencesAlone) {
    Load("Game_2");
    EXPECT_EQ(HintEvents("shown"), 0);
    ASSERT_NE(Hint(), nullptr);
    EXPECT_FALSE(Hint()->showing());
    EXPECT_TRUE(IntroOpen()) << "the intro starts at once";
    // A skipped card must not count as seen, or the run would use up the user's one showing.
    EXPECT_FALSE(Tamsel::PrefStore::HasKey(Wobbet::FirstMatchHint::kSeenKey));
}

TEST_F(FirstMatch, TheCardHoldsTheArenaUntilATapThenTheIntroRunsAndItNeverShowsAgain) {
    engine::RunConfig::current().firstMatchHint = true;
    Load("Game_2");
    ASSERT_TRUE(Hint()->showing());
    EXPECT_EQ(HintEvents("shown"), 1);
    EXPECT_FALSE(IntroOpen());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    EXPECT_TRUE(Wobbet::MatchManager::instance->freezing());
    EXPECT_TRUE(In().gameInputBlocked());
    // It waits for the user, however long.
    Seconds(5);
    EXPECT_TRUE(Hint()->showing());
    EXPECT_FALSE(IntroOpen());

    In().PushTap({540, 960});
    Steps(3);
    EXPECT_FALSE(Hint()->showing());
    EXPECT_EQ(HintEvents("dismissed"), 1);
    EXPECT_TRUE(IntroOpen()) << "the intro starts once the card is gone";
    EXPECT_FALSE(In().gameInputBlocked());
    // The fallback is false, so a key that was never written fails here.
    EXPECT_TRUE(Tamsel::PrefStore::GetBool(Wobbet::FirstMatchHint::kSeenKey, false));
    Seconds(2);
    EXPECT_FALSE(IntroOpen());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // The next match of the install, asked or not: straight to the intro.
    Load("Game_4");
    // The flag is still on, so the stored key alone holds the card back. The count is 0, not 1,
    // because Load dropped the first match's event.
    EXPECT_EQ(HintEvents("shown"), 0);
    EXPECT_FALSE(Hint()->showing());
    EXPECT_TRUE(IntroOpen());
}

TEST_F(FirstMatch, TheDismissingInputNeitherSwingsNorPressesAButton) {
    engine::RunConfig::current().firstMatchHint = true;
    struct Case {
        const char* how;
    };
    for (Case c : {Case{"AttackButton"}, Case{"RestartButton"}, Case{"Space"}}) {
        // Each pass ends with the card marked as seen; without this the second pass would load
        // with no card.
        Tamsel::PrefStore::DeleteKey(Wobbet::FirstMatchHint::kSeenKey);
        Load("Game_2");
        ASSERT_TRUE(Hint()->showing()) << c.how;
        const std::string scene = engine::SceneManager::GetActiveScene().name;
        // Drops what loading recorded, so the checks below see only what the input caused.
        trace.clear();
        if (std::string(c.how) == "Space") {
            In().PushKey(engine::KeyCode::Space, true);
            Steps();
            In().PushKey(engine::KeyCode::Space, false);
        } else {
            // A tap right where the control sits, under the card.
            In().PushButtonTap(c.how);
        }
        Steps(4);
        EXPECT_FALSE(Hint()->showing()) << c.how;
        EXPECT_TRUE(IntroOpen()) << c.how;
        auto* user = Wobbet::PlayerController::instance.get();
        ASSERT_NE(user, nullptr);
        EXPECT_FALSE(user->attacking()) << c.how << ": the dismissing input swung";
        EXPECT_EQ(Sounds("Swing"), 0) << c.how;
        EXPECT_EQ(Sounds("Btn"), 0) << c.how << ": the dismissing input pressed a button";
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, scene) << c.how;
        // A reload of Game_2 would leave the scene name unchanged, so the name check alone could
        // miss it.
        EXPECT_TRUE(TraceOf("scene").empty()) << c.how;
    }
    // Once the card is gone, a tap on HIT! swings as ever.
    Seconds(2);
    In().PushButtonTap("AttackButton");
    Steps(3);
    // Either sign will do: a swing still under way after three steps, or its sound, which the loop
    // found at 0 in every pass.
    EXPECT_TRUE(Wobbet::PlayerController::instance->attacking() || Sounds("Swing") > 0);
}
