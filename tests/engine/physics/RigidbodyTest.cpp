/*
 * Checks how rigid bodies respond to forces, constraints, transform writes, sleeping, drag and
 * contacts by building small scenes and comparing state after a known number of 0.02 s steps. Each
 * test sets up its objects, advances time through Steps(), then reads the result from the
 * Rigidbody, the Transform or both, since the two are meant to agree once a step has run. Writes
 * made between steps take effect in the next step or sync, so the place of each Steps() call is
 * part of what is tested. StepHook covers the other case, code that runs inside the physics step,
 * and FreeBody supplies a body without gravity or angular drag.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/Behaviour.h"

namespace engine::test {
namespace {

using RigidbodyTest = PhysicsFixture;

/// Runs a callback in every physics-step hook.
class StepHook : public Behaviour {
public:
    // May be empty, in which case the hook does nothing; a test can assign nullptr to stop driving
    // a body. Callbacks may capture a test's locals by reference because frames advance only
    // inside Steps(), while the test body is still running.
    std::function<void()> onFixed;

protected:
    void FixedUpdate() override {
        if (onFixed) onFixed();
    }
};

// Gravity and angular drag are off so that velocities change only through what the test applies.
// Expected values in several tests are worked out from the default mass of 2, so changing it
// breaks them.
Rigidbody* FreeBody(Vector3 pos, float mass = 2.0f) {
    GameObject* go = GameObject::Create("Body");
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    return rb;
}

TEST_F(RigidbodyTest, FallsAndRestsOnTheFloor) {
    Floor();
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f);
    // 150 steps are 3 s. The 1.5 m drop takes about 0.55 s and the rest is time to settle, with
    // the centre one radius above the floor's top.
    Steps(150);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().magnitude(), 0.0f, 0.05f);
}

// A force added between steps acts in the next step only; modes scale by mass and step as documented.
TEST_F(RigidbodyTest, ForcesAddedOutsideAStepLastOneStep) {
    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one step, for (10, 0, 0) on a 2 kg body at 50 Hz
    };
    // The two pushes of 5 add up to 10. Force gives 10 / 2 kg × 0.02 s = 0.1, Acceleration ignores
    // mass and gives 10 × 0.02 = 0.2, Impulse ignores the step length and gives 10 / 2 = 5, and
    // VelocityChange ignores both and gives 10.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        Rigidbody* rb = FreeBody({0, 0, 0});
        Steps(1);
        rb->AddForce({5, 0, 0}, c.mode);
        rb->AddForce({5, 0, 0}, c.mode);  // accumulates
        EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f) << "applied before the step";
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // A force that stayed on would show here: in Force mode the velocity would reach 0.4 after
        // these three extra steps.
        Steps(3);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "no force after its step, mode " << static_cast<int>(c.mode);
        // The next case creates its body at the same origin, so this one must be gone first or the
        // two boxes would overlap and push each other.
        Object::Destroy(rb->gameObject());
        Steps(1);
    }
}

TEST_F(RigidbodyTest, ForceFromAPhysicsStepHookActsInThatStep) {
    Rigidbody* rb = FreeBody({0, 0, 0});
    int calls = 0;
    auto* hook = rb->gameObject()->AddComponent<StepHook>();
    hook->onFixed = [&] {
        // Only the first call pushes, so the later check can tell a force that acted once from one
        // that is still acting.
        if (calls++ == 0) rb->AddForce({0, 0, 4}, ForceMode::Force);
    };
    Steps(2);  // the first frame starts the hook
    EXPECT_NEAR(rb->velocity().z, 4.0f / 2.0f * 0.02f, 1e-5f);
    Steps(2);
    EXPECT_NEAR(rb->velocity().z, 0.04f, 1e-5f);
}

TEST_F(RigidbodyTest, TorqueAndForceAtAPointTurnTheBody) {
    Rigidbody* spun = FreeBody({0, 0, 0});
    Rigidbody* pushed = FreeBody({5, 0, 0});
    Steps(1);
    // A pure torque must turn the body without moving it, hence the check for zero linear velocity
    // below.
    spun->AddTorque({0, 1, 0}, ForceMode::Impulse);
    // Off-centre push along +z at the +x side turns it about -y.
    pushed->AddForceAtPosition({0, 0, 1}, {5.5f, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(spun->angularVelocity().y, 0.5f);
    EXPECT_NEAR(spun->velocity().magnitude(), 0.0f, 1e-6f);
    EXPECT_LT(pushed->angularVelocity().y, -0.5f);
    // The offset changes only the spin: the linear velocity is impulse / mass = 1 / 2, as for a
    // push through the centre.
    EXPECT_NEAR(pushed->velocity().z, 0.5f, 1e-5f);
}

// Freeze flags hold against gravity, forces, torques and contacts.
TEST_F(RigidbodyTest, FreezeFlagsHold) {
    struct Case {
        RigidbodyConstraints flags;
        // Whether the body is expected to shift at all, to turn, and to shift along x. Both
        // outcomes are checked, so a flag that freezes too much fails as well as one that freezes
        // too little.
        bool moves, turns, movesX;
    };
    const Case cases[] = {
        {RigidbodyConstraints::None, true, true, true},
        {RigidbodyConstraints::FreezeRotation, true, false, true},
        {RigidbodyConstraints::FreezeAll, false, false, false},
        {RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY, true, true, false},
    };
    // A tilted slab under each body, so contacts push and turn them too.
    Box("Slope", {0, -1.0f, 0}, {60, 1, 10}, Quaternion::Euler(0, 0, 15));
    float x = -20;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Cube");
        // The x·tan(15°) term follows the slope, so each cube starts with its centre about 1.5
        // above the slab. At x = -20 the cube is at y ≈ -4.36 and the slab's surface at y ≈ -5.84.
        go->transform()->SetPosition({x, 1.0f + x * std::tan(15 * Mathf::Deg2Rad), 0});
        x += 12;
        go->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetConstraints(c.flags);
        const Vector3 p0 = go->transform()->position();
        const Quaternion q0 = go->transform()->rotation();
        Steps(1);
        for (int i = 0; i < 60; ++i) {
            // Forces last one step, so they are added again each time round, at a point that moves
            // with the body. The torque has a y and a z part so that a body with only its y
            // rotation frozen can still turn.
            rb->AddForceAtPosition({3, 2, 1}, rb->position() + Vector3{0.3f, 0.3f, 0}, ForceMode::Force);
            rb->AddTorque({0, 0.5f, 0.5f});
            Steps(1);
        }
        const Vector3 p = go->transform()->position();
        const float turned = Quaternion::Angle(q0, go->transform()->rotation());
        SCOPED_TRACE(static_cast<unsigned>(c.flags));
        EXPECT_EQ((p - p0).magnitude() > 0.05f, c.moves);
        EXPECT_EQ(turned > 1.0f, c.turns) << turned;
        EXPECT_EQ(std::fabs(p.x - p0.x) > 1e-4f, c.movesX);
        if (!c.turns) {
            EXPECT_NEAR(turned, 0.0f, 1e-3f);
        }
        if (!c.movesX) {
            EXPECT_FLOAT_EQ(p.x, p0.x);
        }
        Object::Destroy(go);
        Steps(1);
    }
}

TEST_F(RigidbodyTest, KinematicSwitchKeepsThePose) {
    Floor();
    GameObject* go = Sphere("Ball", {0, 3, 0}, 0.25f);
    auto* rb = go->GetComponent<Rigidbody>();
    Steps(20);
    const Vector3 falling = go->transform()->position();
    // Makes sure the ball really was falling; otherwise holding its pose after the switch would
    // prove nothing.
    ASSERT_LT(falling.y, 2.8f);
    rb->SetIsKinematic(true);
    Steps(10);
    EXPECT_EQ(go->transform()->position(), falling) << "a kinematic body ignores gravity";
    EXPECT_EQ(rb->position(), falling);

    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->position(), falling);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 1e-6f) << "turning dynamic starts at rest";
    Steps(1);
    // One step of gravity from rest gives about -0.196. Had the old falling speed come back, it
    // would be near -4.1.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
    Steps(4);
    const Vector3 again = go->transform()->position();
    rb->SetIsKinematic(true);
    Steps(5);
    EXPECT_EQ(go->transform()->position(), again);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 1e-6f);
}

// Writing a transform moves the bodies of the object and of its descendants, keeping velocities.
TEST_F(RigidbodyTest, TransformWritesMoveBodiesAndTheirDescendants) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* parent = Sphere("Parent", {0, 10, 0}, 0.5f);
    parent->transform()->SetParent(holder->transform());
    GameObject* child = Sphere("Child", {3, 10, 0}, 0.5f);
    child->transform()->SetParent(parent->transform());
    for (GameObject* g : {parent, child}) g->GetComponent<Rigidbody>()->SetUseGravity(false);
    for (GameObject* g : {parent, child}) g->GetComponent<Rigidbody>()->SetVelocity({0, 0, 1});
    Steps(5);
    const Vector3 p0 = parent->transform()->position(), c0 = child->transform()->position();
    EXPECT_NEAR(p0.z, 0.1f, 1e-4f);

    holder->transform()->SetPosition({0, 0, 20});  // an ancestor without a body
    // A transform write does not reach the Rigidbody at once: its position stays old until
    // SyncTransforms() or the next step.
    EXPECT_EQ(parent->GetComponent<Rigidbody>()->position(), p0) << "the body follows at the next sync";
    Physics::SyncTransforms();
    EXPECT_EQ(parent->GetComponent<Rigidbody>()->position(), p0 + Vector3(0, 0, 20));
    EXPECT_EQ(child->GetComponent<Rigidbody>()->position(), c0 + Vector3(0, 0, 20));
    Steps(1);
    // 0.1 from the first five steps, 20 from the write and 0.02 from one more step at speed 1.
    EXPECT_NEAR(parent->transform()->position().z, 20.12f, 1e-3f) << "velocity kept";
    EXPECT_NEAR(parent->GetComponent<Rigidbody>()->velocity().z, 1.0f, 1e-4f);

    // Turning the parent swings the child about it.
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Steps(1);
    // A 90° turn about y takes the child's offset from (3, 0, 0) to (0, 0, -3). Both bodies move
    // at the same velocity, so the step does not disturb the offset.
    const Vector3 rel = child->transform()->position() - parent->transform()->position();
    EXPECT_NEAR(rel.x, 0.0f, 1e-3f);
    EXPECT_NEAR(rel.z, -3.0f, 1e-3f);
}

// Slow turns written to the transform every frame add up (none is taken for rounding noise).
TEST_F(RigidbodyTest, SlowTransformTurnsOfABodyAddUp) {
    Rigidbody* rb = FreeBody({0, 0, 0});
    rb->SetIsKinematic(true);
    Steps(1);
    for (int i = 0; i < 100; ++i) {
        // A turn of 0.01° changes the dot product of the two quaternions by about 4e-9, which a
        // float near 1 cannot hold. A change test based on that would drop every turn, whereas
        // here 100 of them must add up to 1°.
        rb->transform()->Rotate({0, 0.01f, 0});
        Steps(1);
    }
    EXPECT_NEAR(rb->rotation().eulerAngles().y, 1.0f, 1e-3f);
    EXPECT_NEAR(rb->transform()->eulerAngles().y, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, RestingBodiesSleepAndAnythingThatDrivesThemWakesThem) {
    Floor();
    GameObject* go = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    // Angular drag takes away the ball's spin; without it the ball could keep rolling and not fall
    // asleep within the steps allowed.
    rb->SetAngularDrag(5);
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());

    rb->AddForce({0, 0, 50});
    Steps(1);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(rb->velocity().z, 0.5f);
    Steps(300);
    ASSERT_TRUE(rb->IsSleeping());

    // Driven every step by velocity writes, it never sleeps.
    auto* hook = go->AddComponent<StepHook>();
    // The current y velocity is passed through so that gravity and the floor contact still decide
    // the vertical motion. At 0.05 m/s, 300 steps cover about 0.3 m, which the x check below
    // relies on.
    hook->onFixed = [rb] { rb->SetVelocity({0.05f, rb->velocity().y, 0}); };
    Steps(300);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(go->transform()->position().x, 0.2f);

    // With the hook cleared nothing drives the ball any more, so only this switch can keep it
    // awake.
    world().SetSleepingAllowed(false);
    hook->onFixed = nullptr;
    Steps(300);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, DragScalesVelocityEachStep) {
    Rigidbody* rb = FreeBody({0, 0, 0});
    rb->SetDrag(2);
    rb->SetAngularDrag(1);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 4, 0});
    Steps(10);
    // Each step multiplies velocity by 1 - drag × 0.02, so 10 × 0.96^10 ≈ 6.648 and 4 × 0.98^10 ≈
    // 3.268. Exponential decay would give about 6.703 and 3.275, which the tolerance rejects.
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 - 2 * 0.02f, 10), 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 4 * std::pow(1 - 1 * 0.02f, 10), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicMovePositionSweepsAndTheTransformFollows) {
    Floor();
    GameObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    auto* rb = pusher->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    Steps(5);
    for (int i = 0; i < 50; ++i) {
        // Each target builds on the position the previous step reached, so every move needs its
        // own step. Fifty moves of 0.05 take the pusher from x = -2 to 0.5 and its front face to x
        // = 1.
        rb->MovePosition(rb->position() + Vector3{0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 0.5f, 1e-3f);
    EXPECT_GT(ball->transform()->position().x, 1.0f) << "the kinematic body pushed the ball";
}

// Colliders on children without a body join the parent's body; a scale change rescales them.
TEST_F(RigidbodyTest, ChildCollidersJoinTheBodyAndFollowScale) {
    Floor();
    GameObject* root = GameObject::Create("Dumbbell");
    root->transform()->SetPosition({0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = GameObject::Create("End", root->transform());
        end->transform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.25f);
    }
    Steps(1);
    EXPECT_EQ(root->transform()->children()[0]->gameObject()->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.0f, 1e-4f);
    Steps(150);
    EXPECT_NEAR(root->transform()->position().y, 0.25f, 0.02f);

    // Doubling the scale doubles both the radii and the offsets of the ends: radius 0.25 becomes
    // 0.5 and x = ±1 becomes ±2. The resting spheres now reach into the floor, and contacts must
    // lift the root from 0.25 to 0.5.
    root->transform()->SetLocalScale({2, 2, 2});
    Steps(150);
    EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f) << "radius doubled with the scale";
    const Bounds b = root->transform()->children()[1]->gameObject()->GetComponent<SphereCollider>()->bounds();
    EXPECT_NEAR(b.size().x, 1.0f, 1e-3f);
    EXPECT_NEAR(b.center.x, root->transform()->position().x + 2.0f, 0.05f);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A ball dropped on a lying capsule and a lying capsule dropped on a ball come to rest with the
// surfaces just touching, whichever of the two moves.
TEST_F(RigidbodyTest, BallsAndCapsulesRestOnEachOther) {
    // Builds a capsule lying along x. One with a body has its rotation frozen so that it stays
    // level.
    auto capsule = [](const char* name, Vector3 at, bool body) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->SetRadius(0.3f);
        c->SetHeight(4.0f);
        c->SetDirection(0);
        if (body) go->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
        return go;
    };
    capsule("Bar", {0, 1, 0}, false);
    GameObject* ball = Sphere("Ball", {0.5f, 3, 0}, 0.5f);
    // Without these flags the ball could roll off the bar's rounded top; only the height matters
    // here.
    ball->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);
    Sphere("Stone", {10, 1, 0}, 0.5f, false);
    GameObject* log = capsule("Log", {10, 3, 0}, true);
    // Replaces the flags set by the helper and leaves only vertical motion free, so the log cannot
    // slide off the stone.
    log->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll & ~RigidbodyConstraints::FreezePositionY);
    Steps(150);
    // In both pairs the centres end up 0.3 + 0.5 apart, one straight above the other, giving y =
    // 1.8 whichever shape is on top.
    EXPECT_NEAR(ball->transform()->position().y, 1.0f + 0.3f + 0.5f, 0.03f);
    EXPECT_NEAR(log->transform()->position().y, 1.0f + 0.5f + 0.3f, 0.03f);
}

}  // namespace
}  // namespace engine::test
