// The match manager and the leaderboard: kill credit, the boss drop and its freeze, how a match
// ends, the winner, the ranking rows.
#include <algorithm>
#include <set>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/Wobbet/Crown.h"
#include "game/Wobbet/RankItem.h"
#include "tests/game/Match/MatchFixture.h"

using namespace match_test;
using engine::Vector3;
using Wobbet::RagdollController;

namespace {
// A fighter without a crown object counts as not wearing one, so callers need no null check.
bool CrownShown(const RagdollController* f) {
    return f->crown && f->crown->gameObject()->activeSelf();
}
}  // namespace

TEST_F(MatchFixture, AtStartTheRowsShowTheFirstThreeAiFightersAndTheUserLastWithNoCrown) {
    BuildMatch(4);
    // One more frame after set-up, so the rows are read once they have been filled from the
    // finished match.
    Steps();
    auto* ranks = Wobbet::RankManager::instance.get();
    ASSERT_NE(ranks, nullptr);
    ASSERT_EQ(ranks->rankItems.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Wobbet::RankItem* row = ranks->rankItems[i].get();
        EXPECT_EQ(row->controller(), ai[i]) << "row " << i;
        EXPECT_EQ(row->rank->text.str(), "#" + std::to_string(i + 1));
        EXPECT_EQ(row->displayer->text.str(), ai[i]->ragdollName);
        EXPECT_EQ(row->score->text.str(), "0");
    }
    Wobbet::RankItem* mine = ranks->playerRankItem.get();
    EXPECT_TRUE(mine->gameObject()->activeSelf());
    EXPECT_EQ(mine->controller(), player);
    // Four AI fighters and the user make five. With every score at 0 the user is ranked last,
    // although it was spawned first; the next test shows that it leads a tie once it has scored.
    EXPECT_EQ(mine->rank->text.str(), "#5");
    EXPECT_TRUE(mine->outline()->enabled());
    EXPECT_FALSE(ranks->rankItems[0]->outline()->enabled());
    for (auto* f : Fighters()) EXPECT_FALSE(CrownShown(f)) << f->ragdollName;
}

TEST_F(MatchFixture, TheLeaderWearsTheCrownOnceItScoredAndTheUserJoinsTheRowsWithItsFirstKill) {
    BuildMatch(4);
    // The victim had 0 points, so ai[2] gains 0 + 1 = 1 and becomes the only fighter with a
    // positive score.
    Kill(ai[0], ai[2]);
    // Kill already runs the frame of the death; this further one lets the rows and the crown catch
    // up with the new scores.
    Steps();
    auto* ranks = Wobbet::RankManager::instance.get();
    EXPECT_EQ(ranks->rankItems[0]->controller(), ai[2]);
    EXPECT_TRUE(CrownShown(ai[2]));
    EXPECT_EQ(ranks->rankItems[0]->score->text.str(), "1");
    // The dead fighter's row shows 0, however negative its score.
    EXPECT_EQ(ai[0]->score, -100);

    Kill(ai[1], player);
    Steps();
    // 1 point each: the user's fighter comes first in the match's order, so it leads the tie.
    EXPECT_EQ(ranks->rankItems[0]->controller(), player);
    EXPECT_EQ(ranks->rankItems[1]->controller(), ai[2]);
    EXPECT_TRUE(ranks->rankItems[0]->outline()->enabled());
    EXPECT_FALSE(ranks->rankItems[1]->outline()->enabled());
    // The user now has a place among the three rows, so its separate row is hidden rather than
    // showing it twice.
    EXPECT_FALSE(ranks->playerRankItem->gameObject()->activeSelf());
    EXPECT_TRUE(CrownShown(player));
    EXPECT_FALSE(CrownShown(ai[2]));
}

// One kill with its expected scores. A death costs the victim 100 points, so 7 becomes -93, while
// the killer gains the victim's score from before that, plus one: 8.
struct CreditCase {
    const char* name;
    int victimScore;
    // Dead means the attacker was killed earlier but its object still exists. Gone means its
    // object was destroyed while the victim still referred to it.
    enum { Live, None, Dead, Gone } attacker;
    int killerGain;  // -1: nobody credited
    int victimAfter;
};

class KillCredit : public MatchFixture, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(KillCredit, CreditsTheAttackerWithTheVictimsScorePlusOne) {
    const CreditCase& c = GetParam();
    BuildMatch(4);
    RagdollController* killer = ai[0];
    RagdollController* victim = ai[1];
    victim->score = c.victimScore;
    // This death names no attacker, so it adds no kill line and the single one expected later is
    // the victim's.
    if (c.attacker == CreditCase::Dead) Kill(killer);
    // Read after the killer's own death, so its 100 point loss is left out of the gain: a dead
    // killer goes from -100 to -97 for a victim with 2 points.
    const int before = killer->score;
    if (c.attacker == CreditCase::Gone) {
        victim->attacker = killer;
        // The victim keeps its reference across the destruction, and the frame after this lets the
        // object really go. The reference must then read as no attacker.
        engine::Object::Destroy(killer->gameObject());
        Steps();
    }
    // The attacker is set in the same frame as the death, so no game logic can change it in
    // between. Gone sets nothing here and relies on the stale reference from above.
    During([&] {
        if (c.attacker == CreditCase::Live || c.attacker == CreditCase::Dead) victim->attacker = killer;
        if (c.attacker == CreditCase::None) victim->attacker = nullptr;
        victim->ExternalDeath();
    });
    EXPECT_EQ(victim->score, c.victimAfter);
    const auto kills = TraceOf("kill");
    if (c.killerGain < 0) {
        EXPECT_TRUE(kills.empty());
        // A destroyed killer must not be read through its raw pointer, so its score is only
        // compared while the object exists.
        if (c.attacker != CreditCase::Gone) {
            EXPECT_EQ(killer->score, before);
        }
        return;
    }
    EXPECT_EQ(killer->score, before + c.killerGain);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0]["points"], c.killerGain);
    EXPECT_EQ(kills[0]["killerId"], killer->fighterId());
    EXPECT_EQ(kills[0]["victimId"], victim->fighterId());
    // The fighter traced its death first.
    auto deaths = TraceOf("death");
    // A dead attacker has left a death line of its own, so the victim's is looked for at the end
    // of the list.
    ASSERT_FALSE(deaths.empty());
    EXPECT_EQ(deaths.back()["id"], victim->fighterId());
}

INSTANTIATE_TEST_SUITE_P(Cases, KillCredit,
                         ::testing::Values(CreditCase{"ScoreZeroGivesOne", 0, CreditCase::Live, 1, -100},
                                           CreditCase{"ScoreSevenGivesEight", 7, CreditCase::Live, 8, -93},
                                           CreditCase{"NoAttackerCreditsNobody", 7, CreditCase::None, -1, -93},
                                           CreditCase{"ADeadAttackerStillCounts", 2, CreditCase::Dead, 3, -98},
                                           CreditCase{"AnAttackerThatIsGoneCountsAsNone", 0, CreditCase::Gone, -1,
                                                      -100}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(MatchFixture, TheLastOrdinaryDeathDropsTheBossAndFreezesTheArenaForTwoRealSeconds) {
    BuildMatch(3);
    // Stops one short of the end: with three AI fighters, two die here and no boss may appear yet.
    for (size_t i = 0; i + 1 < ai.size(); ++i) Kill(ai[i]);
    EXPECT_EQ(gm->spawnedBoss(), nullptr);
    const double t0 = Now();
    Kill(ai.back());
    Wobbet::EnemyController* boss = gm->spawnedBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->isBoss);
    // 5 units above a point of the first waypoint (radius 0: the point is its centre).
    const Vector3 at = boss->transform()->position();
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 5, 1e-4);
    EXPECT_NEAR(at.z, 0, 1e-4);
    EXPECT_EQ(gm->ragdolls.back().get(), boss);
    // The user, three AI fighters and the boss, added last. The dead ones stay in the list.
    EXPECT_EQ(gm->ragdolls.size(), 5u);
    const auto bossLines = TraceOf("boss");
    ASSERT_EQ(bossLines.size(), 1u);
    EXPECT_EQ(bossLines[0]["id"], boss->fighterId());
    EXPECT_EQ(bossLines[0]["name"], boss->ragdollName);
    EXPECT_NE(std::find(gm->ragdollNames.begin(), gm->ragdollNames.end(), boss->ragdollName), gm->ragdollNames.end());
    EXPECT_TRUE(TraceOf("match").empty()) << "the boss drop is never a victory";

    EXPECT_EQ(engine::Time::timeScale.value(), 0.0f);
    EXPECT_TRUE(hud->bossAlert->activeSelf());
    EXPECT_EQ(Sounds("Warning"), 1);
    // The boss hangs in the air while the arena is frozen.
    while (Now() < t0 + 1.95) Steps();
    EXPECT_EQ(engine::Time::timeScale.value(), 0.0f);
    EXPECT_TRUE(hud->bossAlert->activeSelf());
    EXPECT_NEAR(boss->transform()->position().y, 5, 1e-4);
    while (Now() < t0 + 2.0 - 1e-9) Steps();
    // The boss dropped one 0.02 s frame after t0 was read, so two full seconds end at t0 + 2.02,
    // the frame added here. The 1e-9 in the loop above absorbs rounding in the summed frame times.
    Steps();
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
    EXPECT_FALSE(hud->bossAlert->activeSelf());
    Seconds(0.5);
    EXPECT_LT(boss->transform()->position().y, 5.0f) << "play resumed: the boss falls";
}

TEST_F(MatchFixture, TheUserDyingInTheBossFightIsADefeat) {
    BuildMatch(3);
    DropBoss();
    // Outlasts the two-second freeze after the boss drop, so the user dies while game time runs
    // normally.
    Seconds(2.2);
    Kill(player);
    const auto m = TraceOf("match");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]["result"], "defeat");
    // The results screen opens two seconds after the deciding death; the extra 0.1 s leaves a few
    // frames to spare.
    Seconds(2.1);
    EXPECT_TRUE(results->gameOver->activeSelf());
    EXPECT_EQ(Sounds("Lose"), 1);
    EXPECT_TRUE(results->gameOverGroup[0]->activeSelf());
    EXPECT_FALSE(results->victoryGroup[0]->activeSelf());
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
}

TEST_F(MatchFixture, TheBossDyingIsAVictoryZoomingToFiveDegreesAndResultsTwoSecondsLater) {
    BuildMatch(3);
    Wobbet::EnemyController* boss = DropBoss();
    ASSERT_NE(boss, nullptr);
    Seconds(2.2);
    // The zoom is judged against the camera's own starting angle, so the test does not depend on
    // the default value.
    const float fov0 = camera->fieldOfView;
    Kill(boss);
    const double t0 = Now();
    const auto m = TraceOf("match");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]["result"], "victory");
    // A 1 s pause (scaled time), then 1 s of zoom ending exactly on 5 degrees.
    while (Now() < t0 + 0.98) {
        Steps();
        EXPECT_EQ(camera->fieldOfView, fov0) << "at " << Now() - t0;
    }
    float last = fov0;
    bool panelBefore = false;
    while (Now() < t0 + 1.97) {
        Steps();
        // Allows equal values but no step back, so the zoom may hold for a frame but never widen
        // again.
        EXPECT_LE(camera->fieldOfView, last);
        last = camera->fieldOfView;
        // Remembers an opening on any frame of the zoom, which one look at the end would miss if
        // the panel had closed again.
        panelBefore = panelBefore || results->gameOver->activeSelf();
    }
    // At about 1.97 s the zoom must have begun but not ended, so a jump straight to 5 degrees
    // fails here.
    EXPECT_GT(camera->fieldOfView, 5.0f);
    EXPECT_LT(camera->fieldOfView, fov0);
    EXPECT_FALSE(panelBefore);
    while (Now() < t0 + 2.0 - 1e-9) Steps();
    Steps();
    // Exact equality is intended: the zoom has to finish on its end value and not merely come
    // close. The check a second later shows that it stays there.
    EXPECT_EQ(camera->fieldOfView, 5.0f);
    EXPECT_TRUE(results->gameOver->activeSelf());
    EXPECT_EQ(Sounds("Win"), 1);
    EXPECT_TRUE(results->victoryGroup[0]->activeSelf());
    EXPECT_FALSE(results->gameOverGroup[0]->activeSelf());
    Seconds(1);
    EXPECT_EQ(camera->fieldOfView, 5.0f);
    EXPECT_EQ(engine::Time::timeScale.value(), 1.0f);
}

TEST_F(MatchFixture, TwoDecidingDeathsInOneFrameEndTheMatchOnce) {
    BuildMatch(3);
    Wobbet::EnemyController* boss = DropBoss();
    Seconds(2.2);
    // Both deaths run in one action, the boss first. The first one decides the match, so the
    // user's death right after it must not turn the victory into a defeat.
    During([&] {
        boss->ExternalDeath();
        player->ExternalDeath();
    });
    Seconds(3);
    const auto m = TraceOf("match");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]["result"], "victory");
    EXPECT_EQ(Sounds("Win") + Sounds("Lose"), 1);
    // Openings are counted from the trace, because the panel's final state would look the same
    // after a second one.
    int opened = 0;
    for (auto& l : TraceOf("active"))
        if (l["object"] == "GameOverPanel" && l["value"] == true) ++opened;
    EXPECT_EQ(opened, 1);
}

TEST_F(MatchFixture, DeathsAfterTheEndStillScoreButChangeNothingElse) {
    BuildMatch(3);
    // The user's death ends the match at once. The killer still gains a point here and for each of
    // the two later victims, which takes it from 0 to 3.
    Kill(player, ai[0]);
    Kill(ai[1], ai[0]);
    EXPECT_EQ(TraceOf("match").size(), 1u);
    EXPECT_EQ(ai[0]->score, 2);
    EXPECT_EQ(gm->spawnedBoss(), nullptr);
    Kill(ai[2], ai[0]);
    EXPECT_EQ(ai[0]->score, 3);
    EXPECT_EQ(gm->spawnedBoss(), nullptr) << "no boss once the match is over";
    EXPECT_EQ(TraceOf("match").size(), 1u);
}

TEST_F(MatchFixture, EqualTopScoresPickTheEarlierFighterForThePodium) {
    BuildMatch(4);
    // Scores are set by hand to make a tie at the top. The user's death below names no attacker,
    // so it ends the match without changing either of them.
    ai[1]->score = 5;
    ai[3]->score = 5;
    Kill(player);
    // ai[1] was spawned before ai[3] and so stands earlier in the match's order, which settles the
    // tie.
    EXPECT_EQ(gm->winner(), ai[1]);
    EXPECT_EQ(TraceOf("match")[0]["winner"], ai[1]->ragdollName);
    EXPECT_EQ(results->dummyVictoryName->text.str(), "#1 " + ai[1]->ragdollName);
    EXPECT_EQ(results->dummyVictoryMesh->material()->color, ai[1]->ragdollColor);
}

TEST_F(MatchFixture, AiFightersGetDistinctNamesAndColoursTheUserKeepsItsOwn) {
    // The pools in BuildMatch hold 12 names and 10 colours, so nine AI fighters can be served
    // without a repeat.
    BuildMatch(9);
    std::set<std::string> names;
    // Colours go in as tuples of their channels, which have the ordering a set needs.
    std::set<std::tuple<float, float, float>> colours;
    for (auto* e : ai) {
        names.insert(e->ragdollName);
        colours.insert({e->ragdollColor.r, e->ragdollColor.g, e->ragdollColor.b});
        EXPECT_EQ(e->GetComponentInChildren<engine::SkinnedMeshRenderer>()->material()->color, e->ragdollColor);
        EXPECT_EQ(e->GetComponentInChildren<engine::Text>()->text.str(), e->ragdollName);
    }
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(colours.size(), 9u);
    EXPECT_EQ(player->ragdollColor, content::kPlayerColor);
}

TEST_F(MatchFixture, ShortPoolsStartOverWithAWarning) {
    Floor();
    Zone({0, 0, 0}, 1);
    std::vector<Wobbet::EnemyController*> enemies;
    for (int i = 0; i < 5; ++i)
        enemies.push_back(
            Spawn<Wobbet::EnemyController>(content::EnemyFighterPrefab(), {8.0f * static_cast<float>(i), 0, 0}));
    // The match is put together by hand because BuildMatch fills pools too long to run out.
    auto* manager = engine::GameObject::Create("GameManager")->AddComponent<Wobbet::GameManager>();
    manager->ragdollNames = {"Ann", "Bob"};
    manager->ragdollColors = {};
    Steps();
    // A multiset keeps repeated names, so they can be counted. Five fighters sharing two names
    // split three to two, which is why each must occur at least twice.
    std::multiset<std::string> names;
    for (auto* e : enemies) names.insert(e->ragdollName);
    EXPECT_EQ(names.count("Ann") + names.count("Bob"), 5u);
    EXPECT_GE(names.count("Ann"), 2u);
    EXPECT_GE(names.count("Bob"), 2u);
    // With no colours to hand out at all, fighters fall back to white.
    EXPECT_EQ(enemies[0]->ragdollColor, engine::Color::white());
    EXPECT_TRUE(
        std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find("fewer") != std::string::npos; }));
}
