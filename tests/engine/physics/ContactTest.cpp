/*
 * Checks which hooks the physics world calls when colliders meet, stay together and part, who
 * hears them and what they carry. The tests set up objects through PhysicsFixture, put a Recorder
 * on those of interest, run a fixed number of steps and then read the logs. Entries are matched by
 * the name of the other collider, so objects in one test need distinct names. Step counts follow
 * from a step of 0.02 s: they leave time for a fall or a push to arrive, and changing a start
 * position means working them out again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"

namespace engine::test {
namespace {

/// Writes down every contact and trigger hook it receives.
class Recorder : public Behaviour {
public:
    // For trigger hooks the collision is default-made, as those hooks receive only a collider.
    // Only entries of collision hooks have contacts to read.
    struct Entry {
        std::string hook, other;
        Collision collision;
    };
    std::vector<Entry> log;
    // Optional reaction run inside the entry hook, so a test can change the world while contacts
    // are being reported.
    std::function<void(Collider*)> onTriggerEnter;

    // An empty `other` counts the hook whoever it came from.
    int Count(const std::string& hook, const std::string& other = "") const {
        int n = 0;
        for (const auto& e : log)
            if (e.hook == hook && (other.empty() || e.other == other)) ++n;
        return n;
    }
    // Gives null if the hook was never called. The pointer goes into `log`, which may move when
    // another entry is added, so use it before running more steps.
    const Entry* First(const std::string& hook) const {
        for (const auto& e : log)
            if (e.hook == hook) return &e;
        return nullptr;
    }

protected:
    void OnTriggerEnter(Collider* c) override {
        // Logged before the callback runs, so the entry with its own copy of the name is there
        // even if the callback disables or destroys the collider.
        log.push_back({"TriggerEnter", c->name(), {}});
        if (onTriggerEnter) onTriggerEnter(c);
    }
    void OnTriggerStay(Collider* c) override { log.push_back({"TriggerStay", c->name(), {}}); }
    void OnTriggerExit(Collider* c) override { log.push_back({"TriggerExit", c->name(), {}}); }
    void OnCollisionEnter(const Collision& c) override { log.push_back({"CollisionEnter", c.collider->name(), c}); }
    void OnCollisionStay(const Collision& c) override { log.push_back({"CollisionStay", c.collider->name(), c}); }
    void OnCollisionExit(const Collision& c) override { log.push_back({"CollisionExit", c.collider->name(), c}); }
};

using ContactTest = PhysicsFixture;

TEST_F(ContactTest, ATriggerFiresItsEntryHookOnceAndBothSidesHearIt) {
    GameObject* zone = Box("Zone", {0, 3, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* ball = Sphere("Ball", {0, 6, 0}, 0.3f);
    auto* zoneLog = zone->AddComponent<Recorder>();
    auto* ballLog = ball->AddComponent<Recorder>();
    // The zone spans y 2 to 4, so the ball of radius 0.3 overlaps it while its centre is between
    // 4.3 and 1.7. Free fall from 6 gets there after about 0.59 s and leaves after about 0.94 s,
    // some 17 steps of overlap within the 1.4 s run.
    Steps(70);
    ASSERT_LT(ball->transform()->position().y, 1.0f) << "a trigger does not stop the ball";
    EXPECT_EQ(zoneLog->Count("TriggerEnter", "Ball"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerExit", "Ball"), 1);
    EXPECT_GE(zoneLog->Count("TriggerStay", "Ball"), 3);
    EXPECT_EQ(ballLog->Count("TriggerEnter", "Zone"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit", "Zone"), 1);
    EXPECT_EQ(zoneLog->Count("CollisionEnter"), 0);
    // Order: enter, stays, exit.
    EXPECT_EQ(zoneLog->log.front().hook, "TriggerEnter");
    EXPECT_EQ(zoneLog->log.back().hook, "TriggerExit");
}

TEST_F(ContactTest, CollisionHooksEnterStayExitWithContactsFromEachSide) {
    GameObject* floor = Floor();
    GameObject* ball = Sphere("Ball", {0, 1.5f, 0}, 0.5f);
    auto* floorLog = floor->AddComponent<Recorder>();
    auto* ballLog = ball->AddComponent<Recorder>();
    // The one unit drop takes about 0.45 s, or 23 steps, which leaves around 17 for the stay hooks
    // counted below.
    Steps(40);
    EXPECT_EQ(ballLog->Count("CollisionEnter", "Floor"), 1);
    EXPECT_EQ(floorLog->Count("CollisionEnter", "Ball"), 1);
    EXPECT_GE(ballLog->Count("CollisionStay", "Floor"), 10);
    const Collision& hit = ballLog->First("CollisionEnter")->collision;
    ASSERT_GE(hit.contactCount(), 1);
    // Normals point towards the object whose hook is called, so the ball sees +y here and the
    // floor sees -y for the same contact.
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_EQ(hit.GetContact(0).otherCollider->name(), "Floor");
    // This is the other side's body, and it is null because the floor has none.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, floor);
    // Landing speed after a drop of one unit, give or take a step.
    EXPECT_NEAR(hit.relativeVelocity.y, -std::sqrt(2 * 9.81f * 1.0f), 0.35f);
    EXPECT_GT(hit.impulse.y, 0.0f);
    const Collision& seen = floorLog->First("CollisionEnter")->collision;
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seen.rigidbody, ball->GetComponent<Rigidbody>());

    // Lifting the ball straight out of contact ends the pair without a bounce. The exit entry then
    // has no contact points.
    ball->transform()->SetPosition({0, 10, 0});
    Steps(2);
    EXPECT_EQ(ballLog->Count("CollisionExit", "Floor"), 1);
    EXPECT_EQ(floorLog->Count("CollisionExit", "Ball"), 1);
    EXPECT_EQ(ballLog->log.back().collision.contactCount(), 0);
}

// A collider on a child object reports to its own object and to the body's object.
TEST_F(ContactTest, HooksOfAChildColliderReachTheBodysObjectToo) {
    GameObject* floor = Floor();
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({0, 1, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    GameObject* foot = GameObject::Create("Foot", root->transform());
    foot->transform()->SetLocalPosition({0, -0.5f, 0});
    foot->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* rootLog = root->AddComponent<Recorder>();
    auto* footLog = foot->AddComponent<Recorder>();
    auto* floorLog = floor->AddComponent<Recorder>();
    // The foot's lowest point starts at 0.5 - 0.2 = 0.3 above the floor, a fall of about 0.25 s,
    // so 30 steps include the landing.
    Steps(30);
    EXPECT_EQ(rootLog->Count("CollisionEnter", "Floor"), 1);
    EXPECT_EQ(footLog->Count("CollisionEnter", "Floor"), 1);
    // Must stop the test on failure, since First gives null without an entry. A count of one also
    // shows that the floor hears the child once, not again for the root.
    ASSERT_EQ(floorLog->Count("CollisionEnter", "Foot"), 1);
    const Collision& c = floorLog->First("CollisionEnter")->collision;
    EXPECT_EQ(c.gameObject, foot);
    EXPECT_EQ(c.rigidbody, rb);
}

// A trigger that rides on a body (a fist's reach) meets static colliders and tells both objects.
TEST_F(ContactTest, TriggersFollowTheirBody) {
    GameObject* post = Box("Post", {3, 0, 0}, {0.5f, 4, 0.5f});
    auto* postLog = post->AddComponent<Recorder>();
    GameObject* arm = GameObject::Create("Arm");
    auto* rb = arm->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    arm->AddComponent<CapsuleCollider>()->SetDirection(0);
    GameObject* fist = GameObject::Create("Fist", arm->transform());
    fist->transform()->SetLocalPosition({1.5f, 0, 0});
    auto* reach = fist->AddComponent<SphereCollider>();
    reach->SetRadius(0.3f);
    reach->SetIsTrigger(true);
    auto* armLog = arm->AddComponent<Recorder>();
    Steps(1);
    // The post's near face is at 3 - 0.25 = 2.75 and the fist reaches to 1.5 + 0.3 = 1.8. At 0.04
    // units a step the gap of 0.95 closes in 24 steps, and 28 steps cover 1.12.
    rb->SetVelocity({2, 0, 0});
    Steps(28);  // the fist reaches the post after ~0.95 units
    EXPECT_EQ(postLog->Count("TriggerEnter", "Fist"), 1);
    EXPECT_EQ(armLog->Count("TriggerEnter", "Post"), 1);
    EXPECT_EQ(postLog->Count("CollisionEnter"), 0) << "the arm itself has not arrived";
    // The trigger has no body of its own, so its bounds must have moved along with the arm's.
    EXPECT_NEAR(reach->bounds().center.x, arm->transform()->position().x + 1.5f, 1e-3f);
}

TEST_F(ContactTest, LayerMatrixAndJointedNeighboursSkipContacts) {
    GameObject* floor = Floor();
    floor->layer = 8;
    GameObject* ball = Sphere("Ball", {0, 1, 0}, 0.5f);
    ball->layer = 9;
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because the setting holds for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    // In 0.6 s the ball falls about 1.77, from 1 to -0.77, which puts even its top below the
    // floor's surface.
    Steps(30);
    EXPECT_LT(ball->transform()->position().y, -0.5f) << "fell through the floor";
    EXPECT_EQ(Physics::OverlapSphere(ball->transform()->position(), 5, 1 << 8).size(), 1u) << "queries are unaffected";

    // Two overlapping capsules joined by a hinge do not touch unless told to.
    Physics::IgnoreLayerCollision(8, 9, false);
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({5, 3, 0});
    a->AddComponent<CapsuleCollider>();
    a->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({5, 2, 0});
    b->AddComponent<CapsuleCollider>();
    // Adding the hinge also gives B the Rigidbody it needs. The anchor one unit above B's centre
    // lies at A's centre, so the kinematic A holds B up in the overlapping pose.
    auto* hj = b->AddComponent<HingeJoint>();
    hj->SetConnectedBody(a->GetComponent<Rigidbody>());
    hj->SetAnchor({0, 1, 0});
    auto* bLog = b->AddComponent<Recorder>();
    Steps(10);
    EXPECT_EQ(bLog->Count("CollisionEnter", "A"), 0);
    // The capsules already overlap, so allowing contact starts the pair now and gives one enter.
    hj->SetEnableCollision(true);
    Steps(5);
    EXPECT_EQ(bLog->Count("CollisionEnter", "A"), 1);
}

TEST_F(ContactTest, HooksMayDisableOrDestroyWhatTheyTouch) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    std::vector<GameObject*> balls;
    // Balls one unit apart with radius 0.3 do not touch each other. Their undersides start 0.2
    // above the zone's top, so they enter after about 10 steps, and each then goes away in a
    // different manner.
    for (int i = 0; i < 3; ++i)
        balls.push_back(Sphere(("Ball" + std::to_string(i)).c_str(), {i * 1.0f, 1.0f, 0}, 0.3f));
    auto* log = zone->AddComponent<Recorder>();
    log->onTriggerEnter = [&](Collider* c) {
        if (c->name() == "Ball0") c->SetEnabled(false);
        if (c->name() == "Ball1") Object::Destroy(c->gameObject());
        if (c->name() == "Ball2") c->gameObject()->SetActive(false);
    };
    Steps(40);
    EXPECT_EQ(log->Count("TriggerEnter"), 3);
    EXPECT_EQ(log->Count("TriggerExit"), 0) << "a collider that goes away leaves no exit";
    EXPECT_EQ(log->Count("TriggerStay"), 0);
    // No pair may be left behind for a collider that was disabled, destroyed or deactivated.
    EXPECT_EQ(world().touchingPairCount(), 0u);
}

// Behaviours whose contact hooks are the empty default ones cost nothing after their first call;
// a listener that joins or wakes up later, beside them, still hears every step from then on.
TEST_F(ContactTest, ListenersThatJoinOrWakeLaterBesideQuietOnesHearTheContact) {
    class Quiet : public Behaviour {};
    GameObject* floor = Floor();
    floor->AddComponent<Quiet>();
    GameObject* ball = Sphere("Ball", {0, 0.6f, 0}, 0.5f);
    ball->AddComponent<Quiet>();
    auto* sleeper = ball->AddComponent<Recorder>();
    sleeper->SetEnabled(false);
    Steps(20);  // resting on the floor by now; the quiet ones have been called
    auto* late = ball->AddComponent<Recorder>();
    Steps(5);
    EXPECT_EQ(late->Count("CollisionEnter"), 0) << "the pair was touching already";
    EXPECT_GE(late->Count("CollisionStay", "Floor"), 3) << "joined beside quiet behaviours";
    EXPECT_EQ(sleeper->Count("CollisionStay"), 0);
    // Enabled before the five steps, so it must hear exactly one stay for each of them.
    sleeper->SetEnabled(true);
    Steps(5);
    EXPECT_EQ(sleeper->Count("CollisionStay", "Floor"), 5) << "woke up beside quiet behaviours";
    ball->transform()->SetPosition({0, 5, 0});
    Steps(2);
    EXPECT_EQ(late->Count("CollisionExit", "Floor"), 1);
    EXPECT_EQ(sleeper->Count("CollisionExit", "Floor"), 1);
}

}  // namespace
}  // namespace engine::test
