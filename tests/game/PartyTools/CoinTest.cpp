// The coin flip in its shipped scene: the drawn face, its count and the animation that lands on
// it, the ignored taps, the tallies on screen and across runs.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "PartyWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/PartyTools/Whirlo/UICoin.h"

using party::PartyWorld;
using Whirlo::UICoin;

namespace {

// One step of the simulated clock. Half of it serves as a margin: RunUntil(tap + kFrame / 2) stops
// on the tap's own frame and RunUntil(tap + 2.0 - kFrame / 2) one frame short of the landing,
// whatever the clock's rounding.
constexpr double kFrame = 1.0 / 60.0;

// Returns one event object of an input script, with no brackets round it; PartyWorld::Script adds
// the list, so callers join several events with commas. The default point is one where a tap flips
// the coin.
std::string Click(double t, float x = 540, float y = 1000) {
    return R"({"t":)" + std::to_string(t) + R"(,"click":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
           "}}";
}

UICoin& Coin() { return *engine::FindObjectOfType<UICoin>(); }

/// Which face the coin shows: the one whose picture is at full scale.
int ShownFace() {
    auto* f0 = engine::GameObject::Find("Face0");
    auto* f1 = engine::GameObject::Find("Face1");
    const float s0 = f0->transform()->localScale().y, s1 = f1->transform()->localScale().y;
    // Both scales are tested, so a coin caught in between, say at 0.6 and 0, gives -1, which
    // matches no drawn face.
    if (s0 > 0.99f && s1 < 0.01f) return 0;
    if (s1 > 0.99f && s0 < 0.01f) return 1;
    return -1;
}

}  // namespace

// Eight flips tapped 2.5 seconds apart: each lands 2 seconds after its tap and has settled by 2.4,
// which leaves the coin at rest for the next. The traced face is the reference that the saved
// tallies, the texts and the picture are compared with.
TEST(CoinFlip, EveryFlipCountsAtTheTapAndLandsOnTheDrawnFace) {
    PartyWorld w;
    w.Open("CoinFlip", 5);
    EXPECT_EQ(ShownFace(), 0);
    engine::Transform* stage = engine::GameObject::Find("CoinStage")->transform();
    std::set<int> faces;
    // Brought up to date only after a landing, so during a flip it still holds what the texts
    // should show, one less in total than the saved data.
    int counts[2] = {0, 0};
    for (int flip = 0; flip < 8; ++flip) {
        const double tap = 1.0 + 2.5 * flip;
        w.Script(Click(tap));
        w.RunUntil(tap + kFrame / 2);
        ASSERT_TRUE(Coin().isFlipping) << flip;
        // Counted at once, shown later.
        const int total = UICoin::Data::instance()->result0 + UICoin::Data::instance()->result1;
        EXPECT_EQ(total, counts[0] + counts[1] + 1);
        EXPECT_EQ(Coin().spinResult0->text.str(), std::to_string(counts[0]));
        EXPECT_EQ(Coin().spinResult1->text.str(), std::to_string(counts[1]));
        w.RunUntil(tap + 1.0);
        EXPECT_TRUE(Coin().coinAnimator->GetCurrentAnimatorStateInfo().name.rfind("Flip", 0) == 0);
        EXPECT_GT(engine::GameObject::Find("Body")->transform()->localPosition().y, 1.0f);  // in the air

        w.RunUntil(tap + 2.0 - kFrame / 2);
        EXPECT_EQ(w.Events("coin").size(), static_cast<size_t>(flip));
        w.Step();  // two seconds after the tap: the landing
        auto coins = w.Events("coin");
        ASSERT_EQ(coins.size(), static_cast<size_t>(flip + 1));
        const int face = coins.back()["face"];
        ++counts[face];
        faces.insert(face);
        EXPECT_EQ(UICoin::Data::instance()->result0, counts[0]);
        EXPECT_EQ(UICoin::Data::instance()->result1, counts[1]);
        EXPECT_EQ(Coin().spinResult0->text.str(), std::to_string(counts[0]));
        EXPECT_EQ(Coin().spinResult1->text.str(), std::to_string(counts[1]));
        EXPECT_EQ(ShownFace(), face) << "flip " << flip;
        EXPECT_FALSE(Coin().isFlipping);
        // Sparks for face 1 only; the impact squash, then back to shape.
        EXPECT_EQ(Coin().sparkEffect->isPlaying(), face == 1) << flip;
        w.Step(3);
        EXPECT_GT(std::fabs(stage->localScale().x - 1), 0.02f);
        w.RunUntil(tap + 2.4);
        EXPECT_NEAR(stage->localScale().x, 1, 1e-4);
        EXPECT_EQ(ShownFace(), face);  // it rests on that face
    }
    EXPECT_EQ(faces.size(), 2u);
    EXPECT_EQ(w.Events("sound", "key", "CoinFlip").size(), 8u);
    EXPECT_EQ(w.Events("sound", "key", "GameOver2").size(), 8u);
    // The message is built only when the check fails, so front() is not reached on an empty list.
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

// The first flip runs from 1.0 to 3.0, so the taps at 2.0 and 2.9 fall inside it. The drag starts
// at 3.5 with the coin at rest, so what must keep it from flipping is where it began, not a
// running flip.
TEST(CoinFlip, TapsDuringAFlipOrOnAButtonAreIgnoredAndAKeyFlips) {
    PartyWorld w;
    w.Open("CoinFlip");
    // A second tap within the flip; then a press on the back button slid off before release (no
    // click, no flip); then Space.
    w.Script(Click(1.0) + "," + Click(2.0) + "," + Click(2.9) +
             R"(,{"t":3.5,"touch":{"id":5,"phase":"began","x":110,"y":1800}},)"
             R"({"t":3.6,"touch":{"id":5,"phase":"moved","x":540,"y":1000}},)"
             R"({"t":3.7,"touch":{"id":5,"phase":"ended","x":540,"y":1000}},)"
             R"({"t":4.5,"key":{"code":"Space","phase":"down"}},{"t":4.6,"key":{"code":"Space","phase":"up"}})");
    w.RunUntil(4.0);
    EXPECT_EQ(w.Events("sound", "key", "CoinFlip").size(), 1u);
    EXPECT_EQ(w.Events("coin").size(), 1u);
    EXPECT_EQ(UICoin::Data::instance()->result0 + UICoin::Data::instance()->result1, 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "CoinFlip");
    w.RunUntil(4.6);
    EXPECT_EQ(w.Events("sound", "key", "CoinFlip").size(), 2u);
    w.RunUntil(7);
    EXPECT_EQ(w.Events("coin").size(), 2u);
}

TEST(CoinFlip, TalliesStartAtZeroAndPersistAcrossRuns) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "wobbet-coin-XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(tmpl.data());
    int counts[2] = {0, 0};
    {
        // The block ends this world before another one opens on the same folder.
        PartyWorld w(root);
        w.Open("CoinFlip", 7);
        w.Step();
        EXPECT_EQ(Coin().spinResult0->text.str(), "0");
        EXPECT_EQ(Coin().spinResult1->text.str(), "0");
        w.Script(Click(1.0) + "," + Click(3.5) + "," + Click(6.0));
        w.RunUntil(6.5);  // the third flip is still in the air: counted, not shown
        // Taken from the data, not from the texts, which still lack the third flip. The second run
        // must show that flip although it did not land here.
        counts[0] = UICoin::Data::instance()->result0;
        counts[1] = UICoin::Data::instance()->result1;
        EXPECT_EQ(counts[0] + counts[1], 3);
        w.Quit();
    }
    {
        PartyWorld w(root);
        w.Open("CoinFlip");
        w.Step();
        EXPECT_EQ(Coin().spinResult0->text.str(), std::to_string(counts[0]));
        EXPECT_EQ(Coin().spinResult1->text.str(), std::to_string(counts[1]));
    }
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST(CoinFlip, AMissingSparkEffectIsSkipped) {
    PartyWorld w;
    w.Open("CoinFlip", 5);
    Coin().sparkEffect = nullptr;
    std::string taps;
    // Taps at 1.0, 3.5 and so on to 13.5; the last lands at 15.5, inside the run to 16.
    for (int i = 0; i < 6; ++i) taps += (i ? "," : "") + Click(1.0 + 2.5 * i);
    w.Script(taps);
    w.RunUntil(16);
    EXPECT_EQ(w.Events("coin").size(), 6u);
    // Sparks belong to face 1, so at least one such landing is needed for the null effect to have
    // been put to the test.
    EXPECT_FALSE(w.Events("coin", "face", 1).empty());
    EXPECT_TRUE(w.errors.empty());
}
