// Couch play: people joining a match, kill credit between people, the boss drop when only people
// are left, how a match with several people ends, and a script's person events.
#include <algorithm>
#include <tuple>

#include "content/prefabs/ArenaHud.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Wobbet/CameraController.h"
#include "game/Wobbet/Couch.h"
#include "game/Wobbet/RankItem.h"
#include "tests/game/Match/MatchFixture.h"

using namespace match_test;
using Wobbet::Couch;
using Wobbet::RagdollController;

namespace {

class CouchFixture : public MatchFixture {
protected:
    /// A match of the user and four AI fighters, with `people` - 1 more people joined on pads
    /// 7, 8, 9 (each takes over the next AI fighter in the match's order).
    void BuildTogether(int people, int enemies = 4) {
        BuildMatch(enemies);
        During([&] {
            for (int k = 1; k < people; ++k) ASSERT_TRUE(Couch::Join(k, 6 + k));
        });
    }
    std::vector<engine::Json> Matches() const { return TraceOf("match"); }
};

}  // namespace

TEST_F(CouchFixture, AJoiningPersonTakesOverTheFirstAiFighterInTheirOwnNameAndColour) {
    BuildTogether(3);
    EXPECT_EQ(Couch::Fighter(1), ai[0]);
    EXPECT_EQ(Couch::Fighter(2), ai[1]);
    EXPECT_EQ(ai[0]->ragdollName, "P2");
    EXPECT_EQ(ai[1]->ragdollName, "P3");
    EXPECT_EQ(ai[0]->ragdollColor.b, Couch::ColorOf(1).b);
    EXPECT_EQ(player->ragdollName, "Player");
    EXPECT_EQ(Couch::PersonOf(player), 0);
    EXPECT_EQ(Couch::PersonOf(ai[1]), 2);
    EXPECT_EQ(Couch::PersonOf(ai[2]), -1);
    const auto joins = TraceOf("join");
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(joins[0]["player"], 1);
    EXPECT_EQ(joins[0]["name"], "P2");
    EXPECT_EQ(joins[0]["id"], ai[0]->fighterId());
    EXPECT_EQ(joins[0]["pad"], 7);
    // A seat and a pad are taken once.
    EXPECT_FALSE(Couch::Join(1, 11));
    // The pad of a person is never the user's.
    engine::InputSystem* in = engine_->GetSystem<engine::InputSystem>();
    in->PushPadConnected(7, "Pad", false);
    in->PushPadConnected(3, "Pad", false);
    Steps();
    EXPECT_EQ(in->userPad(), 7);
    EXPECT_EQ(Couch::UserPad(*in), 3);
}

TEST_F(CouchFixture, OnePersonKnockingOutAnotherIsCreditedAndTopsTheBoardWhileTheMatchGoesOn) {
    BuildTogether(2);
    Kill(player, ai[0]);
    EXPECT_EQ(ai[0]->killed, 1);
    EXPECT_EQ(ai[0]->score, 1);
    EXPECT_EQ(player->score, -100);
    const auto kills = TraceOf("kill");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0]["killer"], "P2");
    EXPECT_EQ(kills[0]["killerPlayer"], 1);
    EXPECT_EQ(kills[0]["victimPlayer"], 0);
    EXPECT_TRUE(Matches().empty()) << "P2 still plays: the user is out, not the match";
    Steps();
    auto* ranks = Wobbet::RankManager::instance.get();
    EXPECT_EQ(ranks->rankItems[0]->controller(), ai[0]);
    EXPECT_EQ(ranks->rankItems[0]->displayer->text.str(), "P2");
    // The AI still swings and the hazards still roll while a person lives.
    EXPECT_TRUE(Couch::AnyPersonAlive());
    Kill(ai[0], ai[1]);
    EXPECT_FALSE(Couch::AnyPersonAlive());
}

TEST_F(CouchFixture, TheBossDropsWhenOnlyPeopleAreLeft) {
    BuildTogether(2);
    Kill(ai[1]);
    Kill(ai[2], player);
    EXPECT_EQ(gm->spawnedBoss(), nullptr);
    Kill(ai[3], ai[0]);
    ASSERT_NE(gm->spawnedBoss(), nullptr);
    EXPECT_EQ(engine::Time::timeScale.value(), 0.0f);
    EXPECT_TRUE(hud->bossAlert->activeSelf());
    EXPECT_TRUE(Matches().empty());
}

struct EndCase {
    const char* name;
    bool userDiesFirst;  ///< the user falls before the boss does
    bool p2DiesFirst;    ///< P2 falls before the boss does
    bool p2KillsUserAfter;
    const char* result;  ///< "" when the match goes on
    const char* winner;  ///< "" on a defeat (the top scorer, an AI fighter here)
    int winnerPlayer;
};

class CouchEnd : public CouchFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CouchEnd, EndsAsTheRulesForSeveralPeopleSay) {
    const EndCase c = GetParam();
    BuildTogether(2);
    // The user leads on kills, so a survivor's win is not the top score's.
    Kill(ai[1], player);
    Kill(ai[2], player);
    if (c.userDiesFirst) Kill(player);
    if (c.p2DiesFirst) Kill(ai[0]);
    Kill(ai[3]);
    Wobbet::EnemyController* boss = gm->spawnedBoss();
    if (!c.userDiesFirst || !c.p2DiesFirst) {
        ASSERT_NE(boss, nullptr);
        Steps();
        Freeze(boss);
        Seconds(2.2);
        Kill(boss);
    }
    if (c.p2KillsUserAfter) Kill(player, ai[0]);
    const auto m = Matches();
    if (*c.result == '\0') {
        EXPECT_TRUE(m.empty());
        return;
    }
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]["result"], c.result);
    if (*c.winner != '\0') {
        EXPECT_EQ(m[0]["winner"], c.winner);
    }
    EXPECT_EQ(m[0]["player"], c.winnerPlayer);
    if (std::string(c.result) == "victory") {
        EXPECT_EQ(gm->winner()->ragdollName, c.winner);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CouchEnd,
                         ::testing::Values(EndCase{"BossDownTwoPeopleLeftPlaysOn", false, false, false, "", "", 0},
                                           EndCase{"LastPersonStandingWins", false, false, true, "victory", "P2", 1},
                                           EndCase{"TheOnlyPersonLeftWinsWhenTheBossFalls", true, false, false,
                                                   "victory", "P2", 1},
                                           EndCase{"EveryPersonDeadIsADefeat", true, true, false, "defeat", "", -1}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(CouchFixture, NobodyJoiningKeepsTheOnePersonRules) {
    BuildMatch(3);
    Kill(player, ai[0]);
    const auto m = Matches();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]["result"], "defeat");
    EXPECT_FALSE(m[0].contains("player"));
    EXPECT_FALSE(TraceOf("kill")[0].contains("killerPlayer"));
}

TEST(CouchScript, APersonsEventsDriveTheirOwnPad) {
    const auto s = engine::InputScript::Parse(
        R"({"events":[{"t":0,"joystick":{"x":0.5,"y":-1},"player":2},{"t":0,"click":{"x":1,"y":2},"player":1},
            {"t":0,"joystick":{"name":"Player","x":1,"y":0},"player":0}]})",
        "s.json");
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].player, 2);
    EXPECT_EQ(s.events[1].player, 1);
    EXPECT_EQ(s.events[2].player, 0);
    for (const char* bad : {R"({"events":[{"t":0,"key":{"code":"A","phase":"down"},"player":1}]})",
                            R"({"events":[{"t":0,"click":{"x":1,"y":2},"player":4}]})",
                            R"({"events":[{"t":0,"click":{"x":1,"y":2},"player":0.5}]})"})
        EXPECT_THROW(engine::InputScript::Parse(bad, "s.json"), engine::DataError) << bad;
}

TEST_F(CouchFixture, EnterJoinsOnTheArrowsOnlyWhileJoiningIsOpen) {
    BuildMatch(4);
    engine::InputSystem* in = engine_->GetSystem<engine::InputSystem>();
    in->PushKey(engine::KeyCode::Return, true);
    During([] { Couch::Poll(); });
    EXPECT_FALSE(Couch::anyJoined()) << "closed before the intro";
    in->PushKey(engine::KeyCode::Return, false);
    Steps();
    During([] { Couch::OpenJoin(); });
    in->PushKey(engine::KeyCode::Return, true);
    During([] { Couch::Poll(); });
    ASSERT_TRUE(Couch::joined(1));
    EXPECT_EQ(Couch::padOf(1), Couch::kArrowKeys);
    EXPECT_EQ(Couch::Fighter(1), ai[0]);
    in->PushKey(engine::KeyCode::Return, false);
    in->PushKey(engine::KeyCode::LeftArrow, true);
    Steps();
    EXPECT_EQ(Couch::Stick(1).x, -1.0f);
    // A second Enter joins nobody: set 2 is taken.
    in->PushKey(engine::KeyCode::Return, true);
    During([] { Couch::Poll(); });
    EXPECT_FALSE(Couch::joined(2));
    // The window shuts 3 real seconds after the intro.
    During([] { Couch::CloseJoinSoon(); });
    Seconds(3.1);
    EXPECT_FALSE(Couch::joinOpen());
}

TEST_F(CouchFixture, APersonWhosePadWentAwayStandsIdleUntilAFreePadPressesA) {
    BuildTogether(2);
    engine::InputSystem* in = engine_->GetSystem<engine::InputSystem>();
    in->PushPadAxis(7, engine::PadAxis::LeftX, 1.0f);
    Steps();
    EXPECT_GT(Couch::Stick(1).x, 0.9f);
    in->PushPadRemoved(7);
    Steps();
    EXPECT_EQ(Couch::Stick(1).x, 0.0f);
    // The pad the user opened the arena with is never taken over.
    in->PushPadConnected(3, "Pad", false);
    in->ClaimUserPad(3);
    in->PushPadButton(3, engine::PadButton::A, true);
    During([] { Couch::Poll(); });
    EXPECT_EQ(Couch::padOf(1), 7);
    // Plugged in again under a new id: its A (after joining closed) makes it P2's pad again.
    in->PushPadButton(12, engine::PadButton::A, true);
    During([] { Couch::Poll(); });
    EXPECT_EQ(Couch::padOf(1), 12);
    EXPECT_FALSE(Couch::joined(2)) << "no one joins while joining is closed";
}

namespace {

/// Who opened the arena, what is plugged in, and what is pressed while joining is open.
struct JoinCase {
    const char* name;
    int claimed;            ///< the pad that pressed ARENA (-1: keys, mouse or touch)
    std::vector<int> pads;  ///< the pads plugged in
    int padPressingA;       ///< -1: none
    engine::KeyCode key;    ///< None: none
    int joinsOn;            ///< P2's pad afterwards (-1: nobody joins)
};

class CouchJoin : public CouchFixture, public ::testing::WithParamInterface<JoinCase> {};

}  // namespace

TEST_P(CouchJoin, JoinsOnAnUnusedPadOrKeyboardSet) {
    const JoinCase c = GetParam();
    BuildMatch(4);
    engine::InputSystem* in = engine_->GetSystem<engine::InputSystem>();
    for (int id : c.pads) in->PushPadConnected(id, "Pad", false);
    in->ClaimUserPad(c.claimed);
    Steps();
    During([] { Couch::OpenJoin(); });
    if (c.padPressingA >= 0) in->PushPadButton(c.padPressingA, engine::PadButton::A, true);
    if (c.key != engine::KeyCode::None) in->PushKey(c.key, true);
    During([] { Couch::Poll(); });
    EXPECT_EQ(Couch::padOf(1), c.joinsOn);
    EXPECT_FALSE(Couch::joined(2)) << "one press, one person";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CouchJoin,
    ::testing::Values(JoinCase{"APadBesideTheUsersPad", 3, {3, 5}, 5, engine::KeyCode::None, 5},
                      JoinCase{"NotTheUsersOwnPad", 3, {3, 5}, 3, engine::KeyCode::None, -1},
                      JoinCase{"ALonePadWhenTheUserOpenedWithTheKeys", -1, {5}, 5, engine::KeyCode::None, 5},
                      JoinCase{"SpaceWhileTheUserPlaysOnAPad", 3, {3}, -1, engine::KeyCode::Space, Couch::kKeySet1},
                      JoinCase{"SpaceIsTheUsersSwingOnTheKeys", -1, {5}, -1, engine::KeyCode::Space, -1},
                      JoinCase{"SpaceIsTheUsersOnceTheirPadWentAway", 3, {}, -1, engine::KeyCode::Space, -1},
                      JoinCase{"EnterOnTheKeys", -1, {}, -1, engine::KeyCode::Return, Couch::kArrowKeys},
                      JoinCase{"EnterWhileTheUserPlaysOnAPad", 3, {3}, -1, engine::KeyCode::Return, Couch::kArrowKeys}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(CouchFixture, ThePersonOnKeyboardSet1HasTheKeysTheMouseTheStickAndTheHitButton) {
    BuildMatch(4);
    content::BuildArenaJoystick();
    engine::InputSystem* in = engine_->GetSystem<engine::InputSystem>();
    in->PushPadConnected(3, "Pad", false);
    in->ClaimUserPad(3);
    Steps();
    EXPECT_FALSE(Couch::KeysAreSomeoneElses());
    During([] { Couch::OpenJoin(); });
    in->PushKey(engine::KeyCode::Space, true);
    // The Space that joins is no swing of the user's.
    During([] {
        EXPECT_TRUE(Couch::KeysAreSomeoneElses());
        Couch::Poll();
    });
    in->PushKey(engine::KeyCode::Space, false);
    ASSERT_EQ(Couch::padOf(1), Couch::kKeySet1);
    ASSERT_EQ(Couch::Fighter(1), ai[0]);
    // W, A, S, D walk P2 and not the user, who walks with the pad's stick.
    in->PushKey(engine::KeyCode::D, true);
    in->PushPadAxis(3, engine::PadAxis::LeftY, 1.0f);
    Steps();
    EXPECT_EQ(Couch::Stick(1).x, 1.0f);
    EXPECT_EQ(Wobbet::PlayerController::ReadStick().x, 0.0f);
    EXPECT_GT(Wobbet::PlayerController::ReadStick().y, 0.9f);
    // Alone on set 1, the arrows still walk with it; the Enter of set 2 takes them.
    in->PushKey(engine::KeyCode::D, false);
    in->PushKey(engine::KeyCode::LeftArrow, true);
    Steps();
    EXPECT_EQ(Couch::Stick(1).x, -1.0f);
    in->PushKey(engine::KeyCode::Return, true);
    During([] { Couch::Poll(); });
    ASSERT_EQ(Couch::padOf(2), Couch::kArrowKeys);
    Steps();
    EXPECT_EQ(Couch::Stick(1).x, 0.0f);
    EXPECT_EQ(Couch::Stick(2).x, -1.0f);
    // Space, a click and the HIT button swing P2; Enter swings P3.
    in->PushKey(engine::KeyCode::Return, false);
    in->PushKey(engine::KeyCode::Space, true);
    During([] { EXPECT_TRUE(Couch::SwingDown(1)); });
    in->PushKey(engine::KeyCode::Space, false);
    During([] { EXPECT_FALSE(Couch::SwingDown(1)); });
    hud->Attack();
    During([] { EXPECT_TRUE(Couch::SwingDown(1)); });
    in->PushKey(engine::KeyCode::Return, true);
    During([] {
        EXPECT_TRUE(Couch::SwingDown(2));
        EXPECT_FALSE(Couch::SwingDown(1));
    });
}

TEST_F(CouchFixture, AloneTheArrowsAndSpaceStayTheUsers) {
    BuildMatch(4);
    content::BuildArenaJoystick();
    engine::InputSystem* in = engine_->GetSystem<engine::InputSystem>();
    Steps();
    During([] { Couch::OpenJoin(); });
    in->PushKey(engine::KeyCode::UpArrow, true);
    in->PushKey(engine::KeyCode::Space, true);
    During([] { Couch::Poll(); });
    EXPECT_FALSE(Couch::anyJoined());
    EXPECT_FALSE(Couch::KeysAreSomeoneElses());
    EXPECT_EQ(Wobbet::PlayerController::ReadStick().y, 1.0f);
}

TEST_F(CouchFixture, TheBoardHasARowForEveryPersonAndTheHudTheirTallies) {
    // P2..P4 on the first three AI fighters; the other three lead the board.
    BuildTogether(4, 6);
    auto* ranks = Wobbet::RankManager::instance.get();
    During([&] {
        for (int i = 3; i < 6; ++i) ai[static_cast<size_t>(i)]->score = 8 - i;
        gm->CalculateRank();
    });
    Kill(player, ai[1]);  // P3 scores one
    auto rows = [&] {
        std::vector<std::string> top, below;
        for (auto& r : ranks->rankItems) top.push_back(r->displayer->text.str());
        for (auto& r : ranks->personRankItems)
            if (r && r->gameObject()->activeSelf()) below.push_back(r->displayer->text.str() + r->rank->text.str());
        return std::make_pair(top, below);
    };
    auto [top, below] = rows();
    for (const std::string& name : top) EXPECT_TRUE(name.size() > 2 && name != "Player") << "the AI lead: " << name;
    std::sort(below.begin(), below.end());
    EXPECT_EQ(below, (std::vector<std::string>{"P2#5", "P3#4", "P4#6"}));
    EXPECT_TRUE(ranks->playerRankItem->gameObject()->activeSelf());
    // The rows below the leaders go down in place order, the user's (last, #7) among them.
    std::vector<std::pair<float, std::string>> byHeight;
    for (auto& r : ranks->personRankItems)
        byHeight.emplace_back(-static_cast<engine::RectTransform*>(r->transform())->anchoredPosition().y,
                              r->rank->text.str());
    byHeight.emplace_back(
        -static_cast<engine::RectTransform*>(ranks->playerRankItem->transform())->anchoredPosition().y,
        ranks->playerRankItem->rank->text.str());
    std::sort(byHeight.begin(), byHeight.end());
    std::vector<std::string> places;
    for (auto& [y, place] : byHeight) places.push_back(place);
    EXPECT_EQ(places, (std::vector<std::string>{"#4", "#5", "#6", "#7"}));
    // A person among the leaders has no second row.
    During([&] {
        ai[0]->score = 10;
        gm->CalculateRank();
    });
    std::tie(top, below) = rows();
    EXPECT_EQ(top[0], "P2");
    EXPECT_EQ(below.size(), 2u);
    // Each person's kill tally, in their colour.
    std::vector<std::string> tallies;
    for (engine::Transform* child : hud->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->name != "PersonTally" || !go->activeSelf()) continue;
        auto* name = go->transform()->Find("Name")->gameObject()->GetComponent<engine::Text>();
        auto* kills = go->transform()->Find("Kills")->gameObject()->GetComponent<engine::Text>();
        tallies.push_back(name->text.str() + "=" + kills->text.str());
        if (name->text.str() == "P3") {
            EXPECT_EQ(name->color.r, Couch::ColorOf(2).r);
        }
    }
    EXPECT_EQ(tallies, (std::vector<std::string>{"P2=0", "P3=1", "P4=0"}));
}

TEST_F(CouchFixture, TheSharedCameraKeepsEveryLivingPersonInViewAndPullsBackAsTheySpread) {
    BuildMatch(4);
    // The levels' rig: the camera a child of the rig that follows.
    auto* rig = engine::GameObject::Create("CameraRig");
    const engine::Vector3 user = player->transform()->position();
    rig->transform()->SetPosition(user + engine::Vector3(0, 19.0f, -14.0f));
    rig->transform()->LookAt(user);
    auto* cam = engine::GameObject::Create("RigCamera", rig->transform())->AddComponent<engine::Camera>();
    cam->fieldOfView = 50;
    auto* follow = rig->AddComponent<Wobbet::CameraController>();
    follow->target = player->transform();
    Steps();
    const float alone = (rig->transform()->position() - user).magnitude();
    auto inView = [&](Wobbet::RagdollController* f) {
        const engine::Vector3 v = cam->WorldToViewportPoint(f->transform()->position());
        return v.z > 0 && v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f;
    };
    // Two people 40 apart up the screen and 8 across: both in the picture, from farther back.
    During([] { ASSERT_TRUE(Couch::Join(1, 7)); });
    Seconds(4);
    EXPECT_TRUE(inView(player));
    EXPECT_TRUE(inView(ai[0]));
    const engine::Vector3 middle = (user + ai[0]->transform()->position()) * 0.5f;
    EXPECT_GT((rig->transform()->position() - middle).magnitude(), alone * 1.5f);
    EXPECT_FALSE(inView(ai[3])) << "an AI fighter far off is no reason to pull back";
    // The user out: it closes in on the person still playing.
    Kill(player, ai[0]);
    Seconds(4);
    EXPECT_TRUE(inView(ai[0]));
    EXPECT_NEAR((rig->transform()->position() - ai[0]->transform()->position()).magnitude(), alone, 0.5f);
}

TEST_F(CouchFixture, TheResultsNameTheWinningPersonAndShowEveryPersonsPlaceInTheirColour) {
    BuildTogether(3);
    // The ring under P2's fighter wears P2's colour.
    auto* ring = ai[0]->identity->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->material()->color.b, Couch::ColorOf(1).b);
    Kill(ai[2]);
    Kill(ai[3]);
    Wobbet::EnemyController* boss = gm->spawnedBoss();
    ASSERT_NE(boss, nullptr);
    Steps();
    Freeze(boss);
    Seconds(2.2);
    Kill(boss, ai[0]);
    Kill(ai[1], ai[0]);
    Kill(player, ai[0]);
    Seconds(Wobbet::GameManager::resultsDelay + 0.5);
    EXPECT_EQ(results->victoryTitle->text.str(), "P2 WINS!");
    EXPECT_EQ(results->dummyVictoryName->text.str(), "#1 P2");
    EXPECT_EQ(results->dummyVictoryKills->text.str(), "3 kills");
    bool sawP3 = false, sawUser = false;
    for (size_t i = 0; i < results->scoresResult.size(); ++i) {
        engine::Text* line = results->scoresResult[i].get();
        if (line->text.str() == "P3") {
            sawP3 = true;
            EXPECT_EQ(line->color.r, Couch::ColorOf(2).r);
            EXPECT_EQ(results->ranksResult[i]->color.r, Couch::ColorOf(2).r);
        }
        if (line->text.str() == "Player") {
            sawUser = true;
            EXPECT_EQ(line->color.b, results->playerHighlight.b);
        }
    }
    EXPECT_TRUE(sawP3 && sawUser);
}
