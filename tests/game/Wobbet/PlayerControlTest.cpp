// The user's fighter: stick steering seen from the camera, taps and the key I, feedback.
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "tests/game/Wobbet/FighterFixture.h"

using namespace wobbet_test;
using engine::Vector2;
using engine::Vector3;
using Wobbet::FighterTestAccess;

namespace {

/// A main camera looking down at 45 degrees along world +z.
engine::GameObject* Camera45() {
    auto* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    // With no yaw, the camera's right is world +x and its forward has no x part, so the steering
    // tests can compare the fighter's forward with single axis values.
    cam->transform()->SetPositionAndRotation({0, 10, -10}, engine::Quaternion::Euler(45, 0, 0));
    return cam;
}

bool Walking(const Wobbet::RagdollController& f) { return f.footMotion->GetBool(Wobbet::RagdollController::WALK); }

}  // namespace

class PlayerControl : public FighterFixture {
protected:
    // Floor and camera exist before the fighter is created, and two steps pass before a test body
    // reads its state.
    PlayerControl() {
        Floor();
        Camera45();
        player = Player({0, 0, 0});
        Steps(2);
    }
    void Stick(Vector2 v) { engine::Input::system().SetJoystick("Player", v); }

    Wobbet::PlayerController* player = nullptr;
};

// Brackets the limit from both sides: 0.09 must leave the fighter idle and 0.1 must already make
// it walk.
TEST_F(PlayerControl, AStickBelowOneTenthNeitherWalksNorKeepsWalking) {
    Stick({0.09f, 0});
    Steps(5);
    EXPECT_FALSE(Walking(*player));
    EXPECT_LT(player->rootBody()->velocity().magnitude(), 0.2f);

    Stick({0.1f, 0});
    Steps(5);
    EXPECT_TRUE(Walking(*player));
    EXPECT_GT(player->rootBody()->velocity().magnitude(), 1.0f);

    // The small value now sits on the other axis, so the limit is tried on x from rest and on y
    // out of a walk.
    Stick({0, 0.09f});  // a walking fighter stops
    Steps(2);
    EXPECT_FALSE(Walking(*player));
    EXPECT_TRUE(player->characterMotion->enabled());
}

TEST_F(PlayerControl, StickUpWalksAwayFromTheCamera) {
    Stick({0, 1});
    Seconds(1);
    const Vector3 f = player->transform()->forward();
    EXPECT_NEAR(f.z, 1.0f, 1e-3f);
    EXPECT_NEAR(player->heading().eulerAngles().y, 0.0f, 0.1f);
    EXPECT_GT(player->transform()->position().z, 1.0f);

    Stick({1, 0});  // right on the screen is the camera's right
    Steps(2);
    EXPECT_NEAR(player->transform()->forward().x, 1.0f, 1e-3f);
    EXPECT_NEAR(player->transform()->eulerAngles().z, 270.0f, 0.5f);  // still upright
}

TEST_F(PlayerControl, APointerReleaseWhileDownIsDroppedNotRemembered) {
    // The flag is set before the tap and cleared only after four steps have consumed it. The
    // second wait is what would expose a tap kept for later.
    FighterTestAccess::SetBeingAttacked(*player, true);
    engine::Input::system().PushTap({540, 1200});
    Steps(4);
    EXPECT_FALSE(player->attacking());
    FighterTestAccess::SetBeingAttacked(*player, false);
    Steps(4);
    EXPECT_FALSE(player->attacking());

    engine::Input::system().PushTap({540, 1200});  // standing: a tap swings
    Steps(4);
    EXPECT_TRUE(player->attacking());
}

TEST_F(PlayerControl, KeyISwingsAndCreditsAKillButOnlyCreditsWhileDown) {
    auto& input = engine::Input::system();
    input.PushKey(engine::KeyCode::I, true);
    Steps(1);
    input.PushKey(engine::KeyCode::I, false);
    Steps(1);
    EXPECT_TRUE(player->attacking());
    // The test sets up no opponent, so this kill and the point below come from the key press
    // alone.
    EXPECT_EQ(player->killed, 1);
    EXPECT_EQ(player->score, 1);
    EXPECT_EQ(player->transform()->localScale(), Vector3::one() * 2.86f);
    // The whole swing: events at the start, the impact and the end; then it may swing again.
    Seconds(1);
    EXPECT_FALSE(player->attacking());
    // Comparing the whole list also proves that the swing played its sound once and that nothing
    // else sounded.
    EXPECT_EQ(sounds, std::vector<Tamsel::AudioList>{Tamsel::AudioList::Swing});

    // The same key press while down must leave attacking() false, yet still raise the kill count
    // from 1 to 2.
    FighterTestAccess::SetBeingAttacked(*player, true);
    input.PushKey(engine::KeyCode::I, true);
    Steps(1);
    input.PushKey(engine::KeyCode::I, false);
    Steps(1);
    EXPECT_FALSE(player->attacking());
    EXPECT_EQ(player->killed, 2);
}

TEST_F(PlayerControl, BeingHitHidesTheMarkerPulsesAndSoundsUntilItStandsAgain) {
    ASSERT_TRUE(player->identity);
    // The pulse count is static and may already be above zero, so the test compares against a
    // reading taken just before the hit.
    const int pulses = engine::Haptics::pulseCount();
    player->BeingAttack(nullptr);
    EXPECT_FALSE(player->identity->activeSelf());
    EXPECT_EQ(engine::Haptics::pulseCount(), pulses + 1);
    EXPECT_EQ(sounds, std::vector<Tamsel::AudioList>{Tamsel::AudioList::BeingAttacked});
    Seconds(3);
    EXPECT_FALSE(player->beingAttacked());
    EXPECT_TRUE(player->identity->activeSelf());
}
