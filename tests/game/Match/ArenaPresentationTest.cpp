// What the arena shows at a glance: the user's colour kept for the user, name labels that read
// from the arena camera, a compact see-through leaderboard, outlined kill tallies, the kills on
// the results screen, and each level's own music.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/levels/LevelBuilder.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Tamsel/Audio/Audio.h"
#include "game/Wobbet/RankItem.h"
#include "tests/game/Match/MatchFixture.h"

using namespace match_test;

namespace {

/// CIE L*a*b* (D65) of an sRGB colour.
struct Lab {
    double L, a, b;
};
Lab ToLab(engine::Color c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double r = lin(c.r), g = lin(c.g), b = lin(c.b);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
/// ΔE*76: the distance of two colours in L*a*b*.
double DeltaE(engine::Color p, engine::Color q) {
    const Lab a = ToLab(p), b = ToLab(q);
    return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

class ArenaLevelScreen : public MatchFixture {
protected:
    void Load(const std::string& name) {
        content::levels::RegisterArenaLevels(*engine_);
        engine_->LoadSceneNow(name);
        Steps();
    }
};

}  // namespace

TEST(ArenaColours, DeltaEMatchesKnownValues) {
    // Reference pairs: white and black are 100 apart; a colour is 0 from itself.
    EXPECT_NEAR(DeltaE({1, 1, 1, 1}, {0, 0, 0, 1}), 100.0, 0.01);
    EXPECT_NEAR(DeltaE(content::kPlayerColor, content::kPlayerColor), 0.0, 1e-9);
    // sRGB pure red is L 53.24, a 80.09, b 67.20.
    const Lab red = ToLab({1, 0, 0, 1});
    EXPECT_NEAR(red.L, 53.24, 0.05);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
}

TEST_F(ArenaLevelScreen, NoLevelDressesAnAiFighterInTheUsersColour) {
    for (int n = 0; n < content::levels::kLevelCount; ++n) {
        const std::string scene = "Game_" + std::to_string(n);
        const content::levels::Level level = content::levels::LoadLevel(scene);
        ASSERT_FALSE(level.colors.empty()) << scene;
        for (size_t i = 0; i < level.colors.size(); ++i)
            EXPECT_GE(DeltaE(level.colors[i], content::kPlayerColor), 25.0)
                << scene << " colors[" << i << "] is too close to the user's colour";
    }
}

TEST_F(ArenaLevelScreen, NameLabelsStandAtLeast24PixelsTallAt1080By1920AndAreOutlined) {
    engine::Screen::SetSize(1080, 1920);
    Load("Game_0");
    Seconds(1.5);  // past the intro
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* user = Wobbet::PlayerController::instance.get();
    ASSERT_NE(user, nullptr);
    // The capital H's ink height as a share of the font size (its baked quad less the padding
    // round the ink).
    const float cap = [] {
        const auto& g = engine::Font::DefaultBold()->GetGlyph(U'H');
        return (g.y1 - g.y0 - 2 * engine::Font::kSpread) / engine::Font::kBaseSize;
    }();
    int labels = 0;
    for (auto* e : engine::FindObjectsOfType<Wobbet::EnemyController>()) {
        engine::Transform* nameTf = e->transform()->Find("Label/Name");
        ASSERT_NE(nameTf, nullptr);
        auto* text = nameTf->gameObject()->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(text->text.str().empty());
        auto* outline = nameTf->gameObject()->GetComponent<engine::Outline>();
        ASSERT_NE(outline, nullptr) << e->ragdollName;
        EXPECT_GE(outline->effectColor.a, 0.6f);
        // The capitals' height in the world, seen at the user's distance from the camera.
        const float world = text->fontSize * cap * nameTf->lossyScale().y;
        const engine::Vector3 at = user->transform()->position() + engine::Vector3(0, 1.6f, 0);
        const engine::Vector3 up = cam->transform()->up() * (world * 0.5f);
        const float px = (cam->WorldToScreenPoint(at + up) - cam->WorldToScreenPoint(at - up)).magnitude();
        EXPECT_GE(px, 24.0f) << e->ragdollName << "'s label";
        if (labels == 0) std::printf("label capitals: %.1f px at 1080 x 1920\n", px);
        ++labels;
    }
    EXPECT_GT(labels, 0);
}

TEST_F(ArenaLevelScreen, TheLeaderboardIsCompactAndSeeThroughAndTheKillTalliesAreOutlined) {
    Load("Game_3");
    Steps(2);
    std::vector<Wobbet::RankItem*> rows = engine::FindObjectsOfType<Wobbet::RankItem>(true);
    ASSERT_EQ(rows.size(), 4u);  // three leading rows and the user's
    float area = 0;
    for (auto* row : rows) {
        auto* rt = static_cast<engine::RectTransform*>(row->transform());
        area += rt->sizeDelta().x * rt->sizeDelta().y;
        if (!row->gameObject()->activeInHierarchy()) continue;
        ASSERT_NE(row->render(), nullptr);
        EXPECT_LE(row->render()->color.a, 0.7f) << "row of " << row->controller()->ragdollName;
        // Every text on a see-through row is outlined.
        for (auto* t : {row->rank.get(), row->displayer.get(), row->score.get()})
            EXPECT_NE(t->gameObject()->GetComponent<engine::Outline>(), nullptr);
    }
    // All four rows together cover under 4 % of the 1080 x 1920 reference screen.
    EXPECT_LT(area, 0.04f * 1080 * 1920);

    // The HUD's skulls and the labels' pips, lit or not, carry a dark outline.
    auto* ui = Wobbet::UI::instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->scores.size(), 10u);
    auto dark = [](const engine::Outline* o) {
        return o != nullptr && o->effectColor.a >= 0.6f && o->effectColor.r + o->effectColor.g + o->effectColor.b < 1;
    };
    for (auto& lit : ui->scores) {
        EXPECT_TRUE(dark(lit->gameObject()->GetComponent<engine::Outline>()));
        EXPECT_TRUE(dark(lit->transform()->parent()->gameObject()->GetComponent<engine::Outline>()));
    }
    for (auto* e : engine::FindObjectsOfType<Wobbet::EnemyController>())
        for (auto& pip : e->scores) EXPECT_TRUE(dark(pip->gameObject()->GetComponent<engine::Outline>()));
}

TEST_F(MatchFixture, TheResultsShowEveryFightersKillsBesideItsLineAndOnThePodium) {
    BuildMatch(4);
    ai[0]->score = 9;
    ai[0]->killed = 3;
    ai[1]->score = 4;
    ai[1]->killed = 1;
    player->score = 2;
    player->killed = 2;
    During([&] { results->LoadScoreResult(); });
    ASSERT_GE(results->killsResult.size(), results->scoresResult.size());
    EXPECT_EQ(results->dummyVictoryKills->text.str(), "3 kills");
    // The names stay as they were; the kills stand beside them.
    EXPECT_EQ(results->scoresResult[0]->text.str(), ai[1]->ragdollName);
    EXPECT_EQ(results->killsResult[0]->text.str(), "1 kill");
    EXPECT_EQ(results->scoresResult[1]->text.str(), "Player");
    EXPECT_EQ(results->killsResult[1]->text.str(), "2 kills");
    EXPECT_EQ(results->killsResult[1]->color, results->playerHighlight);
    EXPECT_NE(results->killsResult[0]->color, results->playerHighlight);
    EXPECT_EQ(results->killsResult[2]->text.str(), "0 kills");
    EXPECT_EQ(Wobbet::UIGameOver::KillsText(-2), "0 kills");
}

TEST_F(MatchFixture, EachArenaLevelPlaysItsOwnTrackUnderTheMusicToggleAndHomesTrackReturns) {
    content::RegisterContent(*engine_);
    struct Case {
        bool musicOn;
    };
    for (Case c : {Case{true}, Case{false}}) {
        trace.clear();
        Tamsel::Audio::instance()->ChangeMusic(c.musicOn);
        engine_->LoadSceneNow("Game_5");
        Steps(3);
        auto music = TraceOf("sound");
        ASSERT_FALSE(music.empty());
        EXPECT_EQ(music.front()["key"], "MusicArena");
        EXPECT_EQ(music.front().value("muted", false), !c.musicOn);
        EXPECT_EQ(Sounds("MusicArena"), 1);
        // The level's own object plays it; the audio manager's music source stays silent.
        auto* bgm = engine::GameObject::Find("BGM");
        ASSERT_NE(bgm, nullptr);
        auto* src = bgm->GetComponent<engine::AudioSource>();
        ASSERT_NE(src, nullptr);
        EXPECT_TRUE(src->isPlaying());
        EXPECT_EQ(src->mute(), !c.musicOn);
        if (auto* managed = Tamsel::Audio::backgroundMusic()) {
            EXPECT_FALSE(managed->isPlaying());
        }

        // On the way back home its track plays again.
        trace.clear();
        engine_->LoadSceneNow("Home");
        Steps(3);
        EXPECT_EQ(Sounds("MusicHome"), 1);
        EXPECT_EQ(Sounds("MusicArena"), 0);
    }
    Tamsel::Audio::instance()->ChangeMusic(true);
}
