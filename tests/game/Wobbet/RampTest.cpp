// Ramp help: a Slope under ground tagged "GameController" lifts a walking fighter up the ramp.
#include "engine/physics/BoxCollider.h"
#include "game/Wobbet/Slope.h"
#include "tests/game/Wobbet/FighterFixture.h"

using namespace wobbet_test;
using engine::Quaternion;
using engine::Vector3;

namespace {

/// A deck of `height` east of x = 0 and a ramp of `angle` degrees rising towards it from the west,
/// its top end a little proud of the deck (a fighter's feet hang below its stand and would catch
/// on a lip).
engine::GameObject* Ramp(float angle, float height, bool slope) {
    auto* deck = engine::GameObject::Create("Deck");
    deck->transform()->SetPosition({3, height * 0.5f, 0});
    deck->AddComponent<engine::BoxCollider>()->SetSize({6, height, 6});
    const float rad = angle * 3.14159265f / 180.0f;
    const float len = height / std::sin(rad), run = height / std::tan(rad);
    const Quaternion rot = Quaternion::Euler(0, 0, angle);
    auto* ramp = engine::GameObject::Create("Ramp");
    ramp->tag = Wobbet::RagdollController::GROUND_TAG;
    ramp->transform()->SetPositionAndRotation(Vector3(-run * 0.5f, height * 0.5f, 0) - rot * Vector3(0, 0.15f - 0.03f, 0), rot);
    ramp->AddComponent<engine::BoxCollider>()->SetSize({len, 0.3f, 4});
    if (slope) ramp->AddComponent<Wobbet::Slope>();
    return ramp;
}

}  // namespace

TEST_F(FighterFixture, ASlopeHelpsAWalkerUpTheRampOntoTheDeck) {
    Floor();
    Ramp(18.0f, 1.2f, true);
    auto* p = Player({-6, 0, 0}, 90);  // facing +x, towards the ramp
    Steps(2);
    engine::Input::system().SetJoystick("Player", {0, 1});  // no camera: straight ahead
    float highest = 0;
    for (int k = 0; k < 400 && p->transform()->position().x < 2.0f; ++k) {
        Steps(1);
        highest = std::max(highest, p->transform()->position().y);
    }
    EXPECT_GT(p->transform()->position().x, 2.0f) << "stuck on the ramp at x " << p->transform()->position().x;
    engine::Input::system().SetJoystick("Player", {0, 0});
    Seconds(1);
    // Standing on the deck, upright.
    EXPECT_NEAR(p->transform()->position().y, 1.2f + content::kFighterRootHeight, 0.15f);
    EXPECT_NEAR(p->transform()->eulerAngles().z, 270.0f, 1.0f);
    EXPECT_FALSE(p->beingAttacked());
}
