#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// A headless engine at 50 frames a second, one physics step of 0.02 s per frame.
class Physics2DTest : public ::testing::Test, public wobbet_test::HeadlessWorld {
protected:
    Physics2DTest() : HeadlessWorld({.fps = 50.0}) {}  // the first frame has no delta and runs no step

    /// Runs frames until `n` more physics steps have happened.
    void Steps(int n) {
        const auto target = Physics2DWorld::Get().stepCount() + static_cast<std::uint64_t>(n);
        while (Physics2DWorld::Get().stepCount() < target) Step();
    }

    /// A wheel: a dynamic disc turning freely about its centre, no gravity.
    Rigidbody2D* MakeWheel(float radius = 1.0f, float mass = 1.0f) {
        GameObject* go = GameObject::Create("Wheel");
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetMass(mass);
        rb->SetGravityScale(0);
        return rb;
    }

    static constexpr float h = 0.02f;
};

float WrapDegrees(float a) { return a - 360.0f * std::floor(a / 360.0f); }

}  // namespace

// The wheel's drag follows the library's damping model: each step scales the angular velocity
// by 1 / (1 + h × drag) before the angle advances by h × the damped velocity.
TEST_F(Physics2DTest, AngularDragSlowsAWheelAsTheDampingModelPredicts) {
    struct Case {
        float drag;
        float startSpeed;  // degrees per second
    };
    for (const Case& k : {Case{0.1f, 1500.0f}, Case{1.0f, -720.0f}, Case{0.0f, 90.0f}}) {
        SCOPED_TRACE(k.drag);
        Rigidbody2D* rb = MakeWheel();
        rb->SetAngularDrag(k.drag);
        rb->SetAngularVelocity(k.startSpeed);
        const float start = rb->rotation();
        double w = k.startSpeed, angle = start;
        for (int block = 0; block < 5; ++block) {
            Steps(50);
            for (int i = 0; i < 50; ++i) {
                w /= (1.0 + h * k.drag);
                angle += h * w;
            }
            EXPECT_NEAR(rb->angularVelocity(), w, std::fabs(w) * 1e-4 + 1e-3);
            EXPECT_NEAR(rb->rotation(), angle, 0.05);
            // The transform carries the same angle about z.
            EXPECT_NEAR(Mathf::DeltaAngle(rb->transform()->eulerAngles().z, WrapDegrees(static_cast<float>(angle))),
                        0.0f, 0.05f);
        }
        Object::Destroy(rb->gameObject());
        Steps(1);
    }
}

TEST_F(Physics2DTest, TorqueImpulseAndForceChangeTheSpinByTorqueOverInertia) {
    Rigidbody2D* rb = MakeWheel(0.5f, 2.0f);
    rb->SetAngularDrag(0);
    // A disc: I = m r² / 2.
    EXPECT_NEAR(rb->inertia(), 0.25f, 1e-5f);

    rb->AddTorque(1.0f, ForceMode2D::Impulse);  // at once: Δω = τ / I
    EXPECT_NEAR(rb->angularVelocity(), 4.0f * Mathf::Rad2Deg, 1e-3f);

    // A continuous torque added between frames acts on the next step only.
    rb->SetAngularVelocity(0);
    rb->AddTorque(-5.0f, ForceMode2D::Force);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f);
    Steps(1);
    const float after = rb->angularVelocity();
    EXPECT_NEAR(after, -5.0f / 0.25f * h * Mathf::Rad2Deg, 1e-3f);
    Steps(3);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), after);

    // Doubling the object's scale doubles the radius: four times the inertia.
    rb->transform()->SetLocalScale({2, 2, 1});
    EXPECT_NEAR(rb->inertia(), 1.0f, 1e-4f);
}

TEST_F(Physics2DTest, WritingTheTransformMovesTheBodyAndKeepsItsSpin) {
    Rigidbody2D* rb = MakeWheel();
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(100);
    Steps(3);
    EXPECT_NEAR(rb->rotation(), 6.0f, 1e-3f);

    // Game code writes the pose between steps, as the spinner's snap does.
    rb->transform()->SetPositionAndRotation({3, -2, 5}, Quaternion::Euler(0, 0, 45));
    Steps(1);
    EXPECT_NEAR(rb->rotation(), 45.0f + 2.0f, 1e-3f);
    EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(rb->position().y, -2.0f, 1e-5f);
    EXPECT_NEAR(rb->angularVelocity(), 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(rb->transform()->position().z, 5.0f);  // depth is the transform's own

    // Stopped and written every frame, the body holds exactly the written angle.
    rb->SetAngularVelocity(0);
    for (float target : {50.0f, 55.0f, 60.0f}) {
        rb->transform()->SetLocalRotation(Quaternion::Euler(0, 0, target));
        Steps(1);
        EXPECT_NEAR(rb->rotation(), target, 1e-3f);
        EXPECT_NEAR(rb->transform()->localEulerAngles().z, target, 1e-3f);
    }

    // A parent's move carries the body along too.
    GameObject* parent = GameObject::Create("Canvas");
    rb->transform()->SetParent(parent->transform(), true);
    parent->transform()->SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 13.0f, 1e-4f);
}

TEST_F(Physics2DTest, GravityAndFrozenAxesMoveBodiesAsSet) {
    GameObject* a = GameObject::Create("Falling");
    a->AddComponent<BoxCollider2D>();
    auto* falling = a->AddComponent<Rigidbody2D>();
    GameObject* b = GameObject::Create("Held");
    b->transform()->SetPosition({20, 0, 0});
    b->AddComponent<BoxCollider2D>();
    auto* held = b->AddComponent<Rigidbody2D>();
    held->SetConstraints(RigidbodyConstraints2D::FreezePosition);
    held->SetVelocity({4, 4});
    Steps(10);
    EXPECT_NEAR(falling->velocity().y, -9.81f * h * 10, 1e-4f);
    EXPECT_LT(a->transform()->position().y, -0.1f);
    EXPECT_FLOAT_EQ(b->transform()->position().x, 20.0f);
    EXPECT_FLOAT_EQ(b->transform()->position().y, 0.0f);

    Physics2DWorld::Get().SetGravity({0, 0});
    falling->SetVelocity({0, 0});
    Steps(5);
    EXPECT_FLOAT_EQ(falling->velocity().y, 0.0f);
}

namespace {
class TriggerCounter : public Behaviour {
public:
    std::vector<Collider2D*> entered;

protected:
    void OnTriggerEnter2D(Collider2D* other) override { entered.push_back(other); }
};
}  // namespace

TEST_F(Physics2DTest, ATriggerReportsAnEntryOnceToBothObjects) {
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize({4, 1});
    box->SetTrigger(true);
    auto* zoneHooks = zone->AddComponent<TriggerCounter>();

    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 3, 0});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    ball->AddComponent<Rigidbody2D>();
    auto* ballHooks = ball->AddComponent<TriggerCounter>();
    Steps(60);  // falls through the zone (a trigger does not stop it)

    ASSERT_EQ(zoneHooks->entered.size(), 1u);
    EXPECT_EQ(zoneHooks->entered[0], circle);
    ASSERT_EQ(ballHooks->entered.size(), 1u);
    EXPECT_EQ(ballHooks->entered[0], box);
    EXPECT_LT(ball->transform()->position().y, -3.0f);
}
