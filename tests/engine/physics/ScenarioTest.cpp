/*
 * Builds ragdolls and a floor with a ramp and a hole through the scenario builders, then checks
 * their geometry, how the dolls settle, and how kinematic bones follow a moved root. The fixture
 * tests share one running engine and advance it with Steps, while the determinism test makes a
 * fresh engine and clock for each of two runs and compares hashes of the final poses. The last
 * test builds one ragdoll directly on Bullet and compares it body by body. Bodies are addressed by
 * index, with the root at 0 and eleven bodies to a doll, so reordering them in the builder changes
 * what is measured here.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsFixture.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/scenario/BareScene.h"
#include "engine/physics/scenario/FloorIsland.h"
#include "engine/physics/scenario/RagdollBuilder.h"
#include "engine/physics/scenario/RagdollSpec.h"

namespace engine::test {
namespace {

using scenario::BuildFloorIsland;
using scenario::BuildRagdoll;
using scenario::FloorIslandSettings;
using scenario::RagdollSettings;

using ScenarioTest = PhysicsFixture;

/// Lowest point of a body's capsule (world y), from its geometry.
float LowestPoint(const Rigidbody* rb) {
    const auto* cap = rb->GetComponent<CapsuleCollider>();
    const Transform* t = cap->transform();
    const float s = t->lossyScale().x;  // uniform
    Vector3 axis;
    axis[cap->direction()] = 1;
    // half is the distance from the capsule's centre to the centre of either end cap, in world
    // units. With height 1, radius 0.2 and scale 2.6, r is 0.52 and half is 1.3 - 0.52 = 0.78. A
    // height below the diameter would make it negative, so it is clamped to 0 and the shape is
    // measured as a sphere.
    const float r = cap->radius() * s, half = std::max(cap->height() * s * 0.5f - r, 0.0f);
    const Vector3 c = t->TransformPoint(cap->center());
    const Vector3 d = t->rotation() * axis * half;
    // Either end may be the lower one, depending on the pose, so both cap centres are tried before
    // the radius is taken off.
    return std::min((c + d).y, (c - d).y) - r;
}

TEST_F(ScenarioTest, TheFighterLayoutStandsUprightOnItsLayer) {
    RagdollSettings s;
    s.scale = 2.6f;
    s.roll = -90;
    s.yaw = 30;
    s.layer = 9;
    s.position = {0, 2, 0};
    const scenario::Ragdoll r = BuildRagdoll(s);
    // A wrong count has to stop the test here, because bodies[8] and bodies[10] are indexed
    // further down.
    ASSERT_EQ(r.bodies.size(), 11u);
    ASSERT_EQ(r.joints.size(), 10u);
    // The roll of -90 reads back as 270, the same angle in the 0 to 360 range.
    EXPECT_NEAR(r.root->transform()->eulerAngles().z, 270.0f, 1e-3f);
    const Vector3 up = r.head->transform()->position() - r.root->transform()->position();
    EXPECT_NEAR(up.normalized().y, 1.0f, 1e-4f) << "head straight above the pelvis";
    const Vector3 fist = r.reach->transform()->position() - r.root->transform()->position();
    // The doll's right after its yaw. The fist offset is projected on it, so the check holds for
    // whichever way the doll faces.
    const Vector3 right = Quaternion::Euler(0, s.yaw, 0) * Vector3::right();
    EXPECT_GT(Vector3::Dot(fist, right), 0.3f) << "the striking hand is on the right";
    // Height of the root above the lower of the two feet; at scale 2.6 the expected value is 0.345
    // × 2.6 = 0.897.
    const float soles = r.root->transform()->position().y - std::min(LowestPoint(r.bodies[8]), LowestPoint(r.bodies[10]));
    EXPECT_NEAR(soles, 0.345f * 2.6f, 0.01f);
    for (GameObject* bone : r.bones) EXPECT_EQ(bone->layer, 9);
    // The mask 1 << 9 selects layer 9 alone, so a collider left on another layer would lower the
    // count.
    EXPECT_EQ(Physics::OverlapSphere(r.root->transform()->position(), 3, 1 << 9).size(), 12u) << "11 capsules and the reach";
    EXPECT_TRUE(r.reach->isTrigger());
}

TEST_F(ScenarioTest, TheIslandHasARampAHoleAndAKillZoneBelow) {
    FloorIslandSettings s;
    const scenario::FloorIsland island = BuildFloorIsland(s);
    RaycastHit hit;
    // Down the middle of the ramp: its slope normal.
    const Vector3 onRamp = island.ramp->transform()->position() + Vector3{0, 5, 0};
    // Mask 3 takes in layers 0 and 1. The hit must exist before its fields are read, hence the
    // ASSERT.
    ASSERT_TRUE(Physics::Raycast(onRamp, Vector3::down(), hit, 20, 3));
    EXPECT_EQ(hit.collider->gameObject(), island.ramp);
    EXPECT_EQ(hit.collider->tag(), "GameController");
    EXPECT_NEAR(Vector3::Angle(hit.normal, Vector3::up()), s.rampAngle, 0.05f);
    EXPECT_NEAR(Vector3::Dot(hit.normal, island.rampNormal), 1.0f, 1e-4f);
    // Flat floor elsewhere.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 20, 3));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_EQ(hit.normal, Vector3::up());
    // Through the hole only triggers: the hole volume, then the kill zone.
    ASSERT_TRUE(Physics::Raycast({s.holeX, 5, s.holeZ}, Vector3::down(), hit, 20, 3));
    EXPECT_EQ(hit.collider->gameObject(), island.hole);
    // With triggers ignored the same ray must hit nothing, which proves there is no solid floor
    // under the hole volume.
    EXPECT_TRUE(Physics::Raycast({s.holeX, 5, s.holeZ}, Vector3::down(), hit, 20, 3, QueryTriggerInteraction::Ignore) == false);
    const auto below = Physics::OverlapSphere({0, -s.killDepth, 0}, 0.5f, 3);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_EQ(below[0]->tag(), "Finish");
    // Standing spots avoid the hole and the ramp.
    for (const Vector3& p : scenario::IslandSpots(s, 11)) {
        // A spot over the hole would give no hit, and one on the ramp would give a sloped surface
        // whose height is checked on the next line.
        ASSERT_TRUE(Physics::Raycast(p + Vector3{0, 5, 0}, Vector3::down(), hit, 20, 3, QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f) << p.x << "," << p.z;
    }
}

// Dropped limp (springs on, root free), the ragdolls settle on the floor, keep their joints within
// limits and stay out of the floor, with the engine's tuning.
TEST_F(ScenarioTest, RagdollsSettleHoldTheirLimitsAndStayOutOfTheFloor) {
    FloorIslandSettings island;
    BuildFloorIsland(island);
    std::vector<scenario::Ragdoll> dolls;
    const auto spots = scenario::IslandSpots(island, 11);
    for (size_t i = 0; i < spots.size(); ++i) {
        RagdollSettings s;
        s.scale = 2.6f;
        s.roll = -90;
        // Steps of 33 degrees spread the headings: with eleven spots they run from 0 to 330.
        s.yaw = static_cast<float>(i) * 33.0f;
        // The soles sit about 0.9 below the root at this scale, so a lift of 1.5 starts the feet
        // roughly 0.6 above the floor.
        s.position = spots[i] + Vector3{0, 1.5f, 0};
        s.layer = 9;
        dolls.push_back(BuildRagdoll(s));
    }
    // The limit errors start at 0, so a joint inside its range never changes them. The heights
    // start at 100, far above the dolls, so the first body measured replaces them.
    float worstLimit = 0, lowest = 100, endLimit = 0, endLowest = 100;
    for (int step = 0; step < 250; ++step) {
        // A shove now and then, so they fall in every way.
        if (step == 60) {
            for (size_t i = 0; i < dolls.size(); ++i)
                dolls[i].bodies[1]->AddForce(Quaternion::Euler(0, i * 47.0f, 0) * Vector3{0, 0, 15}, ForceMode::Impulse);
        }
        Steps(1);
        for (auto& d : dolls) {
            for (size_t j = 0; j < d.joints.size(); ++j) {
                const JointLimits l = d.joints[j]->limits();
                const float a = d.joints[j]->angle();
                // One of the two differences is positive only when the angle is outside the range.
                // With limits -10 to 40 and an angle of 43 they are -53 and 3, so the error is 3
                // degrees.
                worstLimit = std::max({worstLimit, l.min - a, a - l.max});
                // Step 249 is the last of the 250, so the end values describe the resting pose and
                // leave out the impacts.
                if (step == 249) endLimit = std::max({endLimit, l.min - a, a - l.max});
            }
            for (Rigidbody* rb : d.bodies) {
                lowest = std::min(lowest, LowestPoint(rb));
                if (step == 249) endLowest = std::min(endLowest, LowestPoint(rb));
            }
        }
    }
    float fastest = 0;
    for (auto& d : dolls)
        for (Rigidbody* rb : d.bodies) fastest = std::max(fastest, rb->velocity().magnitude());
    // Impacts bend joints and sink limbs a little for a step or two; at rest nothing is off.
    EXPECT_LT(worstLimit, 10.0f) << "degrees past a limit during the falls";
    EXPECT_GT(lowest, -0.15f) << "sank into the floor during the falls";
    EXPECT_LT(endLimit, 1.0f) << "degrees past a limit at rest";
    EXPECT_GT(endLowest, -0.02f) << "resting in the floor";
    EXPECT_LT(fastest, 0.15f) << "still moving after 5 s";
}

// Getting up: every bone turns kinematic, the root body is lifted and turned through its body
// (not its transform), the bones follow it, and they take over as dynamic bodies without a jolt.
TEST_F(ScenarioTest, KinematicBonesFollowARootMovedThroughItsBody) {
    Floor();
    RagdollSettings s;
    s.scale = 2.6f;
    s.roll = -90;
    s.position = {0, 1.2f, 0};
    s.yaw = 40;
    s.useSpring = false;  // limp: nothing but the joints acts when the bones turn dynamic again
    const scenario::Ragdoll r = BuildRagdoll(s);
    Steps(60);  // fallen in a heap
    Rigidbody* root = r.bodies[0];
    // Set before the bones turn kinematic, so the root's rotation is already frozen when it
    // becomes dynamic again at the end.
    root->SetConstraints(RigidbodyConstraints::FreezeRotation);
    for (Rigidbody* rb : r.bodies) rb->SetIsKinematic(true);
    std::vector<Vector3> local;
    // Offsets are taken in the root's space while the doll lies in its heap; they must stay the
    // same however the root moves afterwards.
    for (GameObject* bone : r.bones) local.push_back(r.root->transform()->InverseTransformPoint(bone->transform()->position()));
    const Vector3 p0 = root->position();
    // The target keeps the heading the root fell with and restores the -90 roll of the standing
    // pose.
    const Quaternion q0 = root->rotation(), q1 = Quaternion::Euler(0, root->rotation().eulerAngles().y, -90);
    for (float t = 0; t < 1.0f;) {
        // Steps of 0.08 reach 0.96 after twelve rounds and 1.04 on the thirteenth. The checks
        // below expect the exact end pose, so they rely on Lerp and Slerp holding t at 1.
        t += 0.02f * 4;
        root->SetRotation(Quaternion::Slerp(q0, q1, t));
        root->SetPosition(Vector3::Lerp(p0, p0 + Vector3{0, 0.75f, 0}, t));
        Steps(1);
    }
    Steps(1);
    EXPECT_LT((r.root->transform()->position() - (p0 + Vector3{0, 0.75f, 0})).magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::Angle(r.root->transform()->rotation(), q1), 0.01f);
    // Starts at 1 because index 0 is the root, whose pose was checked just above.
    for (size_t i = 1; i < r.bones.size(); ++i) {
        const Vector3 now = r.root->transform()->InverseTransformPoint(r.bones[i]->transform()->position());
        EXPECT_LT((now - local[i]).magnitude(), 1e-4f) << r.bones[i]->name << " kept its place on the root";
        EXPECT_LT((r.bodies[i]->position() - r.bones[i]->transform()->position()).magnitude(), 1e-4f)
            << r.bones[i]->name << "'s body is where its transform is";
    }
    for (HingeJoint* hj : r.joints) {
        // Each side's anchor is brought to world space through its own transform. A gap here would
        // be pulled shut by the joint once the bones are dynamic, and show up as speed.
        const Vector3 a = hj->transform()->TransformPoint(hj->anchor());
        const Vector3 b = hj->connectedBody()->transform()->TransformPoint(hj->connectedAnchor());
        EXPECT_LT((a - b).magnitude(), 0.05f) << hj->name() << ": the two sides of the joint meet";
    }
    for (Rigidbody* rb : r.bodies) rb->SetIsKinematic(false);
    Steps(2);
    float fastest = 0;
    for (Rigidbody* rb : r.bodies) fastest = std::max(fastest, rb->velocity().magnitude());
    EXPECT_LT(fastest, 1.0f) << "the joints had nothing to correct";
}

/// A hash of every body's pose, bit for bit.
std::uint64_t PoseHash(const std::vector<Rigidbody*>& bodies) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (Rigidbody* rb : bodies) {
        const Vector3 p = rb->position();
        const Quaternion q = rb->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
}

// Plays 240 frames, four simulated seconds, in an engine of its own and returns the hash of the
// final poses. The raw clock pointer is kept because ownership moves into the engine, and ticking
// it by hand keeps real time out of the run. The hash is taken before the engine goes out of
// scope, while the bodies still exist.
std::uint64_t RunArena() {
    Debug::SetConsole(false);
    auto clock = std::make_unique<SimulatedClock>(60.0);
    SimulatedClock* c = clock.get();
    Engine engine(std::move(clock));
    FloorIslandSettings island;
    BuildFloorIsland(island);
    std::vector<Rigidbody*> all;
    const auto spots = scenario::IslandSpots(island, 6);
    for (size_t i = 0; i < spots.size(); ++i) {
        RagdollSettings s;
        s.scale = 2.6f;
        s.roll = -90;
        s.position = spots[i] + Vector3{0, 1.2f, 0};
        s.rootConstraints = RigidbodyConstraints::FreezeRotation;
        const auto r = BuildRagdoll(s);
        all.insert(all.end(), r.bodies.begin(), r.bodies.end());
    }
    for (int f = 0; f < 240; ++f) {
        c->Tick();
        engine.Frame();
        // Walk the roots in circles and knock one over now and then: forces, velocity writes and
        // transform writes all take part.
        for (size_t i = 0; i < all.size(); i += 11) {
            // The index shifts the phase, so the dolls walk in different directions at the same
            // moment.
            const float a = f * 0.05f + static_cast<float>(i);
            Rigidbody* root = all[i];
            // The vertical speed is written back unchanged, so falling goes on while the
            // horizontal speed is forced to 2.
            root->SetVelocity({std::cos(a) * 2, root->velocity().y, std::sin(a) * 2});
            // Fires on frames 25, 75, 125, 175 and 225, at the body that follows the root in the
            // list.
            if (f % 50 == 25) all[i + 1]->AddForceAtPosition({30, 10, 0}, all[i + 1]->position(), ForceMode::Impulse);
            if (f % 70 == 10) root->transform()->SetRotation(Quaternion::Euler(0, static_cast<float>(f), -90));
        }
    }
    return PoseHash(all);
}

// Uses plain TEST because RunArena brings its own engine; the fixture would add a second one.
TEST(ScenarioDeterminism, TheSameInputsGiveTheSamePoses) {
    const std::uint64_t first = RunArena();
    const std::uint64_t second = RunArena();
    EXPECT_EQ(first, second);
}

// The bare-Bullet copy of the scene matches what the engine builds.
TEST_F(ScenarioTest, TheBareSceneMatchesTheEngineScene) {
    RagdollSettings s;
    s.scale = 2.6f;
    s.roll = -90;
    s.yaw = 20;
    s.position = {1, 1, 2};
    s.reachSphere = false;
    const scenario::Ragdoll r = BuildRagdoll(s);
    // No step has run since the build, so the poses are pushed to the physics side before the
    // centres of mass are read.
    Physics::SyncTransforms();
    scenario::BareScene bare(scenario::BareScene::Options{});
    bare.AddRagdoll(s);
    for (size_t i = 0; i < r.bodies.size(); ++i) {
        const btRigidBody* b = bare.bodies(0)[i];
        // Bullet places a body's origin at its centre of mass, so this is compared with
        // worldCenterOfMass and not with the transform's position.
        const Vector3 com = physics_detail::FromBt(b->getCenterOfMassPosition());
        EXPECT_LT((com - r.bodies[i]->worldCenterOfMass()).magnitude(), 1e-5f) << i;
        EXPECT_NEAR(1.0f / b->getInvMass(), r.bodies[i]->mass(), 1e-5f);
    }
    // Stepped after the pose comparison, since the bare copy moves here and the engine's doll does
    // not.
    bare.Step();
    EXPECT_EQ(bare.joints(0).size(), r.joints.size());
}

}  // namespace
}  // namespace engine::test
