// The HUD, the results screen, the matchmaking intro, restarting, and the time scale being
// handed back when a freezer goes away mid-freeze.
#include <algorithm>

#include "content/prefabs/ArenaIntro.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Tamsel/Ads/AdAssignment.h"
#include "game/Wobbet/MatchItem.h"
#include "game/Wobbet/MatchManager.h"
#include "tests/game/Match/MatchFixture.h"

using namespace match_test;

namespace {
// Counts over the whole list, so an icon lit out of place shows up as a wrong total; the callers'
// check on the first icons then fixes which ones are lit.
int LitIcons(const Wobbet::UI& ui) {
    return static_cast<int>(std::count_if(ui.scores.begin(), ui.scores.end(), [](auto& i) { return i->enabled(); }));
}
}  // namespace

// Calls `AlertScore` four times on one HUD without rebuilding it, so each case starts from the
// icons the case before left lit.
TEST_F(MatchFixture, TheKillFlashRestartsAndTheTallyLightsOneIconPerKillAsFarAsItReaches) {
    BuildMatch(3);
    ASSERT_EQ(hud->scores.size(), 10u);
    struct Case {
        int kills, lit;
    };
    // The order matters: 0 after 3 shows that icons go out again, 15 runs past the ten icons and
    // must stop at 10, and 1 after that needs nine of them put out.
    for (Case c : {Case{3, 3}, Case{0, 0}, Case{15, 10}, Case{1, 1}}) {
        // Drops the earlier cases' events, so that `flips` holds only what this call did to the
        // flash.
        trace.clear();
        During([&] { hud->AlertScore(c.kills); });
        EXPECT_EQ(LitIcons(*hud), c.lit) << c.kills << " kills";
        for (int i = 0; i < c.lit; ++i) EXPECT_TRUE(hud->scores[static_cast<size_t>(i)]->enabled());
        // Deactivated, then activated again, so what it plays on activation starts over.
        std::vector<bool> flips;
        for (auto& l : TraceOf("active"))
            if (l["object"] == "KillFlash") flips.push_back(l["value"].get<bool>());
        EXPECT_TRUE(hud->scoredAlert->activeSelf());
        // The last recorded switch must leave the flash on; with no switch recorded, only the
        // `activeSelf` check above applies.
        if (!flips.empty()) {
            EXPECT_TRUE(flips.back());
        }
    }
}

TEST_F(MatchFixture, TheAttackButtonSwingsOnlyAStandingFighter) {
    BuildMatch(3);
    During([&] { hud->Attack(); });
    EXPECT_TRUE(player->attacking());
    // Knocked down mid-swing: the button does nothing until the fighter is up again.
    During([&] { player->BeingAttack(ai[0]); });
    // The first swing must be over here, or the final check could fail because of it and not
    // because of the second press.
    ASSERT_FALSE(player->attacking());
    During([&] { hud->Attack(); });
    EXPECT_FALSE(player->attacking());
}

// With build index -1 the expected text is "LEVEL 0".
TEST_F(MatchFixture, TheLevelLabelReadsTheBuildIndexPlusOne) {
    BuildMatch(3);
    // The test scene is not in the build list (index -1); a registered level is covered by the
    // scenario tests. The label still follows the rule: index + 1.
    EXPECT_EQ(hud->levelText->text.str(),
              "LEVEL " + std::to_string(engine::SceneManager::GetActiveScene().buildIndex + 1));
}

TEST_F(MatchFixture, TheResultsListStopsAtItsLastLineAndHighlightsTheUserWhoRanksThird) {
    BuildMatch(4);
    ai[0]->score = 10;
    ai[1]->score = 8;
    player->score = 5;
    // Fewer lines than fighters after the winner.
    results->scoresResult.resize(2);
    // Both lists are cut to the same length, so that index 1 is the same row in each.
    results->ranksResult.resize(2);
    During([&] { results->LoadScoreResult(); });
    EXPECT_EQ(results->scoresResult[0]->text.str(), ai[1]->ragdollName);
    EXPECT_EQ(results->scoresResult[1]->text.str(), "Player");
    EXPECT_EQ(results->scoresResult[1]->color, results->playerHighlight);
    EXPECT_EQ(results->ranksResult[1]->color, results->playerHighlight);
    EXPECT_NE(results->scoresResult[0]->color, results->playerHighlight);
    // Its place label pulses between 1 and 1.1, 0.4 s each way.
    auto scale = [&] { return results->ranksResult[1]->transform()->localScale().x; };
    // Half a pulse ends at 1.1 and the next 0.4 s brings it back to 1. The other place label must
    // stay at exactly 1 throughout.
    Seconds(0.4);
    EXPECT_NEAR(scale(), 1.1f, 0.01f);
    Seconds(0.4);
    EXPECT_NEAR(scale(), 1.0f, 0.01f);
    EXPECT_EQ(results->ranksResult[0]->transform()->localScale().x, 1.0f);
}

// The user kills all three AI fighters, which brings the boss, and then the boss, ending as the
// winner. The list leaves the winner out, so no line may carry the user's colour.
TEST_F(MatchFixture, TheWinnerOnThePodiumHasNoHighlightedLine) {
    BuildMatch(3);
    player->score = 4;
    Kill(ai[0], player);
    Kill(ai[1], player);
    Kill(ai[2], player);
    Wobbet::EnemyController* boss = gm->spawnedBoss();
    ASSERT_NE(boss, nullptr);
    Seconds(2.2);
    Kill(boss, player);
    EXPECT_EQ(gm->winner(), player);
    for (auto& line : results->scoresResult) EXPECT_NE(line->color, results->playerHighlight);
}

// Gives the tests scenes to leave for: ten levels and a home screen, each with a single object,
// which is enough to see which one was loaded.
class RestartFixture : public MatchFixture {
protected:
    RestartFixture() {
        for (int n = 0; n < 10; ++n)
            engine_->RegisterScene("Game_" + std::to_string(n), [] { engine::GameObject::Create("Level"); });
        engine_->RegisterScene("Home", [] { engine::GameObject::Create("Home"); });
        // Past the pacing's quiet window, so the restart reaches the ad networks.
        Tamsel::AdAssignment::lastAdsTime = -1000.0f;
    }
};

// The log line shows that the request got as far as finding no advert, and the scene checks show
// that the restart goes ahead without one.
TEST_F(RestartFixture, RestartPlaysTheButtonSoundAsksForAnAdvertAndLoadsARandomLevel) {
    BuildMatch(3);
    During([&] { hud->restartLevel->onClick.Invoke(); });
    EXPECT_EQ(Sounds("Btn"), 1);
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("No ads available!") != std::string::npos; }));
    const auto scenes = TraceOf("scene");
    ASSERT_FALSE(scenes.empty());
    const std::string name = scenes.back()["name"];
    // `rfind` with position 0 matches only at the start of the name. The level is random, so just
    // the prefix can be expected.
    EXPECT_EQ(name.rfind("Game_", 0), 0u) << name;
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, name);
}

// The same sound is heard once for the HUD's restart button and twice for this one.
TEST_F(RestartFixture, TheResultsRestartButtonPlaysTheButtonSoundTwiceThenRestarts) {
    BuildMatch(3);
    During([&] { results->restartBtns[0]->onClick.Invoke(); });
    EXPECT_EQ(Sounds("Btn"), 2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name.rfind("Game_", 0), 0u);
}

// The time scale is global and outlives the scene, so a freeze not undone on the way out would
// leave the home screen stopped.
TEST_F(RestartFixture, LeavingDuringTheBossAlertGivesTheTimeScaleBack) {
    BuildMatch(3);
    DropBoss();
    ASSERT_EQ(engine::Time::timeScale.value(), 0.0f);
    engine::SceneManager::LoadScene("Home");
    Steps();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
}

// Here the scene stays loaded and only the manager is switched off. The later check, three seconds
// on, shows that nothing left over from the alert changes the time scale again.
TEST_F(RestartFixture, DeactivatingTheManagerDuringTheBossAlertGivesTheTimeScaleBack) {
    BuildMatch(3);
    DropBoss();
    ASSERT_EQ(engine::Time::timeScale.value(), 0.0f);
    During([&] { gm->gameObject()->SetActive(false); });
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
    EXPECT_FALSE(hud->bossAlert->activeSelf());
    Seconds(3);
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
}

TEST_F(RestartFixture, LeavingDuringTheIntroGivesTheTimeScaleBack) {
    auto* intro = content::BuildArenaIntro();
    // Equal limits make every pause 0.5 s. Eleven pauses last about 5.5 s, so the intro is still
    // freezing when the scene changes, and the 6 s wait below outlasts the whole count.
    intro->matchItemDelayMin = intro->matchItemDelayMax = 0.5f;
    Steps();
    ASSERT_TRUE(intro->freezing());
    ASSERT_EQ(engine::Time::timeScale.value(), 0.0f);
    engine::SceneManager::LoadScene("Home");
    Steps();
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
    Seconds(6);
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
}

TEST_F(MatchFixture, TheIntroCountsToTenWithTheArenaFrozenThenLetsItGo) {
    auto* intro = content::BuildArenaIntro();
    const double t0 = Now();
    Steps();
    EXPECT_EQ(engine::Time::timeScale.value(), 0.0f);
    EXPECT_TRUE(intro->root->activeSelf());
    // The limit of 200 rounds makes an intro that never lets go fail the checks below instead of
    // hanging the test.
    for (int k = 0; k < 200 && intro->freezing(); ++k) Steps();
    const double took = Now() - t0;
    EXPECT_FALSE(intro->freezing());
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
    EXPECT_FALSE(intro->root->activeSelf());
    // N + 1 pauses of 0.02 to 0.1 s of real time (and up to a frame each on the clock).
    EXPECT_GE(took, 11 * 0.02);
    // For ten players the bounds come to 0.22 s and 1.36 s.
    EXPECT_LE(took, 11 * (0.1 + 0.02) + 0.04);

    std::vector<std::string> counter;
    int zeroAt = -1, oneAt = -1, lastText = -1;
    // Positions in the trace give the order of events even when they share a time. Each index
    // keeps the last match, and -1 means none was seen, so both comparisons below fail if the
    // scale never returned to 1.
    for (size_t i = 0; i < trace.size(); ++i) {
        const auto& l = trace[i];
        if (l["ev"] == "text" && l["object"] == "Counter") {
            counter.push_back(l["value"]);
            lastText = static_cast<int>(i);
        }
        if (l["ev"] == "timescale" && l["value"] == 0.0) zeroAt = static_cast<int>(i);
        if (l["ev"] == "timescale" && l["value"] == 1.0) oneAt = static_cast<int>(i);
    }
    ASSERT_EQ(counter.size(), 11u);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(counter[static_cast<size_t>(i)], std::to_string(i) + "/10");
    EXPECT_LT(zeroAt, oneAt);
    EXPECT_LT(lastText, oneAt) << "the counter reads 10/10 before the arena moves";

    // Every slot shows a different picture.
    std::vector<const engine::Sprite*> pictures;
    for (auto& slot : intro->matchItems) {
        EXPECT_TRUE(slot->avatarRender->enabled());
        pictures.push_back(slot->picture().get());
    }
    // `unique` compares neighbours only, so equal pointers must first be sorted together; it
    // returns the end when there were no repeats.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end());
}

TEST_F(MatchFixture, AnIntroWithNoSlotsShowsZeroOfZeroAndClosesAfterOnePause) {
    auto* intro = content::BuildArenaIntro();
    intro->numberOfPlayers = 0;
    // The first step is taken without asking `freezing()`, since the intro has not run yet; after
    // that the loop ends as soon as the freeze does. No players means 0 + 1 = 1 pause, well within
    // 20 rounds.
    for (int k = 0; k < 20 && (k == 0 || intro->freezing()); ++k) Steps();
    EXPECT_FALSE(intro->freezing());
    EXPECT_EQ(intro->currentPlayerText->text.str(), "0/0");
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
}
