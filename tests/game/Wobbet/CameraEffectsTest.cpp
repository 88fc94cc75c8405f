// Camera follow, rotation lock, blood spawns, leg followers, the settings asset.
#include "engine/physics/HingeJoint.h"
#include "engine/render/Camera.h"
#include "game/Wobbet/Bleed.h"
#include "engine/render/RenderSystem.h"
#include "game/Wobbet/CameraController.h"
#include "game/Wobbet/DebugDrawQueue.h"
#include "game/Wobbet/GameConfig.h"
#include "game/Wobbet/LegWalker.h"
#include "game/Wobbet/LockRotation.h"
#include "game/Wobbet/piernasmov.h"
#include "tests/game/Wobbet/FighterFixture.h"

using namespace wobbet_test;
using engine::Quaternion;
using engine::Vector3;
using Wobbet::FighterTestAccess;

TEST_F(FighterFixture, TheCameraFollowsAtItsStartOffsetAndStopsWhenTheUsersFighterDies) {
    Floor();
    auto* p = Player({0, 0, 0});
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 12, -9});
    auto* cam = camGo->AddComponent<Wobbet::CameraController>();
    cam->target = p->transform();
    // Gives the camera time to start and take its offset from the two positions. The offset is
    // measured only afterwards.
    Steps(2);
    const Vector3 offset = p->transform()->position() - camGo->transform()->position();

    p->transform()->SetPosition(p->transform()->position() + Vector3(3, 0, 2));
    Steps(1);
    // One step is enough to close the whole distance, so the camera follows without smoothing or
    // lag.
    EXPECT_EQ(p->transform()->position() - camGo->transform()->position(), offset);
    const Vector3 look = (p->transform()->position() - camGo->transform()->position()).normalized();
    // A dot product above 0.9999 means the view is within about 0.8 degrees of the fighter.
    EXPECT_GT(Vector3::Dot(camGo->transform()->forward(), look), 0.9999f);

    FighterTestAccess::Death(*p);
    EXPECT_FALSE(cam->following());
    const Vector3 at = camGo->transform()->position();
    const Quaternion facing = camGo->transform()->rotation();
    // Moving the dead fighter shows that the camera has let go; if it stayed put, a camera still
    // following would pass as well.
    p->transform()->SetPosition({5, 0, 5});
    Steps(3);
    EXPECT_EQ(camGo->transform()->position(), at);
    EXPECT_LT(Quaternion::Angle(camGo->transform()->rotation(), facing), 0.01f);
}

TEST_F(FighterFixture, ALockedLabelStaysUprightAtItsWorldOffsetFromAFlungFighter) {
    Floor();
    auto* p = Player({0, 0, 0});
    // The label is a child of the fighter, so without the lock it would swing round and tilt with
    // the body.
    auto* label = engine::GameObject::Create("Label", p->transform());
    label->transform()->SetPosition(p->transform()->position() + Vector3(0, 1.5f, 0));
    auto* lock = label->AddComponent<Wobbet::LockRotation>();
    lock->noParent = true;
    Steps(2);
    p->AddForceExternal(p->transform()->position(), {1, 1, 0.5f});
    for (int k = 0; k < 40; ++k) {
        Steps(1);
        // The offset is checked along the world's axes: 1.5 above the fighter however the body is
        // turned.
        EXPECT_EQ(label->transform()->position(), p->transform()->position() + Vector3(0, 1.5f, 0));
        EXPECT_LT(Quaternion::Angle(label->transform()->rotation(), Quaternion::identity()), 0.01f);
    }
    // Guards the loop above: had the fighter hardly turned, an unlocked label could have passed
    // too.
    EXPECT_GT(Quaternion::Angle(p->transform()->rotation(), Quaternion::Euler(0, 0, -90)), 10.0f);  // it did tumble
}

TEST_F(FighterFixture, BleedingTwiceWithinATenthOfASecondGivesTwoEffects) {
    auto* go = engine::GameObject::Create("Wound");
    auto* bleed = go->AddComponent<Bleed>();
    bleed->particle = content::GroundBloodPrefab();
    Steps(1);
    bleed->CreateBlood();
    Steps(2);
    // The second call comes while the first effect is still waiting. It must neither replace nor
    // cancel it, so two children are expected below.
    bleed->CreateBlood();
    Steps(2);
    EXPECT_EQ(go->transform()->childCount(), 0);  // each comes 0.1 s after its call
    // Longer than the 0.1 s delay, so both waiting effects have appeared.
    Seconds(0.2f);
    ASSERT_EQ(go->transform()->childCount(), 2);
    EXPECT_EQ(go->transform()->GetChild(0)->localPosition(), Vector3::zero());
}

TEST(LegSwing, SpringTargetsFollowTheRigWithinFiveDegreesOfTheLimits) {
    struct Case {
        float rig;
        bool invert;
        float target;
    };
    // Rig angles are first brought into -180 to 180, so 350 becomes -10 and 270 becomes -90. The
    // result is kept 5 degrees inside the limits: 90 is cut to 60 - 5 = 55, and -90 to -55.
    // Inverting flips the sign, as in 30 to -30.
    const Case cases[] = {{350, false, -10}, {350, true, 10}, {90, false, 55}, {270, false, -55}, {30, true, -30}, {0, false, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Wobbet::piernasmov::TargetAngle(c.rig, -60, 60, c.invert), c.target) << c.rig << " " << c.invert;
}

TEST_F(FighterFixture, WalkingSwingsTheLegsInOppositionAndAMissingJointIsHarmless) {
    Floor();
    auto* p = Player({0, 0, 0});
    Steps(2);
    auto* left = p->transform()->FindDeep("UpperLeg.L")->gameObject()->GetComponent<engine::HingeJoint>();
    auto* right = p->transform()->FindDeep("UpperLeg.R")->gameObject()->GetComponent<engine::HingeJoint>();
    engine::Input::system().SetJoystick("Player", {0, 1});
    float widest = 0;
    for (int k = 0; k < 40; ++k) {
        Steps(1);
        // Checked on each step, so the legs have to mirror each other through the whole swing and
        // not just at its ends.
        EXPECT_FLOAT_EQ(left->spring().targetPosition, -right->spring().targetPosition);
        widest = std::max(widest, std::fabs(left->spring().targetPosition));
    }
    // Without a lower bound, two legs that never moved would pass the mirror check, since 0 equals
    // -0.
    EXPECT_GT(widest, 30.0f);
    EXPECT_LE(widest, left->limits().max - 5.0f);

    engine::Object::Destroy(left);  // the follower on that leg now has nothing to drive
    Steps(3);
    // Only the joint was destroyed. The follower has to get through three steps without it and
    // stay on the leg.
    EXPECT_TRUE(p->transform()->FindDeep("UpperLeg.L")->gameObject()->GetComponent<Wobbet::piernasmov>());
}

TEST_F(FighterFixture, TheSettingsAssetNamesRegisteredTemplates) {
    const auto& cfg = Wobbet::GameConfig::Get();
    EXPECT_FLOAT_EQ(cfg.bonusForcePerKill, 10.0f);
    EXPECT_FLOAT_EQ(cfg.bonusSizePerKill, 0.26f);
    // The settings hold template names, so each one has to resolve to a registered template. A
    // failure prints the name that did not.
    for (const auto* ref : {&cfg.attackImpact, &cfg.groundBlood, &cfg.explosionBlood, &cfg.propsImpact})
        EXPECT_TRUE(ref->get().valid()) << ref->name;

    Wobbet::GameConfig broken;
    broken.name = "GameConfig";
    // OnLoaded is called by hand on a config built in code, and the error must give the path of
    // this very field.
    broken.data.groundBlood.name = "NoSuchTemplate";
    try {
        broken.OnLoaded();
        FAIL() << "an unknown template name must stop the start-up check";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.field(), "data.groundBlood");
    }
}

TEST_F(FighterFixture, TheDebugQueueDiscardsInPlayAndDrawsLinesInTheDebugView) {
    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<engine::Camera>();
    camGo->transform()->SetPositionAndRotation({0, 10, -10}, Quaternion::Euler(45, 0, 0));
    auto* queue = engine::GameObject::Create("Debug")->AddComponent<DebugDrawQueue>();
    auto& render = engine::RenderSystem::Get();
    // Lets the queue register itself and the camera draw once, so that the item count taken below
    // is a baseline without debug shapes.
    Steps(1);
    ASSERT_EQ(DebugDrawQueue::Get(), queue);

    const size_t plain = render.lastDrawList().items().size();
    queue->DrawLine({0, 0, 0}, {1, 0, 0}, engine::Color::red(), 0);
    DebugDrawQueue::Sphere({0, 1, 0}, 0.5f, engine::Color::blue());
    // Outside the debug view the shapes are dropped at the call itself and do not pile up until
    // the view is opened.
    EXPECT_TRUE(queue->drawers.empty());
    Steps(1);
    EXPECT_EQ(render.lastDrawList().items().size(), plain);

    // Shapes are kept only from here on, so both are queued again; the earlier ones are gone.
    queue->SetDebugView(true);
    Steps(1);
    queue->DrawLine({0, 0, 0}, {1, 0, 0}, engine::Color::red(), 0.5f);
    DebugDrawQueue::Sphere({0, 1, 0}, 0.5f, engine::Color::blue());
    EXPECT_EQ(queue->drawers.size(), 2u);
    Steps(1);
    EXPECT_EQ(render.lastDrawList().items().size(), plain + 1 + 20);  // the line and the circle
    // The sphere was given no duration and goes after being drawn once.
    EXPECT_EQ(queue->drawers.size(), 1u);                              // the line stays its 0.5 s
    // Together with the step above, this passes the line's 0.5 s, so the queue ends up empty.
    Seconds(0.6f);
    EXPECT_TRUE(queue->drawers.empty());
}
